/*
 * Cuts the source to the texture and the clip to the target, then picks one of two ways to match
 * texels to pixels. Copies at their own size or past the target's edge keep the whole destination
 * and limit only the drawn part; other stretched copies have texels and pixels cut together. The
 * result depends on the arguments alone.
 */
#include "render/SoftwareCopy.h"

#include <algorithm>
#include <cmath>

namespace {

// The overlap of two rectangles, empty (0 by 0) when they do not meet.
SDL_Rect Overlap(const SDL_Rect& a, const SDL_Rect& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  if (x1 <= x0 || y1 <= y0) return {0, 0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

// Halves round away from zero: 1.5 gives 2, 8.5 gives 9.
int Rounded(double v) {
  return static_cast<int>(std::round(v));
}

}  // namespace

SoftwareCopy SoftwareCopyOf(const SDL_Rect& source, int textureWidth, int textureHeight,
                            const SDL_Rect& destination, const SDL_Rect& clip, int targetWidth,
                            int targetHeight) {
  SoftwareCopy copy;
  const SDL_Rect texels = Overlap(source, {0, 0, textureWidth, textureHeight});
  const SDL_Rect within = Overlap(clip, {0, 0, targetWidth, targetHeight});
  const SDL_Rect& to = destination;
  // Overlap zeroes both sides when nothing meets, so testing the width is enough for its results.
  if (texels.w <= 0 || within.w <= 0 || to.w <= 0 || to.h <= 0) return {};
  if ((to.w == texels.w && to.h == texels.h) || to.x < 0 || to.y < 0 || to.x + to.w > targetWidth ||
      to.y + to.h > targetHeight) {
    // At its own size, or stretched whole first: the pixels in the clip drawn.
    copy.texels = texels;
    copy.pixels = to;
    copy.drawn = Overlap(to, within);
  } else {
    // Stretched: cut to the clip in floating point, in proportion, then rounded.
    const double scaleX = static_cast<double>(to.w) / texels.w;
    const double scaleY = static_cast<double>(to.h) / texels.h;
    double sx0 = texels.x, sy0 = texels.y, sx1 = sx0 + texels.w, sy1 = sy0 + texels.h;
    // Measured from the clip's corner, so its edges lie at 0 and within.w or within.h.
    double dx0 = to.x - within.x, dy0 = to.y - within.y;
    double dx1 = dx0 + to.w, dy1 = dy0 + to.h;
    if (dx0 < 0) {
      // dx0 is negative here, so this moves sx0 forward. Ten texels over 20 pixels from x = 5,
      // clip from x = 8: dx0 is -3, the scale 2, sx0 becomes 1.5.
      sx0 -= dx0 / scaleX;
      dx0 = 0;
    }
    if (dx1 > within.w) {
      sx1 -= (dx1 - within.w) / scaleX;
      dx1 = within.w;
    }
    if (dy0 < 0) {
      sy0 -= dy0 / scaleY;
      dy0 = 0;
    }
    if (dy1 > within.h) {
      sy1 -= (dy1 - within.h) / scaleY;
      dy1 = within.h;
    }
    dx0 += within.x;
    dx1 += within.x;
    dy0 += within.y;
    dy1 += within.y;
    const SDL_Rect cutTexels{Rounded(sx0), Rounded(sy0), Rounded(sx1 - sx0), Rounded(sy1 - sy0)};
    const SDL_Rect cutPixels{Rounded(dx0), Rounded(dy0), Rounded(dx1 - dx0), Rounded(dy1 - dy0)};
    // Start and size are rounded separately and can overshoot together: 1.5 and 8.5 become 2 and
    // 9, ending at 11 in a texture 10 wide, so the width is cut to 8.
    copy.texels = Overlap(cutTexels, {0, 0, textureWidth, textureHeight});
    copy.pixels = Overlap(cutPixels, within);
    copy.drawn = copy.pixels;
  }
  if (copy.Empty()) return {};
  return copy;
}
