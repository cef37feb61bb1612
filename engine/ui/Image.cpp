#include "ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/RenderDevice.h"
#include "ui/UINode.h"
#include "ui/UIPainter.h"
#include "ui/UISystem.h"

namespace {
constexpr Rect kWholeUV{0.f, 0.f, 1.f, 1.f};

Color Multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The part of the texture's uv that lies under `part` of `area` (uv has v down, area y up).
Rect SubUV(Rect area, Rect part) {
  const float u0 = (part.x - area.x) / area.width;
  const float u1 = (part.x + part.width - area.x) / area.width;
  const float top = (area.y + area.height - (part.y + part.height)) / area.height;
  const float bottom = (area.y + area.height - part.y) / area.height;
  return {u0, top, u1 - u0, bottom - top};
}

float StartAngle(FillOrigin origin) {
  switch (origin) {
    case FillOrigin::Bottom:
      return -90.f;
    case FillOrigin::Right:
      return 0.f;
    case FillOrigin::Top:
      return 90.f;
    case FillOrigin::Left:
      return 180.f;
  }
  return -90.f;
}

float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.f);
  return d < 0.f ? d + 360.f : d;
}

// Where a ray from the centre of `r` at `degrees` leaves the rectangle.
Vec2 RayToEdge(Rect r, float degrees) {
  const Vec2 c = r.Center();
  const float rad = degrees * math::kDeg2Rad;
  const float dx = std::cos(rad), dy = std::sin(rad);
  const float hx = r.width * 0.5f, hy = r.height * 0.5f;
  const float tx = std::fabs(dx) > 1e-6f ? hx / std::fabs(dx) : 1e30f;
  const float ty = std::fabs(dy) > 1e-6f ? hy / std::fabs(dy) : 1e30f;
  const float t = std::min(tx, ty);
  return {c.x + dx * t, c.y + dy * t};
}
}  // namespace

void Image::Draw(UIPainter& painter, const UINode& node) {
  const Color tint = Multiply(color, node.tint);
  Rect r = node.local;
  if (r.width <= 0.f || r.height <= 0.f || tint.a <= 0.f) return;
  const bool stretched = type == ImageType::Simple || type == ImageType::Filled;
  const Vec2 own = sprite.Empty() ? Vec2{} : painter.System().SpriteSize(sprite);
  if (preserveAspect && own.x > 0.f && own.y > 0.f && stretched) {
    const float aspect = own.x / own.y;
    const Vec2 c = r.Center();
    if (r.width / r.height > aspect) {
      r = Rect::FromCenter(c, {r.height * aspect, r.height});
    } else {
      r = Rect::FromCenter(c, {r.width, r.width / aspect});
    }
  }
  // SVG art is rasterised for the size it is drawn at.
  const std::shared_ptr<const Texture> holder =
      stretched && !sprite.Empty()
          ? ResolveAtDrawnSize(painter, node, r)
          : painter.System().ResolveSprite(sprite, RasterPixels(painter, node));
  const Texture* texture = holder.get();
  const Vec2 spriteSize = texture != nullptr ? own : Vec2{};

  switch (type) {
    case ImageType::Simple:
      painter.DrawPiece(texture, node.matrix, r, kWholeUV, tint);
      return;
    case ImageType::Sliced:
      DrawSliced(painter, node, texture, spriteSize, r, tint);
      return;
    case ImageType::Tiled:
      DrawTiled(painter, node, texture, spriteSize, r, tint);
      return;
    case ImageType::Filled:
      DrawFilled(painter, node, texture, r, tint);
      return;
  }
}

std::shared_ptr<const Texture> Image::ResolveAtDrawnSize(UIPainter& painter, const UINode& node,
                                                         Rect r) {
  const UIMatrix& m = node.matrix;
  const Vec2 axes = m.AxisScale();
  const Vec2 size{r.width * axes.x, r.height * axes.y};
  int width = static_cast<int>(std::lround(size.x));
  int height = static_cast<int>(std::lround(size.y));
  if (std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f) {
    // Upright, the painter puts each edge on a whole pixel: the picture covers exactly these.
    const Vec2 c = m.Apply(r.Center());
    const float y = painter.ScreenSize().y - c.y;
    width = static_cast<int>(std::round(c.x + size.x * 0.5f) - std::round(c.x - size.x * 0.5f));
    height = static_cast<int>(std::round(y + size.y * 0.5f) - std::round(y - size.y * 0.5f));
  }
  // A picture shown at one size frame after frame (nearly all of them) is rasterised at exactly
  // that size, so it is copied pixel for pixel: a 1500-pixel book is 1500 pixels wide, not a
  // 2048 raster scaled down. While its size changes (a scale tween) the stepped raster is scaled
  // instead, so that no frame rasterises.
  const bool steady = drawnWidth_ == 0 || (width == drawnWidth_ && height == drawnHeight_);
  drawnWidth_ = width;
  drawnHeight_ = height;
  if (steady && width > 0 && height > 0) {
    return painter.System().ResolveSpriteAtSize(sprite, width, height);
  }
  return painter.System().ResolveSprite(sprite,
                                        static_cast<int>(std::ceil(std::max(size.x, size.y))));
}

