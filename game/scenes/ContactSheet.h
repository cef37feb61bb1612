#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// Every sprite of the game side by side, each under its name, in one picture: to see the art as
// a set (one style, readable silhouettes, nothing missing) without playing to each of them.
namespace ContactSheet {

// The sprite names under the assets' art folder ("buildings/shop"), sorted.
std::vector<std::string> SpriteNames();

// Draws the sheet headless and writes it to `file` (PNG). Returns 0 on success, 1 when nothing
// could be drawn or written (the reason goes to `err`).
int Write(const std::string& file, std::ostream& out, std::ostream& err);

}  // namespace ContactSheet
