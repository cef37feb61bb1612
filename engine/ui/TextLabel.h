#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/ColorGradient.h"
#include "ui/Graphic.h"

struct TextLayoutResult;

enum class TextAlignment {
  TopLeft,
  Top,
  TopRight,
  Left,
  Center,
  Right,
  BottomLeft,
  Bottom,
  BottomRight
};

// A line or block of text in its UI rect, with the rich-text markup of RichText.h, wrapped at the
// rectangle's width. The font covers Latin and Chinese; sizes are canvas units, so text scales
// with the canvas.
//
// A label given a localization key shows the string of that key in the current language and
// changes with it at once (the key's string may hold {0}, {1}... filled from the arguments).
class TextLabel : public Graphic {
 public:
  TextLabel();
  ~TextLabel() override;

  float fontSize = 36.f;
  TextAlignment alignment = TextAlignment::Center;
  bool richText = true;
  bool wordWrap = true;
  float lineSpacing = 1.f;  // multiple of the font's line height
  // The colour-gradient preset, if any; each character takes it multiplied with its colour.
  std::optional<ColorGradient> colorGradient;
  // A dark rim around the letters, in canvas units (0: none).
  float outlineWidth = 0.f;
  Color outlineColor = Color::Black();

  [[nodiscard]] const std::string& Text() const { return text_; }
  // Sets the text shown; a label with a localization key gives the key up.
  void SetText(std::string text);

  [[nodiscard]] const std::string& LocalizationKey() const { return key_; }
  void SetLocalizationKey(std::string key, std::vector<std::string> arguments = {});
  // Takes the key's string in the current language again (the language change calls it).
  void Relocalize();

  // Width and height the text needs, in canvas units, with wrapping at `maxWidth` (none when 0).
  [[nodiscard]] Vec2 PreferredSize(float maxWidth = 0.f) const;

  void OnEnable() override;
  void OnDisable() override;
  void Draw(UIPainter& painter, const UINode& node) override;

 private:
  // The last layout, kept while nothing it depends on changes (most labels change rarely).
  struct LayoutKey {
    std::string text;
    float fontSize, lineSpacing, pixelsPerUnit;
    Vec2 box;
    TextAlignment alignment;
    bool wordWrap, richText, font;
    Color color;
    bool operator==(const LayoutKey&) const = default;
  };
  const TextLayoutResult& LayoutFor(const LayoutKey& key);

  std::optional<LayoutKey> layoutKey_;
  std::unique_ptr<TextLayoutResult> layout_;
  std::string text_;
  std::string key_;
  std::vector<std::string> arguments_;
  bool subscribed_ = false;
  bool enabledNow_ = false;  // between OnEnable and OnDisable
};
