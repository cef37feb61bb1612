/*
 * Draws one texture over the node's rectangle; a render texture that is set wins even while its
 * Texture() is null, and then nothing is drawn.
 */
#include "ui/RawImage.h"

#include "render/RenderTexture.h"
#include "ui/UINode.h"
#include "ui/UIPainter.h"

void RawImage::Draw(UIPainter& painter, const UINode& node) {
  const Texture* shown = renderTexture != nullptr ? renderTexture->Texture() : texture.get();
  if (shown == nullptr) return;
  const Color tint{color.r * node.tint.r, color.g * node.tint.g, color.b * node.tint.b,
                   color.a * node.tint.a};
  painter.DrawPiece(shown, node.matrix, node.local, uvRect, tint);
}
