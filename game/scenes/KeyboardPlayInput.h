#pragma once

#include "common/BombIndex.h"
#include "core/Component.h"
#include "core/Ref.h"

class SpyPlayer;
class InLevelController;
class InGameUIManager;

// Plays a level from the keyboard or a gamepad, through the same controls a phone has: the
// movement keys or the stick are the joystick, the choice key steps through the bomb panel's
// buttons (the seven bombs, then the three potions) and the plant key presses the plant button
// while it is usable.
class KeyboardPlayInput : public Component {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // The panel's buttons in the order the choice key visits them.
  static constexpr int kChoiceCount = BombIndex::kChoiceCount;
  // Presses the button of choice `choice` (0-6 bombs, 7-9 potions) on `controller`, then the
  // panel button that closes the panel, which tells the spy whether a potion is chosen.
  static void Choose(InLevelController& controller, int choice);

  [[nodiscard]] int CurrentChoice() const { return choice_; }
  [[nodiscard]] bool PlantButtonUsable() const { return plantUsable_; }

 private:
  void OnEnablePlantButton(bool usable);
  void FindScene();

  Ref<SpyPlayer> spy_;
  Ref<InLevelController> controller_;
  Ref<InGameUIManager> interface_;
  int choice_ = 0;
  bool plantUsable_ = false;
};
