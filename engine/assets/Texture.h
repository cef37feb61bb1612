#pragma once

#include <cstdint>
#include <memory>

// A picture living on whatever draws it. Shared by the asset cache and whoever draws it.
class Texture {
 public:
  virtual ~Texture() = default;
  [[nodiscard]] virtual int Width() const = 0;
  [[nodiscard]] virtual int Height() const = 0;
};

// What the asset cache needs of a drawing device: a way to turn decoded pixels into textures.
// The render device is one; the cache knows nothing else of drawing.
class TextureFactory {
 public:
  virtual ~TextureFactory() = default;
  // A texture from RGBA8 pixels (row-major, `width` * 4 bytes per row).
  virtual std::unique_ptr<Texture> CreateTexture(int width, int height,
                                                 const std::uint8_t* rgba) = 0;
};
