/*
 * Maps points between world and screen through a view built afresh from the transform and viewport
 * at each call, and keeps the camera listed in the render system while it is enabled. OnEnable
 * stores the system and a registry handle, and removal goes by that handle.
 */
#include "render/Camera.h"

#include "core/Runtime.h"
#include "render/RenderSystem.h"
#include "render/Screen.h"

Vec2 Camera::OutputSize() const {
  if (targetTexture) {
    return {static_cast<float>(targetTexture->Width()),
            static_cast<float>(targetTexture->Height())};
  }
  return Screen::Size();
}

float Camera::Aspect() const {
  const CameraView view = View();
  return view.pixels.height > 0.f ? view.pixels.width / view.pixels.height : 1.f;
}

CameraView Camera::View() const {
  const Transform& t = GetTransform();
  const Vec2 out = OutputSize();
  CameraView view;
  view.center = t.Position();
  view.rotation = t.Rotation();
  view.orthographicSize = orthographicSize;
  // The viewport is in fractions of the output: a width of 0.5 on 1920 pixels gives 960.
  view.pixels = {viewport.x * out.x, viewport.y * out.y, viewport.width * out.x,
                 viewport.height * out.y};
  view.camera = this;
  return view;
}

Vec2 Camera::WorldToScreenPoint(Vec2 world) const {
  return View().WorldToPixel(world);
}

Vec2 Camera::ScreenToWorldPoint(Vec2 screen) const {
  return View().PixelToWorld(screen);
}

Camera* Camera::Main() {
  if (!Runtime::HasCurrent()) return nullptr;
  const RenderSystem* system = Runtime::Current().GetSystem<RenderSystem>();
  if (system == nullptr) return nullptr;
  for (Camera* c : system->Cameras()) {
    if (c->Object().CompareTag("MainCamera")) return c;
  }
  // With no tagged camera, the first one without a target texture serves.
  for (Camera* c : system->Cameras()) {
    if (!c->targetTexture) return c;
  }
  return nullptr;
}

void Camera::OnEnable() {
  RenderSystem& system = GetRuntime().GetOrAddSystem<RenderSystem>();
  system_ = &system;
  registry_ = system.AddCamera(*this);
}

void Camera::OnDisable() {
  // system_ is a plain pointer, so the handle is asked first. Resetting it afterwards keeps the
  // destructor from removing the camera twice.
  if (!registry_.expired() && system_ != nullptr) system_->RemoveCamera(*this);
  registry_.reset();
}

Camera::~Camera() {
  if (!registry_.expired() && system_ != nullptr) system_->RemoveCamera(*this);
}
