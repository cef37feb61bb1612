#pragma once

#include <cstdint>
#include <vector>

// A clear of the screen held back until something needs the pixels it would set.
//
// A level's camera clears the screen and then covers all of it with opaque ground tiles: the
// clear's pixels are all overwritten, yet the software renderer would write every one of them
// first (8 MB a frame at 1920 x 1080). Held back, the clear remembers the rectangles opaque copies
// have covered since, and when anything else is about to draw (or the picture is read or shown)
// it fills only the pixels none of them covered.
class PendingClear {
 public:
  // From now on the `width` x `height` screen is to be cleared to `pixel`.
  void Start(int width, int height, std::uint32_t pixel);
  [[nodiscard]] bool Active() const { return active_; }
  // An opaque copy has set every pixel of [x0, x1) x [y0, y1) (cut to the screen).
  void Cover(int x0, int y0, int x1, int y1);
  // Sets the pixels not covered to the clear's pixel (32-bit, `pitch` bytes a row) and ends the
  // clear; returns how many it set.
  long long Finish(std::uint8_t* pixels, int pitch);
  // Forgets the clear (the screen is cleared again, or its pixels are gone).
  void Drop() { active_ = false; }

 private:
  struct Area {
    int x0, y0, x1, y1;
  };
  bool active_ = false;
  int width_ = 0;
  int height_ = 0;
  std::uint32_t pixel_ = 0;
  std::vector<Area> covered_;
};
