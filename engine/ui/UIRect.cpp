/*
 * Works out a UI rectangle's size and pivot position from its parent and keeps them in step with
 * the object's transform. Sizes are pulled upward: Size asks ParentSize, which ends at a root
 * canvas, at a size kept for the running layout pass, or where the parent has neither canvas nor
 * rect. Sync settles the anchored position against the transform, and the position setters and
 * WorldCorners run it first. File-level counters tell when kept sizes and looked-up components are
 * stale.
 */
#include "ui/UIRect.h"

#include "core/SceneObject.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Joystick.h"
#include "ui/RectMask.h"
#include "ui/Slider.h"

namespace {
// A nested canvas yields null, so its rect is laid out by its anchors like any other.
Canvas* RootCanvasOf(Canvas* c) {
  return c != nullptr && c->IsRoot() ? c : nullptr;
}
// The layout pass now running (0: none) and the last one begun; the game runs on one thread.
unsigned runningLayoutPass = 0;
unsigned lastLayoutPass = 0;
// Bumped whenever a component that rects look up is made or destroyed (0 is never used).
unsigned lookupEpoch = 1;
}  // namespace

UIRect::UIRect() {
  LayoutComponentsChanged();
}

UIRect::~UIRect() {
  LayoutComponentsChanged();
}

void UIRect::LayoutComponentsChanged() {
  // Zero is skipped on wrap because nearEpoch_ uses it for a rect that has not looked anything up
  // yet.
  if (++lookupEpoch == 0) ++lookupEpoch;
}

const UIRect::Neighbours& UIRect::Near() const {
  const SceneObject* parent = Object().Parent();
  // Moving to another parent does not bump the epoch, so the parent is compared as well.
  if (nearEpoch_ != lookupEpoch || nearParent_ != parent) {
    const SceneObject& o = Object();
    near_.canvas = o.Get<Canvas>();
    near_.slider = o.Get<Slider>();
    near_.button = o.Get<Button>();
    near_.mask = o.Get<RectMask>();
    near_.joystick = o.Get<Joystick>();
    near_.parentCanvas = parent != nullptr ? parent->Get<Canvas>() : nullptr;
    near_.parentRect = parent != nullptr ? parent->Get<UIRect>() : nullptr;
    nearParent_ = parent;
    nearEpoch_ = lookupEpoch;
  }
  return near_;
}

Canvas* UIRect::OwnCanvas() const {
  return Near().canvas;
}

UIRect* UIRect::ParentRect() const {
  return Near().parentRect;
}

Vec2 UIRect::ParentSize() const {
  const Neighbours& n = Near();
  if (const Canvas* canvas = RootCanvasOf(n.parentCanvas)) return canvas->Size();
  if (const UIRect* rect = n.parentRect) {
    // The matching number shows that the parent's size was kept in this very pass; otherwise it is
    // computed by walking up.
    if (runningLayoutPass != 0 && rect->layoutPass_ == runningLayoutPass) return rect->layoutSize_;
    return rect->Size();
  }
  return {};
}

UIRect::LayoutPass::LayoutPass() {
  // Zero means "no pass": skip it when the count wraps.
  if (++lastLayoutPass == 0) ++lastLayoutPass;
  runningLayoutPass = lastLayoutPass;
}

UIRect::LayoutPass::~LayoutPass() {
  runningLayoutPass = 0;
}

void UIRect::KeepLayoutSize(Vec2 size) const {
  if (runningLayoutPass == 0) return;
  layoutSize_ = size;
  layoutPass_ = runningLayoutPass;
}

