#pragma once

#include "core/Math.h"

// The size of the screen the game draws on, in device pixels (a high-DPI window has more pixels
// than window points). The window writes it on every resize; headless runs keep the default
// landscape 1280 x 720 unless a test or the software device sets another. Cameras project onto
// it and the UI canvas scales to it.
class Screen {
 public:
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;

  [[nodiscard]] static int Width();
  [[nodiscard]] static int Height();
  [[nodiscard]] static Vec2 Size();
  // Device pixels per window point (2 on a typical phone or retina screen, 1 on a plain one).
  [[nodiscard]] static float PixelDensity();
  [[nodiscard]] static bool Fullscreen();

  static void SetSize(int width, int height);
  static void SetPixelDensity(float density);
  static void SetFullscreen(bool fullscreen);
  // Back to the headless defaults (tests).
  static void Reset();
};
