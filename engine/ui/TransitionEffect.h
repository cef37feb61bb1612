#pragma once

#include "core/Component.h"
#include "core/Math.h"

enum class TransitionStyle {
  Fade,   // the picture's alpha follows the amount
  Wipe,   // the picture is uncovered from one side
  Cells,  // the picture appears in cells, from one corner across
};

// Shows or hides the image, raw image or text on its object: at amount 1 it is fully shown, at 0
// fully hidden. The show animation runs the amount from 0 to 1 over `duration`, the hide
// animation from 1 to 0; both start from their beginning each time they are played. Code may also
// write the amount directly (a tween that drives it).
class TransitionEffect : public Component {
 public:
  TransitionStyle style = TransitionStyle::Fade;
  float duration = 0.5f;
  bool ignoreTimeScale = false;

  [[nodiscard]] float Amount() const { return amount_; }
  // Writing the amount takes over from a running animation (which stops).
  void SetAmount(float amount) {
    amount_ = math::Clamp01(amount);
    playing_ = false;
  }
  [[nodiscard]] bool IsPlaying() const { return playing_; }
  [[nodiscard]] bool IsShowing() const { return showing_; }

  // The show animation from its start (amount 0 up to 1). Play() is the same as Show().
  void Show();
  void Play() { Show(); }
  // The hide animation from its start (amount 1 down to 0).
  void Hide();
  // Stops where it is.
  void Stop();
  // Stops and goes back to the start of the last animation (0 after Show, 1 after Hide).
  void Reset();

  void Update() override;

 private:
  float amount_ = 1.f;
  float elapsed_ = 0.f;
  bool playing_ = false;
  bool showing_ = true;
};
