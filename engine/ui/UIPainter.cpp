/*
 * Draws UI pieces through the render device, applying the node's transition and dissolve on the
 * way. Begin stores the node's bounds, effects and clip, which the later draws read, so it must
 * come before that node's pieces. DrawPiece passes a piece on whole, trimmed or split into cells,
 * and Emit turns each result into a device call. Input has y up, and the flip to the device's y
 * down happens when the clip is set and when shapes are emitted.
 */
#include "ui/UIPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/SceneObject.h"
#include "ui/DissolveEffect.h"
#include "ui/TransitionEffect.h"
#include "ui/UINode.h"

namespace {
// A steady pseudo-random value in [0, 1) for a cell of an effect grid.
float CellNoise(int x, int y) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^
                    static_cast<std::uint32_t>(y) * 0xd8163841u ^ 0x9e3779b9u;
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  h ^= h >> 12;
  h *= 0x297a2d39u;
  h ^= h >> 15;
  // The low 24 bits over 2^24 fit a float exactly, so the result stays below 1.
  return static_cast<float>(h & 0xffffffu) / 16777216.f;
}

Rect Intersect(Rect a, Rect b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width);
  const float y1 = std::min(a.y + a.height, b.y + b.height);
  // Rectangles that do not overlap give a negative width or height, which callers test before
  // drawing.
  return {x0, y0, x1 - x0, y1 - y0};
}

// The part of `uv` that corresponds to `part` of `area` (uv has v down, area has y up).
Rect SubUV(Rect area, Rect uv, Rect part) {
  if (area.width <= 0.f || area.height <= 0.f) return uv;
  const float u0 = (part.x - area.x) / area.width;
  const float u1 = (part.x + part.width - area.x) / area.width;
  // Measured from the top edge, because v runs down: the lower half of the area gives 0.5 to 1.
  const float top = (area.y + area.height - (part.y + part.height)) / area.height;
  const float bottom = (area.y + area.height - part.y) / area.height;
  return {uv.x + u0 * uv.width, uv.y + top * uv.height, (u1 - u0) * uv.width,
          (bottom - top) * uv.height};
}

Rect ScaleAbout(Rect r, Vec2 centre, float s) {
  return {centre.x + (r.x - centre.x) * s, centre.y + (r.y - centre.y) * s, r.width * s,
          r.height * s};
}
}  // namespace

UIPainter::UIPainter(RenderDevice& device, UISystem& system, Vec2 screenSize)
    : device_(device), system_(system), screen_(screenSize) {}

void UIPainter::Begin(const UINode& node) {
  bounds_ = node.local;
  dissolve_ = node.object->Get<DissolveEffect>();
  // A disabled effect is treated as absent, so the piece draws normally.
  if (dissolve_ != nullptr && !dissolve_->Enabled()) dissolve_ = nullptr;
  transition_ = node.object->Get<TransitionEffect>();
  if (transition_ != nullptr && !transition_->Enabled()) transition_ = nullptr;
  if (node.clip) {
    const Rect c = *node.clip;
    // The clip's top edge becomes its device y: on a screen 600 high, y 100 with height 50 gives
    // 450.
    device_.SetClip(Rect{c.x, screen_.y - (c.y + c.height), c.width, c.height});
  } else {
    // Clears a clip left by an earlier node.
    device_.SetClip(std::nullopt);
  }
}

void UIPainter::DrawPiece(const Texture* texture, const UIMatrix& matrix, Rect area, Rect uv,
                          Color tint, BlendMode blend) {
  if (tint.a <= 0.f || area.width <= 0.f || area.height <= 0.f) return;
  if (transition_ != nullptr) {
    const float amount = transition_->Amount();
    if (amount <= 0.f) return;
    if (amount < 1.f) {
      switch (transition_->style) {
        case TransitionStyle::Fade:
          tint.a *= amount;
          break;
        case TransitionStyle::Wipe: {
          // Measured on the whole node, so all its pieces share one wipe edge: at 0.25, a node 200
          // wide shows its left 50 units.
          const Rect shown{bounds_.x, bounds_.y, bounds_.width * amount, bounds_.height};
          const Rect part = Intersect(area, shown);
          if (part.width <= 0.f || part.height <= 0.f) return;
          // The texture part is taken before the area is replaced, since it depends on the old
          // area.
          uv = SubUV(area, uv, part);
          area = part;
          break;
        }
        case TransitionStyle::Cells:
          // Cells go straight to Emit, so the dissolve below is not applied while they run.
          EmitCells(texture, matrix, area, uv, tint, blend);
          return;
      }
    }
  }
  if (dissolve_ != nullptr) {
    const float amount = dissolve_->Amount();
    if (amount >= 1.f) return;
    if (amount > 0.f) {
      EmitDissolved(texture, matrix, area, uv, tint, blend);
      return;
    }
  }
  Emit(texture, matrix, area, uv, tint, blend);
}

