#pragma once

#include <SDL_rect.h>

// Which texels SDL's software renderer (2.26) mixes onto which pixels for a copy of whole texels
// over whole pixels, once cut to the texture and to the clip, so that our own rows (PixelRows)
// can mix the same ones.
//
// A copy at its own size is cut as rectangles are. A stretched one inside the target's edges is
// cut in floating point: the texels in proportion to the pixels the clip takes away, both then
// rounded (SDL_BlitScaled's way), so a stretched copy cut by the clip steps from a texel that may
// be half a texel off the uncut one's. A stretched copy reaching past the target's own edge SDL
// stretches whole into a scratch picture first, and cuts that as a rectangle: the stretch steps
// over the whole destination, of which the part in the clip is drawn.
struct SoftwareCopy {
  SDL_Rect texels{0, 0, 0, 0};  // stepped over...
  SDL_Rect pixels{0, 0, 0, 0};  // ...these pixels (the same size: copied)
  SDL_Rect drawn{0, 0, 0, 0};   // the part of `pixels` drawn
  // Nothing is drawn.
  [[nodiscard]] bool Empty() const { return texels.w <= 0 || texels.h <= 0 || drawn.w <= 0; }
};

// `source`: texels of a `textureWidth` x `textureHeight` texture; `destination`: pixels of a
// `targetWidth` x `targetHeight` target (SDL cuts a float rectangle to whole pixels toward zero
// first); `clip`: the target's clip in pixels (the whole target when there is none).
[[nodiscard]] SoftwareCopy SoftwareCopyOf(const SDL_Rect& source, int textureWidth,
                                          int textureHeight, const SDL_Rect& destination,
                                          const SDL_Rect& clip, int targetWidth, int targetHeight);
