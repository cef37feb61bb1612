#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/Math.h"

class Button;
class Image;
class SceneObject;
class TextLabel;
class Runtime;

// The front end's shared look: the palette, and widgets built the same way on every page (a
// chunky outlined button with a click sound, localized text with an ink outline, cards).
namespace frontend {

inline constexpr Color kInk = Color::FromBytes(0x2b, 0x22, 0x33);
inline constexpr Color kCream = Color::FromBytes(0xff, 0xf4, 0xdc);
inline constexpr Color kGreen = Color::FromBytes(0x5c, 0xc8, 0x5a);
inline constexpr Color kBlue = Color::FromBytes(0x3a, 0x9b, 0xff);
inline constexpr Color kOrange = Color::FromBytes(0xff, 0x9a, 0x3c);
inline constexpr Color kRed = Color::FromBytes(0xe8, 0x41, 0x3c);
inline constexpr Color kYellow = Color::FromBytes(0xff, 0xd1, 0x4a);
inline constexpr Color kPurple = Color::FromBytes(0x8e, 0x5c, 0xd9);
inline constexpr Color kGrey = Color::FromBytes(0x8c, 0x86, 0x96);

inline constexpr const char* kButtonSprite = "ui/widgets/button";
inline constexpr const char* kPanelSprite = "ui/widgets/panel";

// A text label showing the string of `key` (with arguments) in the current language.
TextLabel& Text(SceneObject& parent, const std::string& name, const std::string& key, Vec2 at,
                Vec2 size, float fontSize, Color color = kInk,
                const std::vector<std::string>& arguments = {});
// A label of plain text (numbers, names).
TextLabel& Plain(SceneObject& parent, const std::string& name, const std::string& text, Vec2 at,
                 Vec2 size, float fontSize, Color color = kInk);
// White letters with a dark rim, for text on coloured buttons and on pictures.
void Outlined(TextLabel& label, float width = 4.f);

// A coloured button with a localized caption (none when `key` is empty) and the click sound.
Button& MakeButton(SceneObject& parent, const std::string& name, const std::string& key, Vec2 at,
                   Vec2 size, Color face, std::function<void()> onClick, float fontSize = 0.f);
// A round button showing a picture.
Button& IconButton(SceneObject& parent, const std::string& name, const std::string& sprite, Vec2 at,
                   float size, Color face, std::function<void()> onClick);
// A cream card (sliced panel).
Image& Card(SceneObject& parent, const std::string& name, Vec2 at, Vec2 size,
            Color tint = Color::White());
// A picture.
Image& Picture(SceneObject& parent, const std::string& name, const std::string& sprite, Vec2 at,
               Vec2 size);
// A full-screen picture drawn at 2560 x 1440 about the screen's centre: it covers a 16:9 screen,
// a wider phone and a 4:3 tablet without being stretched (its middle 1920 x 1080 always shows).
Image& Backdrop(SceneObject& parent, const std::string& name, const std::string& sprite,
                Color color = Color::White());
// A flat full-screen rectangle (shade, catcher) that stretches over its parent.
Image& FullScreen(SceneObject& parent, const std::string& name, Color color);

// Plays the click of the front end's buttons (a player on the scene's "UISound" object).
void PlayClick(Runtime& runtime);

}  // namespace frontend
