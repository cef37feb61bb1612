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

  // How far in from each edge the screen is fully visible and touchable (device pixels): a
  // phone's notch or camera hole and its rounded corners lie outside. The world is drawn under
  // them; the interface keeps out. Zero on a plain window.
  struct Insets {
    float left = 0.f;
    float top = 0.f;
    float right = 0.f;
    float bottom = 0.f;
    bool operator==(const Insets&) const = default;
  };
  [[nodiscard]] static Insets SafeAreaInsets();
  // The safe area in device pixels, origin top-left, y down (never smaller than one pixel).
  [[nodiscard]] static Rect SafeArea();
  static void SetSafeAreaInsets(Insets insets);

  static void SetSize(int width, int height);
  static void SetPixelDensity(float density);
  static void SetFullscreen(bool fullscreen);
  // Back to the headless defaults (tests).
  static void Reset();
};
