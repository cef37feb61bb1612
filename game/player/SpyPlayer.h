#pragma once

#include "core/Component.h"
#include "core/Event.h"
#include "core/Math.h"
#include "core/Ref.h"

class Animator;
class TouchController;
class InLevelController;
class Collider2D;

// The player's spy: walks where the joystick points, finds the nearest building in reach,
// switches the plant button, and buys and plants the chosen bomb or uses the chosen tool.
class SpyPlayer : public Component {
 public:
  static inline Event<bool> OnEnablePlantButton;

  Vec2 lastPos{};
  float movingSpeed = 0.f;
  Ref<Animator> spyAnimator;
  Ref<TouchController> touchController;
  bool isEndedClickOnUI = false;
  Ref<InLevelController> inLevelController;
  float maxDistanceToPlaceBomb = 1.f;
  bool currentPlantButtonStatus = false;

  [[nodiscard]] float MovingSpeed() const { return movingSpeed; }
  [[nodiscard]] static Collider2D* nearbyStructure() { return nearbyStructureRef.Get(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void OnJoystickMove(Vec2 dir);
  void TogglePlantButton(bool enabled);

 private:
  void OnPlantBomb();
  static inline Ref<Collider2D> nearbyStructureRef;
};
