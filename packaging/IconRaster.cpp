// Renders the game's SVG icon to a PNG of a given size, with the same SVG rasterizer the game
// draws its art with, so the desktop's icons come from our own art at every size.
//
// Usage: cindervale-icon-raster ICON.svg OUT.png SIZE
#include <SDL.h>
#include <SDL_image.h>

#include <charconv>
#include <cstdio>
#include <string_view>

int main(int argc, char** argv) {
  int size = 0;
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s ICON.svg OUT.png SIZE\n", argv[0]);
    return 2;
  }
  const std::string_view text = argv[3];
  const auto parsed = std::from_chars(text.data(), text.data() + text.size(), size);
  if (parsed.ec != std::errc{} || parsed.ptr != text.data() + text.size() || size < 8 ||
      size > 4096) {
    std::fprintf(stderr, "%s: SIZE must be a number of pixels from 8 to 4096\n", argv[0]);
    return 2;
  }
  SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
  SDL_Surface* picture = in != nullptr ? IMG_LoadSizedSVG_RW(in, size, size) : nullptr;
  if (in != nullptr) SDL_RWclose(in);
  if (picture == nullptr) {
    std::fprintf(stderr, "%s: cannot read %s: %s\n", argv[0], argv[1], IMG_GetError());
    return 1;
  }
  const int saved = IMG_SavePNG(picture, argv[2]);
  SDL_FreeSurface(picture);
  if (saved != 0) {
    std::fprintf(stderr, "%s: cannot write %s: %s\n", argv[0], argv[2], IMG_GetError());
    return 1;
  }
  return 0;
}