void UIPainter::EmitDissolved(const Texture* texture, const UIMatrix& matrix, Rect area, Rect uv,
                              Color tint, BlendMode blend) {
  const float edge = std::max(dissolve_->edgeWidth, 1e-3f);
  // The threshold runs from -edge to 1, so nothing burns at the start and everything is gone at
  // the end. With edge 0.1 and amount 0.5 it is 0.45: noise below 0.45 is gone, 0.45 to 0.55 is
  // burning and the rest is intact.
  const float threshold = dissolve_->Amount() * (1.f + edge) - edge;
  // Cells are square, sized by the longer side: 200 by 100 with 10 cells gives 20 units.
  const float cell = std::max(bounds_.width, bounds_.height) / std::max(dissolve_->cells, 1);
  if (cell <= 0.f) return;
  // Cells are numbered from the node's corner, so neighbouring pieces agree on each cell's noise.
  // Flooring also handles areas that reach outside the bounds, where indices turn negative.
  const int x0 = static_cast<int>(std::floor((area.x - bounds_.x) / cell));
  const int x1 = static_cast<int>(std::ceil((area.x + area.width - bounds_.x) / cell));
  const int y0 = static_cast<int>(std::floor((area.y - bounds_.y) / cell));
  const int y1 = static_cast<int>(std::ceil((area.y + area.height - bounds_.y) / cell));
  for (int iy = y0; iy < y1; ++iy) {
    for (int ix = x0; ix < x1; ++ix) {
      const float n = CellNoise(ix, iy);
      if (n < threshold) continue;  // burnt away
      const Rect cellRect{bounds_.x + ix * cell, bounds_.y + iy * cell, cell, cell};
      const Rect part = Intersect(area, cellRect);
      if (part.width <= 0.f || part.height <= 0.f) continue;
      const Rect partUV = SubUV(area, uv, part);
      const float glow = (n - threshold) / edge;  // < 1: on the burning edge
      if (glow >= 1.f) {
        Emit(texture, matrix, part, partUV, tint, blend);
        continue;
      }
      // A burning cell shrinks towards 0.35 of its size as glow falls to 0. Scaling about the
      // cell's centre keeps parts of one cell from different pieces together.
      const Rect shrunk = ScaleAbout(part, cellRect.Center(), 0.35f + 0.65f * glow);
      const Color hot = dissolve_->edgeColor;
      if (texture == nullptr) {
        Emit(nullptr, matrix, shrunk, partUV, Color::Lerp(hot, tint, glow), blend);
      } else {
        Emit(texture, matrix, shrunk, partUV, tint, blend);
        // A second, additive pass lays the edge colour over the picture, strongest just before the
        // cell vanishes.
        Emit(texture, matrix, shrunk, partUV, {hot.r, hot.g, hot.b, hot.a * tint.a * (1.f - glow)},
             BlendMode::Additive);
      }
    }
  }
}

void UIPainter::EmitCells(const Texture* texture, const UIMatrix& matrix, Rect area, Rect uv,
                          Color tint, BlendMode blend) {
  constexpr int kCells = 12;
  constexpr float kSpread = 0.35f;  // how many cells grow at once along the sweep
  const float amount = transition_->Amount();
  const float cw = bounds_.width / kCells;
  const float ch = bounds_.height / kCells;
  if (cw <= 0.f || ch <= 0.f) return;
  // Indices are clamped to the grid, so parts of an area outside the node's bounds are not drawn
  // here.
  const int x0 = std::max(0, static_cast<int>(std::floor((area.x - bounds_.x) / cw)));
  const int x1 =
      std::min(kCells, static_cast<int>(std::ceil((area.x + area.width - bounds_.x) / cw)));
  const int y0 = std::max(0, static_cast<int>(std::floor((area.y - bounds_.y) / ch)));
  const int y1 =
      std::min(kCells, static_cast<int>(std::ceil((area.y + area.height - bounds_.y) / ch)));
  for (int iy = y0; iy < y1; ++iy) {
    for (int ix = x0; ix < x1; ++ix) {
      // From the top-left corner across to the bottom-right.
      const float key = (static_cast<float>(ix) + static_cast<float>(kCells - 1 - iy)) /
                        static_cast<float>(2 * (kCells - 1));
      // The extra spread lets the last cell finish: at amount 1 with key 1, 0.35 / 0.35 = 1. At
      // amount 0.5, cells with keys up to 0.325 are full and those from 0.675 on are still hidden.
      const float f = math::Clamp01((amount * (1.f + kSpread) - key) / kSpread);
      if (f <= 0.f) continue;
      const Rect cellRect{bounds_.x + ix * cw, bounds_.y + iy * ch, cw, ch};
      const Rect part = Intersect(area, cellRect);
      if (part.width <= 0.f || part.height <= 0.f) continue;
      const Rect partUV = SubUV(area, uv, part);
      // Each cell grows from its centre and fades in together.
      Emit(texture, matrix, ScaleAbout(part, cellRect.Center(), f), partUV,
           {tint.r, tint.g, tint.b, tint.a * f}, blend);
    }
  }
}

