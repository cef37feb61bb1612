#pragma once

#include <string>

struct Mix_Chunk;

// A loaded sound: its length (known with or without a sound device) and, when the device is open,
// its samples.
struct SoundAsset {
  SoundAsset() = default;
  SoundAsset(const SoundAsset&) = delete;
  SoundAsset& operator=(const SoundAsset&) = delete;
  ~SoundAsset();

  std::string name;
  double duration = 0.0;  // seconds; 0 for a missing or broken sound (it ends at once)
  Mix_Chunk* chunk = nullptr;
  bool missing = false;
};
