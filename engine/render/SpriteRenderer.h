#pragma once

#include <cstdint>

#include "assets/Assets.h"
#include "assets/Sprite.h"
#include "render/Renderer.h"

// Draws a sprite at its object's world position, rotation and scale.
//
// Size: `size` in world units when set (both above 0), otherwise the image's own size in pixels
// divided by `pixelsPerUnit` (an SVG drawn 200 px wide is 2 world units wide at the default 100).
// `enabled` is the component's own flag (SetEnabled); swapping `sprite` shows another image from
// the next drawn frame on.
class SpriteRenderer final : public Renderer {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(Sprite s) : sprite(std::move(s)) {}

  Sprite sprite;

 private:
  // The image's own size as the asset cache gave it for `imageOf_`, while the cache has not
  // forgotten it (`imageKnown_` is its Forgettings() + 1; 0: not asked yet). Every camera culls by
  // the size every frame: a lookup by name for each of thousands of sprites cost more than
  // comparing the sprite kept here. Declared among the fields culling reads (the sprite, its size
  // and pivot), so that they share a cache line of the renderer.
  mutable Sprite imageOf_;
  mutable Vec2 imageSize_{};
  mutable std::uint64_t imageKnown_ = 0;

 public:
  Vec2 size{};
  float pixelsPerUnit = 100.f;
  Vec2 pivot{0.5f, 0.5f};  // the point of the image at the object's position; (0, 0) bottom-left
  Color color = Color::White();  // multiplies the image; alpha fades it
  bool flipX = false;
  bool flipY = false;
  BlendMode blend = BlendMode::Alpha;

  // The drawn size in world units before the object's scale (asks the asset cache for the
  // image's own size when `size` is not set).
  [[nodiscard]] Vec2 LocalSize() const;
  [[nodiscard]] Rect WorldBounds() const override;
  void Draw(RenderDevice& device, const CameraView& view) override;

 private:
  // Whole pixels of the last draw in each of the last few cameras that drew it: a sprite the
  // minimap, the large map or a photo also shows has another size there every frame, and is
  // steady in each.
  struct DrawnSize {
    const void* camera = nullptr;
    int width = 0;
    int height = 0;
    bool used = false;
    Assets::KeptRaster raster;  // the raster drawn there at that size
  };
  static constexpr int kCamerasRemembered = 4;
  // The camera's slot, holding this size from now on; `same` tells whether the sprite had this
  // size in this camera's last draw, or this is its first draw there.
  DrawnSize& SizeIn(const void* camera, int width, int height, bool& same);

  DrawnSize drawn_[kCamerasRemembered];
  unsigned char nextSlot_ = 0;  // the slot a camera not remembered takes
};
