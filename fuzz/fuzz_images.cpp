// Images as the asset loader reads them (art/*.svg and *.png through SDL2_image): an input that
// starts with the PNG signature is a .png file, anything else an .svg file; the loader learns the
// image's size from it.
#include <SDL.h>

#include "FuzzSupport.h"
#include "assets/Assets.h"
#include "assets/Sprite.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  const bool png = fuzz::Text(data, size).substr(0, 4) == "\x89PNG";
  const std::string name = png ? "fuzz.png" : "fuzz.svg";
  const auto root = fuzz::Scratch() / "assets";
  fuzz::WriteFile(root / "art" / name, data, size);
  static const bool rootSet = [&root] {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    Assets::Get().SetRoot(root.string());
    return true;
  }();
  (void)rootSet;
  Assets& assets = Assets::Get();
  assets.Clear();
  (void)assets.Image(Sprite(name));
  return 0;
}
