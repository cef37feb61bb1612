#pragma once

#include <memory>
#include <vector>

#include "core/EngineSystem.h"

class Runtime;
class SoundPlayer;

// Moves every sound player's playback on by the frame's real time, in the after-update stage.
// Players join when created (or first played) and leave when destroyed.
class AudioSystem final : public EngineSystem {
 public:
  explicit AudioSystem(Runtime& runtime) : EngineSystem(SystemPlace::Audio), runtime_(runtime) {}
  void AfterUpdate(float deltaTime) override;

  std::weak_ptr<void> Add(SoundPlayer& player);
  void Remove(SoundPlayer& player);
  [[nodiscard]] std::size_t PlayerCount() const { return players_.size(); }

 private:
  Runtime& runtime_;
  std::shared_ptr<int> token_ = std::make_shared<int>(0);
  std::vector<SoundPlayer*> players_;
};
