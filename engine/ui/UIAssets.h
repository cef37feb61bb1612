#pragma once

#include <string>

namespace ui {
// The game's assets folder as the UI reads it (fonts, string tables): the setting
// CINDERVALE_ASSETS (an environment variable) when set, else "assets" next to the program when it
// exists, else the source tree's assets folder.
std::string AssetsFolder();
}  // namespace ui
