#pragma once

#include <memory>
#include <vector>

#include "core/EngineSystem.h"

class ParticleEffect;

// Moves every enabled particle effect on by the frame's game time, in the after-update stage (after
// the tweens, before LateUpdate and rendering). Effects join while enabled.
class ParticleSystem final : public EngineSystem {
 public:
  ParticleSystem() : EngineSystem(SystemPlace::Particles) {}
  void AfterUpdate(float deltaTime) override;

  std::weak_ptr<void> Add(ParticleEffect& effect);
  void Remove(ParticleEffect& effect);
  [[nodiscard]] std::size_t EffectCount() const { return effects_.size(); }

 private:
  std::shared_ptr<int> token_ = std::make_shared<int>(0);
  std::vector<ParticleEffect*> effects_;
};
