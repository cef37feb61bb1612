#include "assets/SvgPixels.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>
#include <new>
#include <optional>

#include "assets/SvgAtSize.h"

namespace {

// The library's rasteriser reads the document from memory; it keeps no state between calls and
// its errors are per thread, so several threads may rasterise at once.
SDL_Surface* Load(std::string_view document, int width, int height) {
  SDL_RWops* rw = SDL_RWFromConstMem(document.data(), static_cast<int>(document.size()));
  if (rw == nullptr) return nullptr;
  SDL_Surface* surface =
      width > 0 || height > 0 ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_LoadSVG_RW(rw);
  SDL_RWclose(rw);
  return surface;
}

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

void TakePixels(SDL_Surface* surface, SvgPixels& out) {
  // Freed however this ends (the pixels' buffer may not fit in memory).
  SurfacePtr converted(nullptr, &SDL_FreeSurface);
  SDL_Surface* rgba = surface;
  if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
    converted.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
    rgba = converted.get();
  }
  if (rgba == nullptr) {
    out.error = SDL_GetError();
    return;
  }
  out.width = rgba->w;
  out.height = rgba->h;
  const auto row = static_cast<std::size_t>(out.width) * 4u;
  out.rgba.resize(row * static_cast<std::size_t>(out.height));
  SDL_LockSurface(rgba);
  for (int y = 0; y < out.height; ++y) {
    std::memcpy(out.rgba.data() + static_cast<std::size_t>(y) * row,
                static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch, row);
  }
  SDL_UnlockSurface(rgba);
  if (out.rgba.empty()) out.error = "the picture has no pixels";
}

SvgPixels RasteriseOrThrow(std::string_view document, int width, int height, SvgPixels::Fit fit) {
  SvgPixels out;
  SurfacePtr surface(nullptr, &SDL_FreeSurface);
  if (fit == SvgPixels::Fit::Stretch) {
    // The document made to be exactly that size, then rasterised at its own size.
    const std::optional<std::string> sized = SvgAtSize(document, width, height);
    if (!sized) {
      out.cannotStretch = true;
      out.error = "its root element cannot be resized";
      return out;
    }
    surface.reset(Load(*sized, 0, 0));
    if (!surface) out.cannotStretch = true;
  } else {
    surface.reset(Load(document, width, height));
  }
  if (!surface) {
    out.error = IMG_GetError();
    return out;
  }
  TakePixels(surface.get(), out);
  return out;
}

}  // namespace

SvgPixels SvgPixels::Rasterise(std::string_view document, int width, int height, Fit fit) {
  try {
    return RasteriseOrThrow(document, width, height, fit);
  } catch (const std::bad_alloc&) {
    SvgPixels failed;
    failed.error = "out of memory";
    return failed;
  }
}
