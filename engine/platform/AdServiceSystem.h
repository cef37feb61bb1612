#pragma once

#include "core/EngineSystem.h"

class Runtime;

// Hands the ad service's answers out once a frame, after the frame's updates and sequences, in
// real time (an advert runs on while the game is paused). Whoever uses adverts in a scene adds it
// with runtime.GetOrAddSystem<AdServiceSystem>().
class AdServiceSystem : public EngineSystem {
 public:
  explicit AdServiceSystem(Runtime& runtime)
      : EngineSystem(SystemPlace::Adverts), runtime_(runtime) {}
  void AfterUpdate(float deltaTime) override;

 private:
  Runtime& runtime_;
};
