/*
 * Finds the assets folder by trying three places in order; an empty environment variable counts as
 * unset.
 */
#include "ui/UIAssets.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

std::string ui::AssetsFolder() {
  if (const char* env = std::getenv("CINDERVALE_ASSETS"); env != nullptr && *env != '\0') {
    return env;
  }
  if (char* base = SDL_GetBasePath(); base != nullptr) {
    std::filesystem::path beside = std::filesystem::path(base) / "assets";
    SDL_free(base);
    // With an error code, a failed lookup gives false instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_directory(beside, ec)) return beside.string();
  }
  return CINDERVALE_SOURCE_ASSETS;
}
