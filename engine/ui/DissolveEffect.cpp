/*
 * Adds up frame time while playing and turns it into an amount that stays at 1 once the run ends.
 */
#include "ui/DissolveEffect.h"

#include "core/Runtime.h"

void DissolveEffect::Play() {
  elapsed_ = 0.f;
  amount_ = 0.f;
  playing_ = true;
}

void DissolveEffect::Stop() {
  playing_ = false;
  Reset();
}

void DissolveEffect::Reset() {
  elapsed_ = 0.f;
  amount_ = 0.f;
}

void DissolveEffect::Update() {
  if (!playing_) return;
  const Time& time = GetRuntime().GetTime();
  elapsed_ += ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime;
  // Catching a zero duration here keeps the division below valid.
  if (duration <= 0.f || elapsed_ >= duration) {
    amount_ = 1.f;
    playing_ = false;
    return;
  }
  amount_ = elapsed_ / duration;
}
