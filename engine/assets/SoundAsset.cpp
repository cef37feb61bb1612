#include "assets/SoundAsset.h"

#include <SDL_mixer.h>

SoundAsset::~SoundAsset() {
  // Samples of a device that has closed went with it.
  if (chunk != nullptr && Mix_QuerySpec(nullptr, nullptr, nullptr) != 0) Mix_FreeChunk(chunk);
}
