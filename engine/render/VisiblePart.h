#pragma once

#include <vector>

#include "core/Math.h"

// The part of an unturned picture that lands in the visible pixels of a target.
//
// A picture far larger than the view (the ground under the whole map) must not be stretched in
// full to show a corner of it: SDL's software renderer scales the whole destination into a
// scratch surface whenever it reaches past the target's edge. Drawing only the texels that land
// in view, where they land, keeps the work to the view's size for any picture at any zoom.
struct VisiblePiece {
  Rect source;       // whole texels of the texture
  Rect destination;  // where they are drawn, inside the visible rectangle
};

// `destination` and `visible` in target pixels, `source` in texels (the part of the texture
// stretched over `destination`); `flipX`/`flipY` mirror the picture within its destination.
//
// The texels wholly in view are one piece, drawn exactly where the whole picture would draw them.
// A texel cut by the view's edge is drawn as a piece of its own over the visible part of it (what
// that texel shows there), so that no piece reaches past the view: up to nine pieces, none when
// nothing is visible or a rectangle is empty.
[[nodiscard]] std::vector<VisiblePiece> VisiblePiecesOf(Rect destination, Rect source, bool flipX,
                                                        bool flipY, Rect visible);
