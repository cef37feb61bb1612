#include "audio/AudioSystem.h"

#include <algorithm>

#include "audio/SoundPlayer.h"
#include "core/Runtime.h"

void AudioSystem::AfterUpdate(float /*deltaTime*/) {
  const double seconds = runtime_.GetTime().unscaledDeltaTime;
  // Advancing never runs game code, so the list cannot change under the walk.
  for (SoundPlayer* player : players_) player->Advance(seconds);
}

std::weak_ptr<void> AudioSystem::Add(SoundPlayer& player) {
  if (std::find(players_.begin(), players_.end(), &player) == players_.end()) {
    players_.push_back(&player);
  }
  return token_;
}

void AudioSystem::Remove(SoundPlayer& player) {
  std::erase(players_, &player);
}
