#pragma once

#include <memory>

#include "assets/Sprite.h"
#include "ui/Graphic.h"

// How an image covers its rectangle.
enum class ImageType {
  Simple,  // the sprite stretched over the rectangle
  Sliced,  // nine-slice: `border` pixels of the sprite keep their size, the middle stretches
  Tiled,   // the sprite repeated at `tileSize` canvas units (the sprite's pixel size when 0)
  Filled,  // only the part given by `fillMethod`, `fillOrigin` and `fillAmount` is drawn
};

enum class FillMethod { Horizontal, Vertical, Radial360 };

// Where a fill starts. Horizontal: Left or Right. Vertical: Bottom or Top. Radial360: the
// direction from the centre at which the sweep starts (Bottom, Right, Top, Left).
enum class FillOrigin { Left = 0, Right = 1, Bottom = 2, Top = 3 };

struct SliceBorder {
  float left = 0.f, bottom = 0.f, right = 0.f, top = 0.f;  // sprite pixels
};

// A sprite (an art asset by name, turned into a texture only when drawn) tinted by `color`.
// Without a sprite it is a flat rectangle of its colour (a shade, a mask, a bar). Slice borders and
// tiles are measured in the sprite's own pixels, one pixel to one canvas unit.
class Texture;

class Image : public Graphic {
 public:
  Sprite sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = FillOrigin::Left;
  bool fillClockwise = true;
  SliceBorder border;
  Vec2 tileSize{};
  // Keeps the sprite's aspect ratio inside the rectangle (Simple and Filled).
  bool preserveAspect = false;

  [[nodiscard]] float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount) { fillAmount_ = math::Clamp01(amount); }

  void Draw(UIPainter& painter, const UINode& node) override;

 private:
  // How many pixels the picture is rasterised for on its longer side (sliced and tiled images).
  [[nodiscard]] int RasterPixels(UIPainter& painter, const UINode& node) const;
  // The picture for a stretched image drawn over `r`: at exactly its drawn size while that size
  // holds.
  std::shared_ptr<const Texture> ResolveAtDrawnSize(UIPainter& painter, const UINode& node, Rect r);
  void DrawSliced(UIPainter& painter, const UINode& node, const Texture* texture, Vec2 spriteSize,
                  Rect r, Color tint) const;
  void DrawTiled(UIPainter& painter, const UINode& node, const Texture* texture, Vec2 spriteSize,
                 Rect r, Color tint) const;
  void DrawFilled(UIPainter& painter, const UINode& node, const Texture* texture, Rect r,
                  Color tint) const;
  void DrawRadial(UIPainter& painter, const UINode& node, const Texture* texture, Rect r,
                  Color tint) const;

  float fillAmount_ = 1.f;
  int drawnWidth_ = 0;  // pixels, the last time it was drawn (0: never)
  int drawnHeight_ = 0;
};
