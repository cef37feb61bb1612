/*
 * Checks that the pieces a large picture is cut into show the same texels as the picture drawn
 * whole. One helper computes the expected texel from the uncut rectangles, the other finds the
 * texel the pieces produce at the same pixel, and the table test compares the two on a grid of
 * pixels inside the view. The pieces must also stay within the view and the source and cover each
 * sampled pixel exactly once. A second test covers a picture fully in view and inputs that give
 * nothing to draw.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "render/VisiblePart.h"

namespace {

// The texel the whole picture shows at pixel `x` (its centre), along one axis: what every cut
// drawing must show there too.
int TexelOfWhole(float x, float start, float length, float texels, bool flip) {
  // Sampling at the pixel's centre keeps the result off the picture's edges: a 64-pixel picture
  // starting at 300 gives 0.5 / 64 at pixel 300, not 0.
  float f = (x + 0.5f - start) / length;
  if (flip) f = 1.f - f;
  return static_cast<int>(std::floor(f * texels));
}

// The texel the pieces show at pixel (x, y), and how many pieces cover it.
struct Seen {
  // Stays -1 when no piece covers the pixel, which is not a texel of any source in the table.
  int x = -1;
  int y = -1;
  int covering = 0;
};
Seen TexelOfPieces(const std::vector<VisiblePiece>& pieces, float x, float y, bool flipX,
                   bool flipY) {
  Seen seen;
  const float cx = x + 0.5f, cy = y + 0.5f;
  for (const VisiblePiece& p : pieces) {
    const Rect& d = p.destination;
    // Left and top edges count as inside, right and bottom ones do not, so a pixel centre on the
    // seam of two neighbours belongs to one piece.
    if (cx < d.x || cx >= d.x + d.width || cy < d.y || cy >= d.y + d.height) continue;
    ++seen.covering;
    float fx = (cx - d.x) / d.width, fy = (cy - d.y) / d.height;
    // Mirroring happens inside each piece, so the pieces of a mirrored picture must already be
    // laid out in mirrored order.
    if (flipX) fx = 1.f - fx;
    if (flipY) fy = 1.f - fy;
    seen.x = static_cast<int>(std::floor(p.source.x + fx * p.source.width));
    seen.y = static_cast<int>(std::floor(p.source.y + fy * p.source.height));
  }
  return seen;
}

TEST(VisiblePiecesOf, ShowTheSameTexelsAsTheWholePictureAndStayInView) {
  struct Case {
    const char* name;
    Rect destination;
    Rect source;
    bool flipX, flipY;
  } cases[] = {
      // The ground: a 64-texel picture stretched over a map far larger than the view.
      {"magnified ground", {-5000.3f, -3100.7f, 10800.f, 6480.f}, {0, 0, 64, 64}, false, false},
      {"magnified and mirrored", {-5000.3f, -3100.7f, 10800.f, 6480.f}, {0, 0, 64, 64}, true, true},
      // A big raster shown smaller than its texels, partly off the left and top edges.
      {"reduced, cut at two edges",
       {-700.5f, -90.25f, 1000.f, 600.f},
       {0, 0, 2048, 1229},
       false,
       false},
      // A sprite sheet's cell, cut at the right and bottom edges.
      {"part of a sheet", {300.f, 150.f, 64.f, 64.f}, {32, 16, 16, 16}, true, false},
  };
  const Rect visible{0.f, 0.f, 320.f, 180.f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto pieces = VisiblePiecesOf(c.destination, c.source, c.flipX, c.flipY, visible);
    ASSERT_FALSE(pieces.empty());
    EXPECT_LE(pieces.size(), 9u);
    for (const VisiblePiece& p : pieces) {
      // The small tolerance absorbs float rounding in the destination edges; the source checks
      // below are exact.
      EXPECT_GE(p.destination.x, visible.x - 1e-3f);
      EXPECT_GE(p.destination.y, visible.y - 1e-3f);
      EXPECT_LE(p.destination.x + p.destination.width, visible.x + visible.width + 1e-3f);
      EXPECT_LE(p.destination.y + p.destination.height, visible.y + visible.height + 1e-3f);
      EXPECT_EQ(p.source.x, std::floor(p.source.x));  // whole texels
      EXPECT_EQ(p.source.width, std::floor(p.source.width));
      EXPECT_GE(p.source.x, c.source.x);
      EXPECT_LE(p.source.x + p.source.width, c.source.x + c.source.width);
    }
    const Rect& d = c.destination;
    const float x1 = std::min(visible.width, d.x + d.width);
    const float y1 = std::min(visible.height, d.y + d.height);
    int wrong = 0, uncovered = 0;
    // Sampling starts at the first whole pixel in both picture and view. The sheet's cell, cut to
    // 300..320 by 150..180, gets 4 columns and 5 rows of samples.
    for (float y = std::max(0.f, std::ceil(d.y)); y < y1; y += 7.f) {
      for (float x = std::max(0.f, std::ceil(d.x)); x < x1; x += 5.f) {
        const Seen seen = TexelOfPieces(pieces, x, y, c.flipX, c.flipY);
        // A gap and an overlap both count here, and the texel is not compared, so each failure
        // shows up in one counter only.
        if (seen.covering != 1) {
          ++uncovered;
          continue;
        }
        // The source's offset is added after the lookup: the mirrored sheet cell at pixel 300
        // gives floor((1 - 0.5 / 64) * 16) = 15, so texel 47 of the sheet.
        const int wantX =
            static_cast<int>(c.source.x) + TexelOfWhole(x, d.x, d.width, c.source.width, c.flipX);
        const int wantY =
            static_cast<int>(c.source.y) + TexelOfWhole(y, d.y, d.height, c.source.height, c.flipY);
        if (seen.x != wantX || seen.y != wantY) ++wrong;
      }
    }
    EXPECT_EQ(uncovered, 0);
    EXPECT_EQ(wrong, 0);
  }
}

TEST(VisiblePiecesOf, APictureInViewIsOnePieceAndOneOutOfViewIsNone) {
  const Rect visible{0.f, 0.f, 320.f, 180.f};
  const auto inside =
      VisiblePiecesOf({10.f, 20.f, 64.f, 32.f}, {0, 0, 128, 64}, false, false, visible);
  ASSERT_EQ(inside.size(), 1u);
  EXPECT_EQ(inside[0].source.width, 128.f);
  EXPECT_FLOAT_EQ(inside[0].destination.x, 10.f);
  EXPECT_FLOAT_EQ(inside[0].destination.width, 64.f);

  // Nothing to draw in three ways: a picture starting at 400, right of the 320-wide view, then one
  // of zero width, then an empty view.
  EXPECT_TRUE(
      VisiblePiecesOf({400.f, 20.f, 64.f, 32.f}, {0, 0, 64, 32}, false, false, visible).empty());
  EXPECT_TRUE(
      VisiblePiecesOf({10.f, 20.f, 0.f, 32.f}, {0, 0, 64, 32}, false, false, visible).empty());
  EXPECT_TRUE(
      VisiblePiecesOf({10.f, 20.f, 64.f, 32.f}, {0, 0, 64, 32}, false, false, {0.f, 0.f, 0.f, 0.f})
          .empty());
}

}  // namespace
