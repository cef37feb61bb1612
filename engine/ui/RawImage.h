#pragma once

#include <memory>

#include "ui/Graphic.h"

class Texture;

// A texture shown as it is, without sprite settings: the picture a camera renders into a target
// (the minimap, the large map, the target's photo). `uvRect` picks the part of the texture shown,
// in fractions (0, 0 top-left).
class RawImage : public Graphic {
 public:
  std::shared_ptr<const Texture> texture;
  Rect uvRect{0.f, 0.f, 1.f, 1.f};

  void Draw(UIPainter& painter, const UINode& node) override;
};
