#pragma once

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
  Color color = Color::White();  // multiplies the image; alpha fades it
  bool flipX = false;
  bool flipY = false;
  Vec2 size{};
  float pixelsPerUnit = 100.f;
  Vec2 pivot{0.5f, 0.5f};  // the point of the image at the object's position; (0, 0) bottom-left
  BlendMode blend = BlendMode::Alpha;

  // The drawn size in world units before the object's scale (asks the asset cache for the
  // image's own size when `size` is not set).
  [[nodiscard]] Vec2 LocalSize() const;
  [[nodiscard]] Rect WorldBounds() const override;
  void Draw(RenderDevice& device, const CameraView& view) override;

 private:
  int lastWidth_ = 0;  // whole pixels of the last draw
  int lastHeight_ = 0;
};
