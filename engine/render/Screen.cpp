/*
 * Holds the screen's size, density and insets in one state shared by the whole program, made on
 * first use. The setters keep both sides at least 1 pixel and the density above zero, so callers
 * can divide by them.
 */
#include "render/Screen.h"

#include <algorithm>

namespace {
struct ScreenState {
  int width = Screen::kDefaultWidth;
  int height = Screen::kDefaultHeight;
  float density = 1.f;
  bool fullscreen = false;
  Screen::Insets insets;
};
ScreenState& State() {
  static ScreenState state;
  return state;
}
}  // namespace

int Screen::Width() {
  return State().width;
}
int Screen::Height() {
  return State().height;
}
Vec2 Screen::Size() {
  return {static_cast<float>(State().width), static_cast<float>(State().height)};
}
float Screen::PixelDensity() {
  return State().density;
}
bool Screen::Fullscreen() {
  return State().fullscreen;
}
void Screen::SetSize(int width, int height) {
  // A minimised window reports 0 x 0; projecting onto it would divide by zero.
  State().width = width > 0 ? width : 1;
  State().height = height > 0 ? height : 1;
}
void Screen::SetPixelDensity(float density) {
  State().density = density > 0.f ? density : 1.f;
}
void Screen::SetFullscreen(bool fullscreen) {
  State().fullscreen = fullscreen;
}
Screen::Insets Screen::SafeAreaInsets() {
  return State().insets;
}
Rect Screen::SafeArea() {
  const ScreenState& s = State();
  const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
  // The size is at least 1, so the clamp's bounds are in order. On a screen 1280 wide, insets of
  // 40 left and 20 right give x 40 and width 1220; a left inset of 2000 gives x 1279 and width 1.
  const float left = std::clamp(s.insets.left, 0.f, w - 1.f);
  const float top = std::clamp(s.insets.top, 0.f, h - 1.f);
  const float width = std::max(1.f, w - left - std::max(0.f, s.insets.right));
  const float height = std::max(1.f, h - top - std::max(0.f, s.insets.bottom));
  return {left, top, width, height};
}
void Screen::SetSafeAreaInsets(Insets insets) {
  State().insets = insets;
}
void Screen::Reset() {
  State() = ScreenState{};
}
