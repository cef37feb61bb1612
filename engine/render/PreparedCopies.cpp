#include "render/PreparedCopies.h"

#include <SDL.h>

#include <functional>
#include <vector>

#include "render/PixelRows.h"

std::size_t PreparedCopies::KeyHash::operator()(const Key& k) const {
  std::size_t h = std::hash<const void*>()(k.source);
  for (const std::uint32_t v :
       {static_cast<std::uint32_t>(k.x), static_cast<std::uint32_t>(k.y),
        static_cast<std::uint32_t>(k.w), static_cast<std::uint32_t>(k.h),
        static_cast<std::uint32_t>(k.width), static_cast<std::uint32_t>(k.height), k.tint}) {
    h ^= static_cast<std::size_t>(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  }
  return h;
}

namespace {

// A streaming copy made straight from the pixels `key.source` lends (a streaming ARGB texture),
// stretched and tinted by our own rows as SDL would draw them: one pass over the copy's pixels.
// Made through the renderer instead, a copy is drawn into a render texture, read back into a
// buffer and sent into the streaming texture, three passes over as many fresh pixels (a
// full-screen one took 13 to 16 ms). nullptr when the source lends nothing.
SDL_Texture* MadeByOurRows(SDL_Renderer* renderer, const PreparedCopies::Key& key) {
  Uint32 format = 0;
  int access = 0, width = 0, height = 0;
  if (SDL_QueryTexture(key.source, &format, &access, &width, &height) != 0 ||
      access != SDL_TEXTUREACCESS_STREAMING || format != SDL_PIXELFORMAT_ARGB8888 || key.x < 0 ||
      key.y < 0 || key.w <= 0 || key.h <= 0 || key.x + key.w > width || key.y + key.h > height) {
    return nullptr;
  }
  SDL_Texture* copy = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_STREAMING, key.width, key.height);
  if (copy == nullptr) return nullptr;
  const SDL_Rect from{key.x, key.y, key.w, key.h};
  void* texels = nullptr;
  void* pixels = nullptr;
  int texelPitch = 0, pixelPitch = 0;
  if (SDL_LockTexture(key.source, &from, &texels, &texelPitch) != 0) {
    SDL_DestroyTexture(copy);
    return nullptr;
  }
  if (SDL_LockTexture(copy, nullptr, &pixels, &pixelPitch) != 0) {
    SDL_UnlockTexture(key.source);
    SDL_DestroyTexture(copy);
    return nullptr;
  }
  const pixel_rows::Stretch stretch{key.w, key.h, key.width, key.height,
                                    0,     0,     key.width, key.height};
  const pixel_rows::Tint tint{
      static_cast<std::uint8_t>(key.tint >> 24), static_cast<std::uint8_t>(key.tint >> 16),
      static_cast<std::uint8_t>(key.tint >> 8), static_cast<std::uint8_t>(key.tint)};
  pixel_rows::StretchCopy(static_cast<const std::uint8_t*>(texels), texelPitch,
                          static_cast<std::uint8_t*>(pixels), pixelPitch, stretch, tint);
  SDL_UnlockTexture(copy);
  SDL_UnlockTexture(key.source);
  return copy;
}

}  // namespace

SDL_Texture* PreparedCopies::Get(SDL_Renderer* renderer, const Key& key, std::uint32_t format,
                                 bool lend, bool& made) {
  made = false;
  if (key.width <= 0 || key.height <= 0) return nullptr;
  auto [at, added] = copies_.try_emplace(key);
  Copy& copy = at->second;
  const std::uint64_t previousUse = copy.lastUse;
  copy.lastUse = frame_;
  if (copy.texture != nullptr) return copy.texture;
  // Made on the second frame running that draws it: a picture drawn once is drawn as it is.
  if (added || previousUse + 1 < frame_) return nullptr;
  const std::size_t bytes =
      static_cast<std::size_t>(key.width) * static_cast<std::size_t>(key.height) * 4u;
  if (bytes_ + bytes > kBudgetBytes) return nullptr;
  const auto keep = [&](SDL_Texture* texture) {
    copy.texture = texture;
    copy.made = frame_;
    copy.bytes = bytes;
    bytes_ += bytes;
    ++made_;
    return texture;
  };

  if (lend) {
    if (SDL_Texture* ours = MadeByOurRows(renderer, key)) return keep(ours);
  }
  SDL_Texture* prepared =
      SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, key.width, key.height);
  if (prepared == nullptr) return nullptr;
  SDL_Texture* target = SDL_GetRenderTarget(renderer);
  // Texels modulated and copied as they are (alpha included), the nearest one for each pixel,
  // as SDL picks and modulates them when it draws the picture onto the screen.
  SDL_SetTextureBlendMode(key.source, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(key.source, static_cast<Uint8>(key.tint >> 24),
                         static_cast<Uint8>(key.tint >> 16), static_cast<Uint8>(key.tint >> 8));
  SDL_SetTextureAlphaMod(key.source, static_cast<Uint8>(key.tint));
  SDL_SetTextureScaleMode(key.source, SDL_ScaleModeNearest);
  made = true;
  const SDL_Rect from{key.x, key.y, key.w, key.h};
  if (SDL_SetRenderTarget(renderer, prepared) != 0 ||
      SDL_RenderCopy(renderer, key.source, &from, nullptr) != 0) {
    SDL_SetRenderTarget(renderer, target);
    SDL_DestroyTexture(prepared);
    return nullptr;
  }
  if (lend) {
    // Its pixels moved into a streaming texture, which lends them to whoever mixes them.
    std::vector<std::uint8_t> pixels(bytes);
    SDL_Texture* streaming = nullptr;
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             key.width * 4) == 0) {
      streaming = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    key.width, key.height);
    }
    if (streaming != nullptr) {
      SDL_UpdateTexture(streaming, nullptr, pixels.data(), key.width * 4);
      SDL_DestroyTexture(prepared);
      prepared = streaming;
    }
  }
  SDL_SetRenderTarget(renderer, target);
  return keep(prepared);
}

void PreparedCopies::Forget(SDL_Texture* source) {
  std::erase_if(copies_, [&](const auto& entry) {
    if (entry.first.source != source) return false;
    if (entry.second.texture != nullptr) {
      SDL_DestroyTexture(entry.second.texture);
      bytes_ -= entry.second.bytes;
    }
    return true;
  });
}

void PreparedCopies::EndFrame() {
  const std::uint64_t now = frame_++;
  std::erase_if(copies_, [&](const auto& entry) {
    // A picture drawn once is forgotten at once: moving and changing pictures make new ones often.
    const Copy& copy = entry.second;
    const std::uint64_t kept = copy.texture == nullptr    ? 1
                               : copy.lastUse > copy.made ? kFramesKept
                                                          : kFramesOnTrial;
    if (copy.lastUse + kept >= now) return false;
    if (copy.texture != nullptr) {
      SDL_DestroyTexture(copy.texture);
      bytes_ -= copy.bytes;
    }
    return true;
  });
}

void PreparedCopies::Clear() {
  for (auto& [key, copy] : copies_) {
    if (copy.texture != nullptr) SDL_DestroyTexture(copy.texture);
  }
  copies_.clear();
  bytes_ = 0;
}
