/*
 * Awake keeps a handle to the health on the same object; LateUpdate switches the ruin on once
 * isDead is set and never hides it again.
 */
#include "scenes/BuildingRuin.h"

#include "core/SceneObject.h"
#include "structures/BuildingHealth.h"

void BuildingRuin::Awake() {
  if (auto* health = Object().Get<BuildingHealth>()) {
    health_ = health->HandleAs<BuildingHealth>();
  }
}

void BuildingRuin::LateUpdate() {
  const BuildingHealth* health = health_.Get();
  SceneObject* picture = ruin.Get();
  if (health == nullptr || picture == nullptr || picture->ActiveSelf() || !health->isDead) return;
  picture->SetActive(true);
}
