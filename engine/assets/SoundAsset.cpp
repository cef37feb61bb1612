#include "assets/SoundAsset.h"

#include <SDL_mixer.h>

#include "audio/AudioDevice.h"

SoundAsset::~SoundAsset() {
  // Samples of a device that has closed went with it.
  if (chunk != nullptr && AudioDevice::IsOpen()) Mix_FreeChunk(chunk);
}
