#include "ui/RawImage.h"

#include "ui/UINode.h"
#include "ui/UIPainter.h"

void RawImage::Draw(UIPainter& painter, const UINode& node) {
  if (texture == nullptr) return;
  const Color tint{color.r * node.tint.r, color.g * node.tint.g, color.b * node.tint.b,
                   color.a * node.tint.a};
  painter.DrawPiece(texture.get(), node.matrix, node.local, uvRect, tint);
}
