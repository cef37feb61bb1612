#pragma once

#include <optional>

#include "core/Math.h"
#include "render/RenderDevice.h"
#include "ui/UIMatrix.h"

class DissolveEffect;
class TransitionEffect;
class UISystem;
struct UINode;

// Draws pieces of UI graphics through the render device: textured or flat rectangles in an
// element's local units, mapped to the screen by its matrix, with the dissolve or transition
// effect of the element being drawn applied to every piece.
class UIPainter {
 public:
  UIPainter(RenderDevice& device, UISystem& system, Vec2 screenSize);

  // The element whose pieces follow: its clip and effects apply until the next Begin.
  void Begin(const UINode& node);

  // Part `uv` of `texture` (fractions, 0,0 top-left) over `area` (local units, y up). A null
  // texture fills `area` with the colour.
  void DrawPiece(const Texture* texture, const UIMatrix& matrix, Rect area, Rect uv, Color tint,
                 BlendMode blend = BlendMode::Alpha);
  // A flat convex polygon in local units.
  void FillPolygon(const UIMatrix& matrix, const Vec2* points, int count, Color color);

  [[nodiscard]] RenderDevice& Device() { return device_; }
  [[nodiscard]] UISystem& System() { return system_; }
  [[nodiscard]] Vec2 ScreenSize() const { return screen_; }
  // How many pieces reached the device (tests, benchmarks).
  [[nodiscard]] int PieceCount() const { return pieces_; }

 private:
  void Emit(const Texture* texture, const UIMatrix& matrix, Rect area, Rect uv, Color tint,
            BlendMode blend);
  void EmitDissolved(const Texture* texture, const UIMatrix& matrix, Rect area, Rect uv, Color tint,
                     BlendMode blend);
  void EmitCells(const Texture* texture, const UIMatrix& matrix, Rect area, Rect uv, Color tint,
                 BlendMode blend);

  RenderDevice& device_;
  UISystem& system_;
  Vec2 screen_;
  Rect bounds_;  // the current element's rectangle: effects cut it into cells
  const DissolveEffect* dissolve_ = nullptr;
  const TransitionEffect* transition_ = nullptr;
  int pieces_ = 0;
};
