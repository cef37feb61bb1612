#include "render/VisiblePart.h"

#include <algorithm>
#include <cmath>

namespace {
struct Span {
  float start;
  float length;
};
struct Piece {
  Span source;
  Span destination;
};

// One axis: the destination span `d` shows the source span `s` (mirrored when `flip`); the
// pieces of it that land in `v`, at most three (a cut texel, the whole texels, a cut texel).
int VisibleSpans(Span d, Span s, bool flip, Span v, Piece out[3]) {
  const float lo = std::max(d.start, v.start);
  const float hi = std::min(d.start + d.length, v.start + v.length);
  if (hi <= lo) return 0;
  const float perTexel = d.length / s.length;  // destination pixels per texel
  // Where source position `u` lands in the destination, and back.
  const auto toDestination = [&](float u) {
    const float f = (u - s.start) / s.length;
    return d.start + (flip ? 1.f - f : f) * d.length;
  };
  const auto toSource = [&](float x) {
    const float f = (x - d.start) / d.length;
    return s.start + (flip ? 1.f - f : f) * s.length;
  };
  // The source range in view, in increasing order, and the whole texels inside it.
  constexpr float kTolerance = 1e-3f;
  float u0 = toSource(lo), u1 = toSource(hi);
  if (u0 > u1) std::swap(u0, u1);
  const float inner0 = std::ceil(u0 - kTolerance * std::max(1.f, 1.f / perTexel));
  const float inner1 = std::floor(u1 + kTolerance * std::max(1.f, 1.f / perTexel));
  int n = 0;
  const auto add = [&](float a, float b, float x0, float x1) {
    if (b <= a || x1 - x0 <= 1e-4f) return;
    out[n++] = {{a, b - a}, {x0, x1 - x0}};
  };
  const auto destinationOf = [&](float a, float b) {
    float x0 = toDestination(a), x1 = toDestination(b);
    if (x0 > x1) std::swap(x0, x1);
    return std::pair{std::max(x0, lo), std::min(x1, hi)};
  };
  if (inner1 <= inner0) {
    // Less than one whole texel in view: the texel(s) it cuts, squeezed into the view.
    const float a = std::floor(u0), b = std::max(a + 1.f, std::ceil(u1));
    add(a, b, lo, hi);
    return n;
  }
  const float first = std::floor(u0), last = std::ceil(u1);
  if (first < inner0) {
    const auto [x0, x1] = destinationOf(inner0 - 1.f, inner0);
    add(inner0 - 1.f, inner0, x0, x1);
  }
  {
    const auto [x0, x1] = destinationOf(inner0, inner1);
    add(inner0, inner1, x0, x1);
  }
  if (last > inner1) {
    const auto [x0, x1] = destinationOf(inner1, inner1 + 1.f);
    add(inner1, inner1 + 1.f, x0, x1);
  }
  return n;
}
}  // namespace

std::vector<VisiblePiece> VisiblePiecesOf(Rect destination, Rect source, bool flipX, bool flipY,
                                          Rect visible) {
  std::vector<VisiblePiece> pieces;
  if (destination.width <= 0.f || destination.height <= 0.f || source.width <= 0.f ||
      source.height <= 0.f || visible.width <= 0.f || visible.height <= 0.f) {
    return pieces;
  }
  Piece xs[3], ys[3];
  const int nx = VisibleSpans({destination.x, destination.width}, {source.x, source.width}, flipX,
                              {visible.x, visible.width}, xs);
  const int ny = VisibleSpans({destination.y, destination.height}, {source.y, source.height}, flipY,
                              {visible.y, visible.height}, ys);
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i) {
      pieces.push_back(
          {{xs[i].source.start, ys[j].source.start, xs[i].source.length, ys[j].source.length},
           {xs[i].destination.start, ys[j].destination.start, xs[i].destination.length,
            ys[j].destination.length}});
    }
  }
  return pieces;
}
