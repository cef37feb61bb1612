/*
 * Keeps borrowed pointers to the registered effects and steps each one per update; adding an
 * effect twice keeps one entry, and the returned weak pointer expires with the system.
 */
#include "render/ParticleSystem.h"

#include <algorithm>

#include "render/ParticleEffect.h"

void ParticleSystem::AfterUpdate(float deltaTime) {
  // Simulating touches only the effect's own particles, never the list.
  for (ParticleEffect* effect : effects_) effect->Simulate(deltaTime);
}

std::weak_ptr<void> ParticleSystem::Add(ParticleEffect& effect) {
  if (std::find(effects_.begin(), effects_.end(), &effect) == effects_.end()) {
    effects_.push_back(&effect);
  }
  return token_;
}

void ParticleSystem::Remove(ParticleEffect& effect) {
  std::erase(effects_, &effect);
}