int Image::RasterPixels(UIPainter& painter, const UINode& node) const {
  const Vec2 axes = node.matrix.AxisScale();
  const Rect r = node.local;
  // What one texel of the picture covers on the screen decides its size: a stretched picture
  // covers its rectangle, but a sliced panel shows its sprite's own pixels (its corners) at one
  // canvas unit each whatever its size, and a tile is one tile big. A full-screen card is thus
  // rasterised at about its sprite's size, not at the screen's (16 MB for a 2048 raster).
  Vec2 shown{r.width, r.height};
  if (!sprite.Empty() && (type == ImageType::Sliced || type == ImageType::Tiled)) {
    const Vec2 own = painter.System().SpriteSize(sprite);
    if (type == ImageType::Sliced) {
      if (border.left + border.right + border.top + border.bottom > 0.f && own.x > 0.f &&
          own.y > 0.f) {
        shown = {std::min(shown.x, own.x), std::min(shown.y, own.y)};
      }
    } else {
      shown = {tileSize.x > 0.f ? tileSize.x : own.x, tileSize.y > 0.f ? tileSize.y : own.y};
    }
  }
  return static_cast<int>(std::ceil(std::max(shown.x * axes.x, shown.y * axes.y)));
}

void Image::DrawSliced(UIPainter& painter, const UINode& node, const Texture* texture,
                       Vec2 spriteSize, Rect r, Color tint) const {
  if (texture == nullptr || border.left + border.right + border.top + border.bottom <= 0.f) {
    painter.DrawPiece(texture, node.matrix, r, kWholeUV, tint);
    return;
  }
  const float tw = std::max(spriteSize.x, 1.f);
  const float th = std::max(spriteSize.y, 1.f);
  // Corners keep their pixel size unless the rectangle is too small for them.
  const float fitX = std::min(1.f, r.width / std::max(border.left + border.right, 1e-3f));
  const float fitY = std::min(1.f, r.height / std::max(border.top + border.bottom, 1e-3f));
  const float xs[4] = {r.x, r.x + border.left * fitX, r.x + r.width - border.right * fitX,
                       r.x + r.width};
  const float ys[4] = {r.y, r.y + border.bottom * fitY, r.y + r.height - border.top * fitY,
                       r.y + r.height};
  const float us[4] = {0.f, border.left / tw, 1.f - border.right / tw, 1.f};
  const float vs[4] = {1.f, 1.f - border.bottom / th, border.top / th, 0.f};  // v down
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      const Rect area{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
      const Rect uv{us[i], vs[j + 1], us[i + 1] - us[i], vs[j] - vs[j + 1]};
      painter.DrawPiece(texture, node.matrix, area, uv, tint);
    }
  }
}

void Image::DrawTiled(UIPainter& painter, const UINode& node, const Texture* texture,
                      Vec2 spriteSize, Rect r, Color tint) const {
  if (texture == nullptr) {
    painter.DrawPiece(nullptr, node.matrix, r, kWholeUV, tint);
    return;
  }
  const Vec2 tile{tileSize.x > 0.f ? tileSize.x : spriteSize.x,
                  tileSize.y > 0.f ? tileSize.y : spriteSize.y};
  if (tile.x <= 0.f || tile.y <= 0.f) return;
  constexpr int kMaxTiles = 4096;
  int drawn = 0;
  // Rows from the top, columns from the left: a row of hearts fills from the left.
  for (float top = r.y + r.height; top > r.y + 1e-4f && drawn < kMaxTiles; top -= tile.y) {
    const float h = std::min(tile.y, top - r.y);
    for (float x = r.x; x < r.x + r.width - 1e-4f && drawn < kMaxTiles; x += tile.x) {
      const float w = std::min(tile.x, r.x + r.width - x);
      const Rect area{x, top - h, w, h};
      const Rect uv{0.f, 0.f, w / tile.x, h / tile.y};
      painter.DrawPiece(texture, node.matrix, area, uv, tint);
      ++drawn;
    }
  }
}

