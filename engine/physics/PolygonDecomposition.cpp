#include "physics/PolygonDecomposition.h"

#include <algorithm>
#include <cmath>

namespace {

// Corners closer than this are one corner; pieces thinner than this have no area. Both are well
// below anything a level draws and above Box2D's own welding distance.
constexpr float kWeldDistance = 1e-4f;
constexpr float kMinArea = 1e-8f;

float Cross(Vec2 a, Vec2 b, Vec2 c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

float SignedArea(const std::vector<Vec2>& p) {
  float twice = 0.f;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Vec2 a = p[i];
    const Vec2 b = p[(i + 1) % p.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return twice * 0.5f;
}

std::vector<Vec2> Clean(std::span<const Vec2> outline) {
  std::vector<Vec2> p;
  for (Vec2 v : outline) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) continue;
    if (!p.empty() && Vec2::Distance(p.back(), v) < kWeldDistance) continue;
    p.push_back(v);
  }
  while (p.size() > 1 && Vec2::Distance(p.front(), p.back()) < kWeldDistance) p.pop_back();
  // Drop corners that lie on the line through their neighbours, until none is left.
  bool changed = true;
  while (changed && p.size() >= 3) {
    changed = false;
    for (std::size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
      const Vec2 prev = p[(i + p.size() - 1) % p.size()];
      const Vec2 next = p[(i + 1) % p.size()];
      const float edge = std::max(Vec2::Distance(prev, p[i]), Vec2::Distance(p[i], next));
      if (std::fabs(Cross(prev, p[i], next)) <= kWeldDistance * edge) {
        p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
        break;
      }
    }
  }
  return p;
}

bool IsConvex(const std::vector<Vec2>& ccw) {
  for (std::size_t i = 0; i < ccw.size(); ++i) {
    const Vec2 a = ccw[i];
    const Vec2 b = ccw[(i + 1) % ccw.size()];
    const Vec2 c = ccw[(i + 2) % ccw.size()];
    if (Cross(a, b, c) <= 0.f) return false;
  }
  return true;
}

bool InsideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Cross(a, b, p) >= 0.f && Cross(b, c, p) >= 0.f && Cross(c, a, p) >= 0.f;
}

bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  const float d1 = Cross(c, d, a), d2 = Cross(c, d, b);
  const float d3 = Cross(a, b, c), d4 = Cross(a, b, d);
  return ((d1 > 0.f && d2 < 0.f) || (d1 < 0.f && d2 > 0.f)) &&
         ((d3 > 0.f && d4 < 0.f) || (d3 < 0.f && d4 > 0.f));
}

bool HasCrossingEdges(const std::vector<Vec2>& p) {
  const std::size_t n = p.size();
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
      if (SegmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return true;
    }
  }
  return false;
}

}  // namespace

PolygonDecomposition PolygonDecomposition::Of(std::span<const Vec2> outline, int maxVertices) {
  PolygonDecomposition result;
  maxVertices = std::max(3, maxVertices);
  std::vector<Vec2> p = Clean(outline);
  if (p.size() < 3) return result;
  const float area = SignedArea(p);
  if (std::fabs(area) < kMinArea) return result;
  if (area < 0.f) std::reverse(p.begin(), p.end());
  result.crossing = HasCrossingEdges(p);

  if (!result.crossing && IsConvex(p)) {
    // A fan from the first corner; neighbouring pieces share an edge.
    const std::size_t step = static_cast<std::size_t>(maxVertices - 2);
    for (std::size_t start = 1; start + 1 < p.size(); start += step) {
      std::vector<Vec2> piece{p[0]};
      for (std::size_t i = start; i <= std::min(start + step, p.size() - 1); ++i) {
        piece.push_back(p[i]);
      }
      result.pieces.push_back(std::move(piece));
    }
    return result;
  }

  // Ear clipping: cut off a convex corner whose triangle holds no other corner, until three are
  // left. Each pass removes a corner, so the loop ends even for crossing outlines.
  std::vector<Vec2> rest = p;
  while (rest.size() > 3) {
    bool clipped = false;
    const std::size_t n = rest.size();
    for (std::size_t i = 0; i < n; ++i) {
      const Vec2 a = rest[(i + n - 1) % n], b = rest[i], c = rest[(i + 1) % n];
      if (Cross(a, b, c) <= 0.f) continue;
      bool empty = true;
      for (std::size_t j = 0; j < n && empty; ++j) {
        if (j == i || j == (i + n - 1) % n || j == (i + 1) % n) continue;
        if (InsideTriangle(rest[j], a, b, c)) empty = false;
      }
      if (!empty) continue;
      if (std::fabs(Cross(a, b, c)) * 0.5f >= kMinArea) result.pieces.push_back({a, b, c});
      rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped) {
      result.crossing = true;
      break;
    }
  }
  if (rest.size() == 3 && Cross(rest[0], rest[1], rest[2]) * 0.5f >= kMinArea) {
    result.pieces.push_back(rest);
  }
  return result;
}
