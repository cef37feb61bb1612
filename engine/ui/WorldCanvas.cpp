/*
 * Gives the cameras a world box for a UI tree and passes the drawing on to the runtime's UISystem.
 */
#include "ui/WorldCanvas.h"

#include <algorithm>
#include <cmath>

#include "core/Runtime.h"
#include "ui/UIRect.h"
#include "ui/UISystem.h"

Rect WorldCanvas::WorldBounds() const {
  const Transform& t = GetTransform();
  const UIRect* rect = Object().Get<UIRect>();
  const Vec2 size = rect != nullptr ? rect->Size() : Vec2{};
  const Vec2 scale = t.LossyScale();
  const float units = std::max(unitsPerWorldUnit, 1e-3f);
  // Generous: the rectangle about its pivot at any rotation, children a little outside it.
  const float reach =
      2.f * std::max(std::fabs(size.x * scale.x), std::fabs(size.y * scale.y)) / units;
  // With 100 units, a 200 x 100 rectangle at scale 1 has reach 4, giving an 8 x 8 box.
  return Rect::FromCenter(t.Position(), {2.f * reach, 2.f * reach});
}

void WorldCanvas::Draw(RenderDevice& device, const CameraView& view) {
  UISystem::Of(GetRuntime())
      .DrawInWorld(Object(), std::max(unitsPerWorldUnit, 1e-3f), device, view);
}
