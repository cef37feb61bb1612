#pragma once

#include <memory>

#include "ui/Graphic.h"

class Texture;
class RenderTexture;

// A texture shown as it is, without sprite settings: mostly the picture a camera renders into
// (the minimap, the large map, the target's photo), which draws nothing until a camera has drawn
// into it. `uvRect` picks the part of the texture shown, in fractions (0, 0 top-left).
class RawImage : public Graphic {
 public:
  std::shared_ptr<RenderTexture> renderTexture;
  // Any other texture (used when there is no render texture).
  std::shared_ptr<const Texture> texture;
  Rect uvRect{0.f, 0.f, 1.f, 1.f};

  void Draw(UIPainter& painter, const UINode& node) override;
};
