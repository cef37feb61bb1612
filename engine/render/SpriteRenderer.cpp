#include "render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "assets/Assets.h"
#include "core/SceneObject.h"
#include "render/CameraView.h"

Vec2 SpriteRenderer::LocalSize() const {
  if (size.x > 0.f && size.y > 0.f) return size;
  if (sprite.Empty() || pixelsPerUnit <= 0.f) return {};
  Assets& assets = Assets::Get();
  if (imageKnown_ != assets.Forgettings() + 1 || !(imageOf_ == sprite)) {
    const Assets::ImageInfo info = assets.Image(sprite);
    imageSize_ = {static_cast<float>(info.width), static_cast<float>(info.height)};
    imageOf_ = sprite;
    imageKnown_ = assets.Forgettings() + 1;
  }
  return imageSize_ / pixelsPerUnit;
}

namespace {
struct Placement {
  Vec2 position;
  Vec2 scale;
};

// Under objects that only group (the crowd's, the bombs'), the world values are the local ones:
// one walk up the chain instead of one for the position and one for the scale.
Placement PlacementOf(const Transform& t) {
  const Transform* parent = t.Parent();
  if (parent == nullptr || parent->IsIdentityChain()) return {t.LocalPosition(), t.LocalScale()};
  return {t.Position(), t.LossyScale()};
}
}  // namespace

Rect SpriteRenderer::WorldBounds() const {
  const Placement placed = PlacementOf(GetTransform());
  const Vec2 scale = placed.scale;
  const Vec2 local = LocalSize();
  const float w = local.x * std::fabs(scale.x);
  const float h = local.y * std::fabs(scale.y);
  // The farthest corner from the pivot bounds the sprite at any rotation.
  const float fx = std::max(pivot.x, 1.f - pivot.x) * w;
  const float fy = std::max(pivot.y, 1.f - pivot.y) * h;
  const float reach = std::sqrt(fx * fx + fy * fy);
  return Rect::FromCenter(placed.position, {2.f * reach, 2.f * reach});
}

SpriteRenderer::DrawnSize& SpriteRenderer::SizeIn(const void* camera, int width, int height,
                                                  bool& same) {
  for (DrawnSize& d : drawn_) {
    if (!d.used || d.camera != camera) continue;
    same = d.width == width && d.height == height;
    d.width = width;
    d.height = height;
    return d;
  }
  // The first draw in a camera: most sprites stay at the size they first have, so that is the
  // raster made (a stepped one would be made only to be replaced the next frame).
  DrawnSize& slot = drawn_[nextSlot_];
  slot = {camera, width, height, true, {}};
  nextSlot_ = static_cast<unsigned char>((nextSlot_ + 1) % kCamerasRemembered);
  same = true;
  return slot;
}

void SpriteRenderer::Draw(RenderDevice& device, const CameraView& view) {
  if (sprite.Empty() || color.a <= 0.f) return;
  const Transform& t = GetTransform();
  const Placement placed = PlacementOf(t);
  const Vec2 scale = placed.scale;
  const Vec2 local = LocalSize();
  const float ppu = view.PixelsPerUnit();
  const Vec2 pixels{local.x * std::fabs(scale.x) * ppu, local.y * std::fabs(scale.y) * ppu};
  if (pixels.x < 0.25f || pixels.y < 0.25f) return;

  const bool mirrorX = flipX != (scale.x < 0.f);
  const bool mirrorY = flipY != (scale.y < 0.f);
  // The pivot in the destination rectangle (y down), mirrored with the image so that the pivot
  // point stays on the object's position.
  Vec2 pivotOnScreen{pivot.x, 1.f - pivot.y};
  if (mirrorX) pivotOnScreen.x = 1.f - pivotOnScreen.x;
  if (mirrorY) pivotOnScreen.y = 1.f - pivotOnScreen.y;

  // A sprite drawn at the same whole-pixel size as last time gets a texture of exactly that size,
  // placed on whole pixels: drawn without scaling (the software renderer copies it). One that is
  // changing size (a tween, a zoom) uses the stepped raster, scaled, so that no frame rasterises.
  const int width = static_cast<int>(std::lround(pixels.x));
  const int height = static_cast<int>(std::lround(pixels.y));
  bool same = false;
  DrawnSize& slot = SizeIn(view.camera, width, height, same);
  const bool steady = same && width > 0 && height > 0;
  std::shared_ptr<Texture> stepped;
  Texture* texture = nullptr;
  if (steady) {
    texture = Assets::Get().GetTextureAtSize(sprite, width, height, slot.raster);
  } else {
    stepped =
        Assets::Get().GetTexture(sprite, static_cast<int>(std::ceil(std::max(pixels.x, pixels.y))));
    texture = stepped.get();
  }
  if (texture == nullptr) return;

  const Vec2 at = view.WorldToPixel(placed.position);
  TextureQuad quad;
  quad.texture = texture;
  if (steady) {
    quad.destination = {std::round(at.x - pivotOnScreen.x * pixels.x),
                        std::round(at.y - pivotOnScreen.y * pixels.y), static_cast<float>(width),
                        static_cast<float>(height)};
  } else {
    quad.destination = {at.x - pivotOnScreen.x * pixels.x, at.y - pivotOnScreen.y * pixels.y,
                        pixels.x, pixels.y};
  }
  quad.pivot = pivotOnScreen;
  quad.angleDegrees = view.ScreenAngle(t.Rotation());
  quad.tint = color;
  quad.flipX = mirrorX;
  quad.flipY = mirrorY;
  quad.blend = blend;
  device.DrawTexture(quad);
}
