#pragma once

#include "render/Renderer.h"

// Puts a UI tree into the world: the images and text labels on this object and its children are
// drawn by the cameras with the world's sprites (in `sortingOrder`), at this object's world
// position, rotation and scale, instead of on the screen (a building's hit-point text, a name over
// a head). Local values of the tree are canvas units, `unitsPerWorldUnit` of them to one world
// unit (100, as sprites' pixels). A world tree takes no pointer input.
//
// UI objects outside any canvas and without a WorldCanvas above them are not drawn.
class WorldCanvas final : public Renderer {
 public:
  float unitsPerWorldUnit = 100.f;

  [[nodiscard]] Rect WorldBounds() const override;
  void Draw(RenderDevice& device, const CameraView& view) override;
};
