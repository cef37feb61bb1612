#pragma once

#include "core/Component.h"
#include "core/Ref.h"

class BuildingHealth;
class SceneObject;

// Shows a building's ruin once it has fallen: the rules darken the building's picture, and the
// ruin (broken walls, rubble, smoke, in the kind's colours) is laid over it so that a fallen
// building reads as one, not as a dark slab.
class BuildingRuin final : public Component {
 public:
  Ref<SceneObject> ruin;  // hidden until the fall

  void Awake() override;
  void LateUpdate() override;

 private:
  Ref<BuildingHealth> health_;
};
