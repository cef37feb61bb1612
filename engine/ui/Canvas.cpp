#include "ui/Canvas.h"

#include "core/Runtime.h"
#include "render/Screen.h"
#include "ui/UIRect.h"
#include "ui/UISystem.h"

// UI rects keep which of these lie on their objects and their parents.
Canvas::Canvas() {
  UIRect::LayoutComponentsChanged();
}

Canvas::~Canvas() {
  UIRect::LayoutComponentsChanged();
}

void Canvas::Awake() {
  // Widgets read canvas sizes at creation (a panel placed at minus the canvas width): the screen
  // placement must hold before the first layout pass.
  ApplyScreen();
}

void Canvas::OnEnable() {
  UISystem::Of(GetRuntime()).Register(*this);
}

void Canvas::OnDisable() {
  UISystem::Of(GetRuntime()).Unregister(*this);
}

float Canvas::ComputeScale(Vec2 screen, Vec2 reference, CanvasScaleMode mode) {
  if (reference.x <= 0.f || reference.y <= 0.f || screen.x <= 0.f || screen.y <= 0.f) return 1.f;
  const float byWidth = screen.x / reference.x;
  const float byHeight = screen.y / reference.y;
  switch (mode) {
    case CanvasScaleMode::MatchWidth:
      return byWidth;
    case CanvasScaleMode::MatchHeight:
      return byHeight;
    case CanvasScaleMode::ConstantPixelSize:
      return 1.f;
    case CanvasScaleMode::Expand:
      break;
  }
  return std::min(byWidth, byHeight);
}

bool Canvas::IsRoot() const {
  const SceneObject* parent = Object().Parent();
  return parent == nullptr || parent->GetInParent<Canvas>() == nullptr;
}

Canvas& Canvas::RootCanvas() {
  Canvas* root = this;
  for (SceneObject* o = Object().Parent(); o != nullptr; o = o->Parent()) {
    if (auto* c = o->Get<Canvas>()) root = c;
  }
  return *root;
}

Rect Canvas::LayoutArea() const {
  const Vec2 screen = UISystem::ScreenSize();
  if (!keepToSafeArea) return {0.f, 0.f, screen.x, screen.y};
  const Rect safe = Screen::SafeArea();
  // Device rows count down from the top; UI world positions count up from the bottom.
  return {safe.x, screen.y - safe.y - safe.height, safe.width, safe.height};
}

float Canvas::ScaleFactor() const {
  if (!IsRoot()) return 1.f;
  const Rect area = LayoutArea();
  return ComputeScale({area.width, area.height}, referenceSize, scaleMode);
}

Vec2 Canvas::Size() const {
  if (!IsRoot()) {
    const UIRect* rect = Object().Get<UIRect>();
    return rect != nullptr ? rect->Size() : Vec2{};
  }
  const float scale = ScaleFactor();
  const Rect area = LayoutArea();
  return {area.width / scale, area.height / scale};
}

void Canvas::ApplyScreen() {
  if (!IsRoot()) return;
  const float scale = ScaleFactor();
  const Rect area = LayoutArea();
  const UIRect* rect = Object().Get<UIRect>();
  const Vec2 pivot = rect != nullptr ? rect->pivot : Vec2{0.5f, 0.5f};
  Transform& t = GetTransform();
  t.SetLocalScale({scale, scale});
  t.SetLocalRotation(0.f);
  t.SetPosition({area.x + area.width * pivot.x, area.y + area.height * pivot.y});
}
