#pragma once

#include "core/Component.h"
#include "core/Math.h"

class UIPainter;
struct UINode;

// Something a canvas draws: an image, a raw image or a text label. Draws in its object's UI rect,
// tinted by `color` (its alpha fades it). A disabled graphic draws nothing and catches no input.
class Graphic : public Component {
 public:
  Color color = Color::White();
  // Whether pointer presses on this graphic are caught (by the nearest button, slider or
  // joystick above it, or by nothing: a caught press never reaches what lies underneath).
  bool raycastTarget = true;

  [[nodiscard]] float Alpha() const { return color.a; }
  void SetAlpha(float alpha) { color.a = alpha; }

  // Draws into the node's rectangle; called by the UI system in canvas order.
  virtual void Draw(UIPainter& painter, const UINode& node) = 0;
};