Vec2 UIRect::Size() const {
  if (const Canvas* canvas = RootCanvasOf(Near().canvas)) return canvas->Size();
  const Vec2 parent = ParentSize();
  return {parent.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
          parent.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

void UIRect::SetSize(Vec2 size) {
  const Vec2 parent = ParentSize();
  // The inverse of Size: under a parent 800 wide with anchors at 0 and 1, a width of 760 stores
  // -40.
  sizeDelta = {size.x - parent.x * (anchorMax.x - anchorMin.x),
               size.y - parent.y * (anchorMax.y - anchorMin.y)};
}

Rect UIRect::GetRect() const {
  const Vec2 size = Size();
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vec2 UIRect::AnchorReference() const {
  if (Object().Parent() == nullptr) return {};
  const Vec2 size = ParentSize();
  const UIRect* parentRect = Near().parentRect;
  const Vec2 parentPivot = parentRect != nullptr ? parentRect->pivot : Vec2{0.5f, 0.5f};
  const Vec2 anchor{math::Lerp(anchorMin.x, anchorMax.x, pivot.x),
                    math::Lerp(anchorMin.y, anchorMax.y, pivot.y)};
  // Measured from the parent's pivot: both anchors at 1 under a parent 800 wide with a centred
  // pivot give (1 - 0.5) * 800 = 400.
  return {(anchor.x - parentPivot.x) * size.x, (anchor.y - parentPivot.y) * size.y};
}

void UIRect::Sync() {
  if (Canvas* root = RootCanvasOf(Near().canvas)) {
    // A root canvas is placed by the screen, not by a parent.
    root->ApplyScreen();
    return;
  }
  Transform& t = GetTransform();
  const void* parent = Object().Parent();
  const Vec2 reference = AnchorReference();
  const Vec2 local = t.LocalPosition();
  if (!synced_) {
    anchored_ = local - reference;
  } else if (local != lastLocal_) {
    // Someone moved the transform (a tween, a world position): that place counts. After a move
    // to another parent that kept the world position, measure against the new parent.
    anchored_ = local - (parent != lastParent_ ? reference : lastReference_);
  }
  // When only the parent's size changed, the local position still equals lastLocal_ and anchored_
  // stays: with an offset of -20, a reference going from 400 to 500 moves the local position from
  // 380 to 480.
  const Vec2 wanted = reference + anchored_;
  if (wanted != local) t.SetLocalPosition(wanted);
  lastLocal_ = wanted;
  lastReference_ = reference;
  lastParent_ = parent;
  synced_ = true;
}

Vec2 UIRect::AnchoredPosition() {
  Sync();
  return anchored_;
}

void UIRect::SetAnchoredPosition(Vec2 position) {
  Sync();
  anchored_ = position;
  // Sync has just refreshed lastReference_; storing lastLocal_ below keeps the next Sync from
  // taking this write for an outside move.
  const Vec2 wanted = lastReference_ + anchored_;
  GetTransform().SetLocalPosition(wanted);
  lastLocal_ = wanted;
}

void UIRect::SetAnchoredX(float x) {
  SetAnchoredPosition({x, AnchoredPosition().y});
}

void UIRect::SetAnchoredY(float y) {
  SetAnchoredPosition({AnchoredPosition().x, y});
}

void UIRect::Set(Vec2 anchorMinimum, Vec2 anchorMaximum, Vec2 pivotPoint, Vec2 anchoredPosition,
                 Vec2 size) {
  Sync();
  anchorMin = anchorMinimum;
  anchorMax = anchorMaximum;
  pivot = pivotPoint;
  SetSize(size);
  // Comes after the new anchors and pivot, since the reference it measures from depends on them.
  SetAnchoredPosition(anchoredPosition);
}

void UIRect::Stretch(float margin) {
  Sync();
  anchorMin = {0.f, 0.f};
  anchorMax = {1.f, 1.f};
  sizeDelta = {-2.f * margin, -2.f * margin};
  SetAnchoredPosition({});
}

std::array<Vec2, 4> UIRect::WorldCorners() {
  // Ancestors first: their local positions depend on their own parents' sizes.
  std::vector<UIRect*> chain;
  for (SceneObject* o = &Object(); o != nullptr; o = o->Parent()) {
    if (auto* r = o->Get<UIRect>()) chain.push_back(r);
    if (auto* c = o->Get<Canvas>(); c != nullptr && c->IsRoot()) c->ApplyScreen();
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Sync();
  const Rect r = GetRect();
  const Transform& t = GetTransform();
  return {t.TransformPoint({r.x, r.y}), t.TransformPoint({r.x, r.y + r.height}),
          t.TransformPoint({r.x + r.width, r.y + r.height}),
          t.TransformPoint({r.x + r.width, r.y})};
}

bool UIRect::ContainsScreenPoint(Vec2 point) {
  const auto corners = WorldCorners();
  // Inside a convex quad: the same side of every edge.
  float sign = 0.f;
  for (int i = 0; i < 4; ++i) {
    const Vec2 a = corners[static_cast<std::size_t>(i)];
    const Vec2 b = corners[static_cast<std::size_t>((i + 1) % 4)];
    const float cross = (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x);
    // A point on an edge's line takes no side, so the border counts as inside.
    if (cross == 0.f) continue;
    if (sign == 0.f) {
      sign = cross;
    } else if ((cross > 0.f) != (sign > 0.f)) {
      return false;
    }
  }
  // Still zero if no edge gave a side, as for a rect collapsed to a point, which contains nothing.
  return sign != 0.f;
}
