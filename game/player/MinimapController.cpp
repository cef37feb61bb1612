/*
 * Counts consecutive physics steps of walking or standing and fades the map's picture and outline
 * together once one count is high enough.
 */
#include "player/MinimapController.h"

#include "core/Runtime.h"
#include "player/SpyPlayer.h"
#include "ui/Image.h"
#include "ui/RawImage.h"
#include "ui/UITweens.h"

void MinimapController::Awake() {
  if (auto* spy = GetRuntime().FindObjectOfType<SpyPlayer>()) {
    spyPlayer = spy->HandleAs<SpyPlayer>();
  }
}

void MinimapController::FixedUpdate() {
  // The counts are compared before this step's reading is added: the 51st walking step brings
  // `moveFrames` to 51, and the 52nd starts the fade.
  if (moveFrames > kDecidingSteps) {
    FadeTo(1.f);
  } else if (stopFrames > kDecidingSteps) {
    FadeTo(kStandingAlpha);
  }
  const SpyPlayer* spy = spyPlayer.Get();
  if (spy == nullptr) return;
  if (spy->MovingSpeed() < kStandingSpeed) {
    ++stopFrames;
    moveFrames = 0;
  } else {
    ++moveFrames;
    stopFrames = 0;
  }
}

void MinimapController::FadeTo(float alpha) {
  // A new pair every step while the state holds: each runs towards the same alpha.
  if (Image* outline = minimapOutline.Get()) Tweens::Fade(*outline, alpha, kFadeSeconds);
  if (RawImage* picture = minimap.Get()) Tweens::Fade(*picture, alpha, kFadeSeconds);
}
