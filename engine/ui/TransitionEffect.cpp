/*
 * Runs a clock that moves the shown amount between 0 and 1. Show and Hide set the direction and
 * starting amount at once, and Update advances it until the duration has passed.
 */
#include "ui/TransitionEffect.h"

#include "core/Runtime.h"

void TransitionEffect::Show() {
  showing_ = true;
  playing_ = true;
  elapsed_ = 0.f;
  amount_ = 0.f;
}

void TransitionEffect::Hide() {
  showing_ = false;
  playing_ = true;
  elapsed_ = 0.f;
  amount_ = 1.f;
}

void TransitionEffect::Stop() {
  playing_ = false;
}

void TransitionEffect::Reset() {
  playing_ = false;
  elapsed_ = 0.f;
  amount_ = showing_ ? 0.f : 1.f;
}

void TransitionEffect::Update() {
  if (!playing_) return;
  const Time& time = GetRuntime().GetTime();
  elapsed_ += ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime;
  // A duration of zero or less finishes on the first update.
  const float t = duration <= 0.f ? 1.f : math::Clamp01(elapsed_ / duration);
  amount_ = showing_ ? t : 1.f - t;
  if (t >= 1.f) playing_ = false;
}
