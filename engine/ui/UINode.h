#pragma once

#include <optional>

#include "core/Math.h"
#include "ui/UIMatrix.h"

class SceneObject;
class UIRect;
class Canvas;

// One UI object as the layout pass placed it this frame: what to draw where, in canvas order.
struct UINode {
  SceneObject* object = nullptr;
  UIRect* rect = nullptr;
  Canvas* canvas = nullptr;     // the canvas layer it draws in
  UIMatrix matrix;              // local units to screen pixels (origin bottom-left, y up)
  UIMatrix hitMatrix;           // the same without press feedback: a held button keeps its area
  Rect local;                   // the rectangle in local units
  std::optional<Rect> clip;     // screen pixels (y up), from the masks above
  Color tint = Color::White();  // button feedback of the buttons above
  float pixelsPerUnit = 1.f;    // canvas units to pixels (the root canvas's scale)

  [[nodiscard]] bool Contains(Vec2 screenPoint) const;
};
