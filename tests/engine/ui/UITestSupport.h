#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/Runtime.h"
#include "platform/Input.h"
#include "render/Screen.h"
#include "ui/Canvas.h"
#include "ui/FontLibrary.h"
#include "ui/LocalizationStore.h"
#include "ui/UIFactory.h"
#include "ui/UIRect.h"
#include "ui/UISystem.h"

// A headless runtime with a canvas on a screen of a chosen size, and a finger to press with.
class UITest : public testing::Test {
 protected:
  explicit UITest(Vec2 screen = {1920.f, 1080.f}) {
    Input::Get().Reset();
    UISystem::SetScreenSize(screen);
    FontLibrary::Instance().UseFallbackMetrics();
    canvas_ = &ui::CreateCanvas(runtime_);
  }
  ~UITest() override {
    Input::Get().Reset();
    Screen::Reset();
    FontLibrary::Instance().UseFallbackMetrics(false);
  }

  UISystem& System() { return UISystem::Of(runtime_); }

  // The device pixel (top-left origin) at the centre of a rectangle as laid out now.
  static Vec2 DevicePointOf(UIRect& rect, Vec2 fraction = {0.5f, 0.5f}) {
    const auto c = rect.WorldCorners();  // bottom-left, top-left, top-right, bottom-right
    const Vec2 p = c[0] + (c[3] - c[0]) * fraction.x + (c[1] - c[0]) * fraction.y;
    return UISystem::ToDevice(p);
  }

  // One frame with the pointer pressed down at `at` (device pixels).
  void Press(Vec2 at) {
    Input::Get().PressPointer(at);
    Frame();
  }
  void Drag(Vec2 to) {
    Input::Get().MovePointer(to);
    Frame();
  }
  void Release() {
    Input::Get().ReleasePointer();
    Frame();
  }
  void Tap(Vec2 at) {
    Press(at);
    Release();
  }
  void Frame() {
    runtime_.Step();
    Input::Get().EndFrame();
  }

  Runtime runtime_;
  SceneObject* canvas_ = nullptr;
};
