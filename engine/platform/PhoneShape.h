#pragma once

#include <optional>
#include <string_view>

#include "core/Math.h"
#include "render/Screen.h"

class RenderDevice;

// The shape of a phone's screen held sideways, for trying the game as a phone shows it on a
// desktop (--phone): a notch for the front camera on the left edge, rounded corners, and the safe
// area the interface keeps to. On a real phone the system reports its own safe area; this one is
// the typical 20:9 phone's, in proportion to the screen.
struct PhoneShape {
  static constexpr int kDefaultWidth = 2400;
  static constexpr int kDefaultHeight = 1080;

  float cornerRadius = 0.f;  // device pixels
  float notchDepth = 0.f;    // how far the notch reaches in from the left edge
  float notchLength = 0.f;   // along the edge, centred

  // The shape of a landscape screen of this many device pixels.
  [[nodiscard]] static PhoneShape ForScreen(Vec2 pixels);
  // The notch side keeps clear of the notch, the other side of the rounded corners, the bottom
  // of the corners' curve where a thumb-high button would sit.
  [[nodiscard]] Screen::Insets SafeAreaInsets() const;

  // Draws what the phone's glass hides over the picture: black outside the rounded corners and
  // over the notch, so screenshots show the screen as a player sees it.
  void DrawMask(RenderDevice& device) const;

  // "WxH" (each 200..8192, landscape: wider than tall) into a size; nullopt for anything else.
  [[nodiscard]] static std::optional<Vec2> ParseSize(std::string_view text);
};
