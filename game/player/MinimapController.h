#pragma once

#include "core/Component.h"
#include "core/Ref.h"

class SpyPlayer;
class Image;
class RawImage;

// How visible the minimap is: fully opaque while the spy keeps walking, faded to 30 % once it has
// stood still for a while. Decided every physics step from the spy's measured walking speed, so
// a short stop at a corner does not make the map flicker.
class MinimapController : public Component {
 public:
  // More uninterrupted steps of one kind than this decide the state.
  static constexpr int kDecidingSteps = 50;
  // Below this measured speed the spy counts as standing.
  static constexpr float kStandingSpeed = 0.3f;
  static constexpr float kStandingAlpha = 0.3f;
  static constexpr float kFadeSeconds = 0.5f;

  Ref<SpyPlayer> spyPlayer;
  Ref<Image> minimapOutline;
  Ref<RawImage> minimap;
  int stopFrames = 0;
  int moveFrames = 0;

  void Awake() override;
  void FixedUpdate() override;

 private:
  void FadeTo(float alpha);
};
