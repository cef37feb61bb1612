#include "render/PreparedCopies.h"

#include <SDL.h>

#include <functional>
#include <vector>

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
  copy.texture = prepared;
  copy.bytes = bytes;
  bytes_ += bytes;
  return prepared;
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
    const std::uint64_t kept = entry.second.texture != nullptr ? kFramesKept : 1;
    if (entry.second.lastUse + kept >= now) return false;
    if (entry.second.texture != nullptr) {
      SDL_DestroyTexture(entry.second.texture);
      bytes_ -= entry.second.bytes;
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
