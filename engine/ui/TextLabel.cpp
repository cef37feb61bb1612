/*
 * Shows a string, plain or localized, as glyph pictures placed by TextLayout. SetText and
 * SetLocalizationKey decide text_; with a key set, Relocalize fills it again on each language
 * change while the label is enabled. Draw asks LayoutFor for the glyph positions, kept until an
 * input changes, then paints rims, letters and underlines in that order. Layout positions count
 * down from the top of the box while the UI's y goes up, so drawing flips them.
 */
#include "ui/TextLabel.h"

#include <cmath>

#include "core/Runtime.h"
#include "ui/Canvas.h"
#include "ui/FontLibrary.h"
#include "ui/LocalizationStore.h"
#include "ui/TextLayout.h"
#include "ui/UINode.h"
#include "ui/UIPainter.h"
#include "ui/UIRect.h"
#include "ui/UISystem.h"

namespace {
Color Multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
}  // namespace

TextLabel::TextLabel() = default;
TextLabel::~TextLabel() = default;

// Reuses the last layout while every input in the key is equal. The node's tint is left out, so
// fading through it costs no new layout. The returned reference lasts only until the next rebuild.
const TextLayoutResult& TextLabel::LayoutFor(const LayoutKey& key) {
  if (layout_ != nullptr && layoutKey_ == key) return *layout_;
  const std::vector<TextRun> runs =
      key.richText ? RichText::Parse(key.text, key.color, key.fontSize)
                   : std::vector<TextRun>{TextRun{key.text, key.color, key.fontSize, false}};
  TextLayoutOptions options;
  options.maxWidth = key.wordWrap ? key.box.x : 0.f;
  options.lineSpacing = key.lineSpacing;
  options.alignment = key.alignment;
  options.box = key.box;
  options.pixelsPerUnit = key.pixelsPerUnit;
  layout_ = std::make_unique<TextLayoutResult>(
      TextLayout::Layout(runs, options, FontLibrary::Instance()));
  layoutKey_ = key;
  return *layout_;
}

void TextLabel::SetText(std::string text) {
  // Plain text ends localization; a key left here would overwrite it on the next language change.
  if (!key_.empty()) {
    key_.clear();
    arguments_.clear();
    if (subscribed_) {
      LocalizationStore::Instance().OnLanguageChanged.Unsubscribe(this, &TextLabel::Relocalize);
      subscribed_ = false;
    }
  }
  text_ = std::move(text);
}

void TextLabel::SetLocalizationKey(std::string key, std::vector<std::string> arguments) {
  key_ = std::move(key);
  arguments_ = std::move(arguments);
  // Fills the text at once, even for a label that is not enabled.
  Relocalize();
  // Only a label whose OnEnable has run: one made inactive while its scene is being built never
  // gets OnDisable, so it must not hold a subscription either.
  if (!key_.empty() && enabledNow_ && !subscribed_) {
    LocalizationStore::Instance().OnLanguageChanged.Subscribe(this, &TextLabel::Relocalize);
    subscribed_ = true;
  }
}

void TextLabel::Relocalize() {
  // Setting an empty key keeps the text, and an enabled label may still be subscribed then.
  if (key_.empty()) return;
  text_ = LocalizationStore::Format(LocalizationStore::Instance().Get(key_), arguments_);
}

void TextLabel::OnEnable() {
  // SetLocalizationKey subscribes only while this is set; subscribed_ keeps the two places from
  // subscribing twice.
  enabledNow_ = true;
  if (key_.empty() || subscribed_) return;
  // The language may have changed while the label was hidden.
  Relocalize();
  LocalizationStore::Instance().OnLanguageChanged.Subscribe(this, &TextLabel::Relocalize);
  subscribed_ = true;
}

void TextLabel::OnDisable() {
  enabledNow_ = false;
  if (!subscribed_) return;
  LocalizationStore::Instance().OnLanguageChanged.Unsubscribe(this, &TextLabel::Relocalize);
  subscribed_ = false;
}

Vec2 TextLabel::PreferredSize(float maxWidth) const {
  // Measured anew on each call with the caller's width, leaving the layout kept for drawing
  // untouched.
  const std::vector<TextRun> runs =
      richText ? RichText::Parse(text_, color, fontSize)
               : std::vector<TextRun>{TextRun{text_, color, fontSize, false}};
  TextLayoutOptions options;
  options.maxWidth = maxWidth;
  options.lineSpacing = lineSpacing;
  if (const Canvas* canvas = Object().GetInParent<Canvas>()) {
    options.pixelsPerUnit = const_cast<Canvas*>(canvas)->RootCanvas().ScaleFactor();
  }
  return TextLayout::Layout(runs, options, FontLibrary::Instance()).size;
}

