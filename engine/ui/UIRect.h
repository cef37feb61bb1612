#pragma once

#include <array>

#include "core/Component.h"
#include "core/Math.h"

class Button;
class Canvas;
class Joystick;
class RectMask;
class SceneObject;
class Slider;

// The rectangle of a UI object, laid out against its parent's rectangle.
//
// `anchorMin`/`anchorMax` are fractions of the parent's rectangle; `sizeDelta` is what the
// rectangle adds to the distance between its anchors (with both anchors equal it is simply the
// size); `pivot` is the point of the rectangle (fractions of its size) that sits at the anchored
// position and about which it rotates and scales. The anchored position is the pivot's offset from
// the anchor point (the point between the anchors chosen by the pivot), in the parent's units.
//
// Position, rotation and scale live in the object's Transform as for every scene object: the local
// position is the pivot relative to the parent's pivot. The two views stay consistent: setting the
// anchored position moves the transform, and moving the transform (a local-x tween, a world
// position) moves the anchored position. When the parent's size changes (a window resize), the
// anchored position is kept and the local position follows.
class UIRect final : public Component {
 public:
  UIRect();
  ~UIRect() override;

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100.f, 100.f};
  // A backdrop or full-screen shade directly under a root canvas: drawn out to the screen's
  // edges, under a phone's notch and corners, instead of stopping at the safe area the canvas
  // lays out in (sides that end at the safe area's edge are carried out to the screen's; a
  // picture larger than the screen is simply not clipped). Its layout (and what code reads of
  // its size) stays as it is; what lies on it keeps to the safe area.
  bool extendIntoInsets = false;

  [[nodiscard]] Vec2 AnchoredPosition();
  void SetAnchoredPosition(Vec2 position);
  void SetAnchoredX(float x);
  void SetAnchoredY(float y);

  // Width and height in this rectangle's own units.
  [[nodiscard]] Vec2 Size() const;
  // Sets `sizeDelta` so that the rectangle gets this size with its current anchors.
  void SetSize(Vec2 size);
  // Local rectangle about the pivot: x = -pivot.x * width, y = -pivot.y * height.
  [[nodiscard]] Rect GetRect() const;
  [[nodiscard]] float Width() const { return Size().x; }
  [[nodiscard]] float Height() const { return Size().y; }

  // Anchors, pivot and size in one call; `Stretch` fills the parent (anchors 0..1, no margins).
  void Set(Vec2 anchorMinimum, Vec2 anchorMaximum, Vec2 pivotPoint, Vec2 anchoredPosition,
           Vec2 size);
  void Stretch(float margin = 0.f);

  // The four corners in screen space (pixels, origin bottom-left, y up): bottom-left,
  // top-left, top-right, bottom-right.
  [[nodiscard]] std::array<Vec2, 4> WorldCorners();
  // Whether a screen point (pixels, origin bottom-left, y up) lies inside the rectangle.
  [[nodiscard]] bool ContainsScreenPoint(Vec2 point);

  // The rectangle of the parent object, if it has one.
  [[nodiscard]] UIRect* ParentRect() const;
  [[nodiscard]] Canvas* OwnCanvas() const;

  // Brings the transform and the anchored position into agreement (done on every access and by
  // the UI system's layout pass each frame).
  void Sync();

  // While the UI system lays a frame out, each rect's size is kept as it is visited, so the
  // rects under it read their parent's size instead of walking up the whole chain again (the
  // layout visits parents before children and changes no sizes on the way down). Outside a
  // layout pass every size is computed afresh.
  class LayoutPass {
   public:
    LayoutPass();
    ~LayoutPass();
    LayoutPass(const LayoutPass&) = delete;
    LayoutPass& operator=(const LayoutPass&) = delete;
  };
  // Keeps `size` as this rect's size for the running layout pass (none: nothing is kept).
  void KeepLayoutSize(Vec2 size) const;

  // The components the layout looks for on a rect's object and its parent, found once and kept
  // (a lookup that finds nothing compares the type names of every component, and the layout
  // asks several of them of every rect each frame). Kept while the parent is the same and no
  // component of these kinds has been made or destroyed anywhere since: each of them calls
  // LayoutComponentsChanged when it is made and destroyed.
  struct Neighbours {
    Canvas* canvas = nullptr;  // on this object
    Slider* slider = nullptr;
    Button* button = nullptr;
    RectMask* mask = nullptr;
    Joystick* joystick = nullptr;
    Canvas* parentCanvas = nullptr;
    UIRect* parentRect = nullptr;
  };
  [[nodiscard]] const Neighbours& Near() const;
  static void LayoutComponentsChanged();

 private:
  [[nodiscard]] Vec2 ParentSize() const;
  [[nodiscard]] Vec2 AnchorReference() const;

  mutable Vec2 layoutSize_{};
  mutable unsigned layoutPass_ = 0;
  mutable Neighbours near_;
  mutable const SceneObject* nearParent_ = nullptr;
  mutable unsigned nearEpoch_ = 0;  // 0: not looked up yet

  Vec2 anchored_{};
  Vec2 lastLocal_{};
  Vec2 lastReference_{};
  const void* lastParent_ = nullptr;
  bool synced_ = false;
};