void Image::DrawFilled(UIPainter& painter, const UINode& node, const Texture* texture, Rect r,
                       Color tint) const {
  const float f = fillAmount_;
  if (f <= 0.f) return;
  if (fillMethod == FillMethod::Horizontal) {
    const float w = r.width * f;
    const Rect part = fillOrigin == FillOrigin::Right ? Rect{r.x + r.width - w, r.y, w, r.height}
                                                      : Rect{r.x, r.y, w, r.height};
    painter.DrawPiece(texture, node.matrix, part, SubUV(r, part), tint);
    return;
  }
  if (fillMethod == FillMethod::Vertical) {
    const float h = r.height * f;
    const Rect part = fillOrigin == FillOrigin::Top ? Rect{r.x, r.y + r.height - h, r.width, h}
                                                    : Rect{r.x, r.y, r.width, h};
    painter.DrawPiece(texture, node.matrix, part, SubUV(r, part), tint);
    return;
  }
  if (f >= 1.f) {
    painter.DrawPiece(texture, node.matrix, r, kWholeUV, tint);
    return;
  }
  DrawRadial(painter, node, texture, r, tint);
}

void Image::DrawRadial(UIPainter& painter, const UINode& node, const Texture* texture, Rect r,
                       Color tint) const {
  const float sweep = 360.f * fillAmount_;
  const float start = StartAngle(fillOrigin);
  // The filled sector covers the angles [lo, lo + sweep].
  const float lo = fillClockwise ? start - sweep : start;
  const Vec2 c = r.Center();
  auto inside = [&](float degrees) { return Wrap360(degrees - lo) < sweep; };

  if (texture == nullptr) {
    // A flat sector: a fan of triangles from the centre through the rectangle's corners.
    std::vector<float> angles{lo};
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    for (const Vec2 corner : {Vec2{hw, hh}, Vec2{-hw, hh}, Vec2{-hw, -hh}, Vec2{hw, -hh}}) {
      const float along = Wrap360(std::atan2(corner.y, corner.x) * math::kRad2Deg - lo);
      if (along > 0.f && along < sweep) angles.push_back(lo + along);
    }
    angles.push_back(lo + sweep);
    std::sort(angles.begin(), angles.end());
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
      const Vec2 tri[3] = {c, RayToEdge(r, angles[i]), RayToEdge(r, angles[i + 1])};
      painter.FillPolygon(node.matrix, tri, 3, tint);
    }
    return;
  }

  // A textured sector: thin vertical strips, each cut where the sector's two edges cross it.
  // A strip is about two pixels wide, so the cut is never off by much more than that.
  // The device takes whole texels as sources, so a strip is never narrower than one texel.
  const float pixelsPerUnit = std::max(node.matrix.AxisScale().x, 1e-3f);
  const int strips = std::clamp(
      std::min(static_cast<int>(r.width * pixelsPerUnit / 2.f), texture->Width()), 8, 512);
  const float sw = r.width / static_cast<float>(strips);
  const float rays[2] = {lo, lo + sweep};
  for (int s = 0; s < strips; ++s) {
    const float x0 = r.x + sw * static_cast<float>(s);
    float dx = x0 + sw * 0.5f - c.x;
    if (std::fabs(dx) < 1e-4f) dx = 1e-4f;
    float cuts[4] = {r.y, r.y + r.height, 0.f, 0.f};
    int count = 2;
    for (float ray : rays) {
      const float rad = ray * math::kDeg2Rad;
      const float cs = std::cos(rad);
      if (cs * dx <= 0.f) continue;  // the ray goes the other way
      const float y = c.y + dx * std::tan(rad);
      if (y > r.y && y < r.y + r.height) cuts[count++] = y;
    }
    for (int a = 1; a < count; ++a) {  // at most four values
      for (int b = a; b > 0 && cuts[b - 1] > cuts[b]; --b) std::swap(cuts[b - 1], cuts[b]);
    }
    float runStart = 0.f, runEnd = 0.f;
    bool inRun = false;
    auto emit = [&] {
      const Rect part{x0, runStart, sw, runEnd - runStart};
      if (part.height > 0.f) painter.DrawPiece(texture, node.matrix, part, SubUV(r, part), tint);
      inRun = false;
    };
    for (int k = 0; k + 1 < count; ++k) {
      const float mid = (cuts[k] + cuts[k + 1]) * 0.5f;
      if (inside(std::atan2(mid - c.y, dx) * math::kRad2Deg)) {
        if (!inRun) runStart = cuts[k];
        inRun = true;
        runEnd = cuts[k + 1];
      } else if (inRun) {
        emit();
      }
    }
    if (inRun) emit();
  }
}