void TextLabel::Draw(UIPainter& painter, const UINode& node) {
  if (text_.empty()) return;
  FontLibrary& fonts = painter.System().Fonts();
  const Rect box = node.local;
  // Part of the key, so a layout made before a font could be opened is redone once one is.
  const bool font = fonts.Open();
  const TextLayoutResult& layout = LayoutFor({text_,
                                              fontSize,
                                              lineSpacing,
                                              node.pixelsPerUnit,
                                              {box.width, box.height},
                                              alignment,
                                              wordWrap,
                                              richText,
                                              font,
                                              color});
  if (!fonts.HasFont()) return;  // laid out with fixed metrics only

  const float ppu = node.pixelsPerUnit > 0.f ? node.pixelsPerUnit : 1.f;
  // A thin outline still gets one pixel: 0.3 units at 1 pixel per unit rounds to 0 and is raised
  // to 1.
  const int outlinePx =
      outlineWidth > 0.f ? std::max(1, static_cast<int>(std::lround(outlineWidth * ppu))) : 0;
  const float boxTop = box.y + box.height;
  RenderDevice& device = painter.Device();

  // Converts a picture from pixels to canvas units and flips y. At 2 pixels per unit, with the box
  // top at 100, a glyph at 20 and a picture 40 pixels high without offset, the area is 20 high and
  // spans y 60 to 80.
  auto glyphArea = [&](const LaidOutGlyph& g, const FontLibrary::Glyph& picture) {
    const float w = static_cast<float>(picture.width) / ppu;
    const float h = static_cast<float>(picture.height) / ppu;
    const float off = static_cast<float>(picture.offset) / ppu;
    const float left = box.x + g.position.x - off;
    const float top = boxTop - g.position.y + off;
    return Rect{left, top - h, w, h};
  };

  // The rim first, under every letter.
  if (outlinePx > 0) {
    // A pass of its own: drawn letter by letter, a rim could cover the neighbour painted before
    // it.
    for (const LaidOutGlyph& g : layout.glyphs) {
      const int px = std::max(1, static_cast<int>(std::lround(g.size * ppu)));
      const FontLibrary::Glyph* picture = fonts.GetGlyph(device, g.codepoint, px, outlinePx);
      if (picture == nullptr || picture->texture == nullptr) continue;
      Color rim = Multiply(outlineColor, node.tint);
      // The rim follows the letter's own alpha, so a see-through word gets a see-through rim.
      rim.a *= g.color.a;
      painter.DrawPiece(picture->texture.get(), node.matrix, glyphArea(g, *picture),
                        {0.f, 0.f, 1.f, 1.f}, rim);
    }
  }
  for (const LaidOutGlyph& g : layout.glyphs) {
    const int px = std::max(1, static_cast<int>(std::lround(g.size * ppu)));
    const FontLibrary::Glyph* picture = fonts.GetGlyph(device, g.codepoint, px, 0);
    if (picture == nullptr || picture->texture == nullptr) continue;
    const Rect area = glyphArea(g, *picture);
    const Color base = Multiply(g.color, node.tint);
    if (!colorGradient) {
      painter.DrawPiece(picture->texture.get(), node.matrix, area, {0.f, 0.f, 1.f, 1.f}, base);
      continue;
    }
    // The preset colours each letter from top to bottom, in bands.
    constexpr int kBands = 4;
    for (int b = 0; b < kBands; ++b) {
      const float v0 = static_cast<float>(b) / kBands;
      const float v1 = static_cast<float>(b + 1) / kBands;
      // Texture v runs down and y runs up: band 0 takes v 0 to 0.25, the top quarter of the area,
      // and samples the gradient at 0.125.
      const Rect band{area.x, area.y + area.height * (1.f - v1), area.width,
                      area.height * (v1 - v0)};
      const Color shade = Multiply(base, colorGradient->At(0.5f, (v0 + v1) * 0.5f));
      painter.DrawPiece(picture->texture.get(), node.matrix, band, {0.f, v0, 1.f, v1 - v0}, shade);
    }
  }
  // Underlines: one bar under each stretch of underlined letters on a line.
  for (std::size_t i = 0; i < layout.glyphs.size();) {
    const LaidOutGlyph& first = layout.glyphs[i];
    if (!first.underline) {
      ++i;
      continue;
    }
    // The first letter passes the loop's test, so j ends past i and the outer loop moves on.
    std::size_t j = i;
    float right = first.position.x;
    float lowest = 0.f;
    float thickness = 0.f;
    while (j < layout.glyphs.size() && layout.glyphs[j].underline &&
           layout.glyphs[j].line == first.line) {
      const LaidOutGlyph& g = layout.glyphs[j];
      const int px = std::max(1, static_cast<int>(std::lround(g.size * ppu)));
      right = g.position.x + g.advance;
      // The lowest and the thickest demand win, giving one straight bar under mixed sizes. A
      // letter of size 50 asks for a gap of 6 units below its ascent and a thickness of 3.5, or
      // one pixel if that is more.
      lowest = std::max(lowest, g.position.y + fonts.Ascent(px) / ppu + g.size * 0.12f);
      thickness = std::max(thickness, std::max(g.size * 0.07f, 1.f / ppu));
      ++j;
    }
    // lowest is the bar's top edge measured downwards, so y has to subtract the thickness as well.
    const Rect bar{box.x + first.position.x, boxTop - lowest - thickness, right - first.position.x,
                   thickness};
    // The whole bar takes the first letter's colour, even where later letters change theirs.
    painter.DrawPiece(nullptr, node.matrix, bar, {0.f, 0.f, 1.f, 1.f},
                      Multiply(first.color, node.tint));
    i = j;
  }
}
