#include "render/Screen.h"

namespace {
struct ScreenState {
  int width = Screen::kDefaultWidth;
  int height = Screen::kDefaultHeight;
  float density = 1.f;
  bool fullscreen = false;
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
void Screen::Reset() {
  State() = ScreenState{};
}