void UIPainter::Emit(const Texture* texture, const UIMatrix& matrix, Rect area, Rect uv, Color tint,
                     BlendMode blend) {
  if (tint.a <= 0.f || area.width <= 0.f || area.height <= 0.f) return;
  UIMatrix m = matrix;
  bool mirrored = false;
  if (m.Determinant() < 0.f) {
    // Mirrored on x: draw the unmirrored map with a flipped picture.
    m.a = -m.a;
    m.b = -m.b;
    mirrored = true;
  }
  const Vec2 scale = m.AxisScale();
  if (scale.x <= 1e-6f || scale.y <= 1e-6f) return;
  // Uses the given matrix, because the negated one would move a rectangle that is not centred on
  // the local origin.
  const Vec2 centre = matrix.Apply(area.Center());
  const Vec2 size{area.width * scale.x, area.height * scale.y};
  // The angle changes sign because the device turns clockwise with y down.
  const float angle = -m.AngleDegrees();  // the device turns clockwise, y down
  const Vec2 deviceCentre{centre.x, screen_.y - centre.y};
  Rect dest = Rect::FromCenter(deviceCentre, size);
  const bool upright = std::fabs(angle) < 0.01f;
  if (upright) {
    // Whole pixels, edge by edge, so that neighbouring pieces (slices, cells, strips) meet
    // without a seam.
    const float x0 = std::round(dest.x), y0 = std::round(dest.y);
    // Rounding edges rather than the size makes neighbours agree: a piece from 10.4 to 15.6 covers
    // 10 to 16, and the next one starts at 16.
    const float x1 = std::round(dest.x + dest.width), y1 = std::round(dest.y + dest.height);
    // Pieces that round to no pixels are skipped and not counted.
    if (x1 <= x0 || y1 <= y0) return;
    dest = {x0, y0, x1 - x0, y1 - y0};
  }
  ++pieces_;
  if (texture == nullptr) {
    if (upright) {
      device_.FillRect(dest, tint);
      return;
    }
    Vec2 points[4];
    // Corners go through the original matrix, so mirroring needs no separate handling here.
    const Vec2 corners[4] = {{area.x, area.y},
                             {area.x + area.width, area.y},
                             {area.x + area.width, area.y + area.height},
                             {area.x, area.y + area.height}};
    for (int i = 0; i < 4; ++i) {
      const Vec2 p = matrix.Apply(corners[i]);
      points[i] = {p.x, screen_.y - p.y};
    }
    device_.FillConvexPolygon(points, 4, tint);
    return;
  }
  TextureQuad quad;
  quad.texture = texture;
  const float tw = static_cast<float>(texture->Width());
  const float th = static_cast<float>(texture->Height());
  // The source is set in texture pixels, and only when less or more than the whole picture is
  // wanted.
  if (uv != Rect{0.f, 0.f, 1.f, 1.f}) {
    quad.source = Rect{uv.x * tw, uv.y * th, uv.width * tw, uv.height * th};
  }
  quad.destination = dest;
  quad.angleDegrees = upright ? 0.f : angle;
  quad.tint = tint;
  quad.flipX = mirrored;
  quad.blend = blend;
  device_.DrawTexture(quad);
}

void UIPainter::FillPolygon(const UIMatrix& matrix, const Vec2* points, int count, Color color) {
  if (color.a <= 0.f || count < 3) return;
  // Polygons take both effects as plain alpha, whatever the transition style, and the two
  // multiply: amounts of 0.5 and 0.5 leave a quarter.
  if (transition_ != nullptr) {
    if (transition_->Amount() <= 0.f) return;
    color.a *= transition_->Amount();
  }
  if (dissolve_ != nullptr) {
    if (dissolve_->Amount() >= 1.f) return;
    color.a *= 1.f - dissolve_->Amount();
  }
  Vec2 device[64];
  // The fixed buffer holds 64 points, and points past that are not drawn.
  count = std::min(count, 64);
  for (int i = 0; i < count; ++i) {
    const Vec2 p = matrix.Apply(points[i]);
    device[i] = {p.x, screen_.y - p.y};
  }
  ++pieces_;
  device_.FillConvexPolygon(device, count, color);
}
