#pragma once

#include "core/Component.h"
#include "core/Event.h"
#include "core/Ref.h"

// A watcher: raises the alert level when the spy is in its area, in plain view and close.
class RayTest : public Component {
 public:
  static inline Event<int> OnAlertLevelChanged;
  static inline bool isFound = false;

  Ref<SceneObject> spyPlayer;
  bool isPlayerInTrigger = false;

  void Awake() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  void OnTriggerExit2D(Collider2D& other) override;

  void TestRay();
  void FoundCoolDown();
};
