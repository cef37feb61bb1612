#pragma once

#include "core/Component.h"
#include "core/Math.h"

// How a canvas maps its reference size onto the screen.
enum class CanvasScaleMode {
  // The default: scale = min(screen width / 1920, screen height / 1080). The whole 1920 x 1080
  // reference always fits, nothing is letterboxed, and the canvas grows past the reference on the
  // longer side (a 19.5:9 phone gets a wider canvas, a 4:3 tablet a taller one), so edge-anchored
  // HUD pieces move out to the screen edges and centred panels keep their designed size.
  Expand,
  MatchWidth,         // scale = screen width / 1920; the height follows the aspect ratio
  MatchHeight,        // scale = screen height / 1080; the width follows the aspect ratio
  ConstantPixelSize,  // one canvas unit per screen pixel
};

// The root of a UI tree. A root canvas (no canvas above it) covers the screen's safe area (the
// whole screen, less a phone's notch and rounded corners): the UI system places its object at the
// centre of that area with the canvas scale, so the world position of every UI object beneath is
// in screen pixels (origin bottom-left, y up) and local values are in canvas units. A canvas under
// another canvas is laid out like any UI rect but draws in its own layer: all canvases are drawn in
// ascending `sortingOrder` (ties in scene order), and the input system asks the topmost layer
// first.
class Canvas final : public Component {
 public:
  static constexpr Vec2 kReferenceSize{1920.f, 1080.f};

  int sortingOrder = 0;
  CanvasScaleMode scaleMode = CanvasScaleMode::Expand;
  Vec2 referenceSize = kReferenceSize;
  // Off for what must reach the screen's edges under a phone's notch and corners (a backdrop, a
  // full-screen shade or fade): such a canvas lays out on the whole screen. Buttons and text
  // belong on a canvas that keeps to the safe area.
  bool keepToSafeArea = true;

  Canvas();
  ~Canvas() override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  [[nodiscard]] static float ComputeScale(Vec2 screenPixels, Vec2 reference, CanvasScaleMode mode);
  // Canvas units to screen pixels (1 for a nested canvas: it inherits its root's scale).
  [[nodiscard]] float ScaleFactor() const;
  // Size in canvas units: the safe area divided by the scale for a root canvas, the UI rect's size
  // for a nested one.
  [[nodiscard]] Vec2 Size() const;
  [[nodiscard]] bool IsRoot() const;
  // The root canvas this one belongs to (itself when it is a root).
  [[nodiscard]] Canvas& RootCanvas();

  // Places a root canvas's object on the current screen (the UI system calls it every frame).
  void ApplyScreen();

  // Where this root canvas lays out, in UI world positions (screen pixels, origin bottom-left,
  // y up): the screen's safe area, or the whole screen when `keepToSafeArea` is off.
  [[nodiscard]] Rect LayoutArea() const;
};
