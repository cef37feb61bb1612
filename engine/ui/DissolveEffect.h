#pragma once

#include "core/Component.h"
#include "core/Math.h"

// Dissolves the image, raw image or text on its object: at amount 0 the picture is whole, at 1
// it is gone; in between it breaks up into flakes that burn away with a glowing edge.
// Play() runs the amount from 0 to 1 over `duration` seconds, always from the beginning.
class DissolveEffect : public Component {
 public:
  float duration = 1.f;
  Color edgeColor{1.f, 0.55f, 0.1f, 1.f};
  float edgeWidth = 0.12f;  // part of the amount range that glows before a flake goes
  int cells = 24;           // flakes across the longer side
  bool ignoreTimeScale = false;

  [[nodiscard]] float Amount() const { return amount_; }
  // Writing the amount takes over from a running animation (which stops).
  void SetAmount(float amount) {
    amount_ = math::Clamp01(amount);
    playing_ = false;
  }
  [[nodiscard]] bool IsPlaying() const { return playing_; }

  // From the beginning (amount 0) to the end (1).
  void Play();
  // Stops playing and goes back to the beginning.
  void Stop();
  // Back to the beginning without changing whether it plays.
  void Reset();

  void Update() override;

 private:
  float amount_ = 0.f;
  float elapsed_ = 0.f;
  bool playing_ = false;
};
