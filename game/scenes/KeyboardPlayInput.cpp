#include "scenes/KeyboardPlayInput.h"

#include "core/Runtime.h"
#include "core/SceneObject.h"
#include "level/InLevelController.h"
#include "platform/Input.h"
#include "player/SpyPlayer.h"
#include "scenes/PlayerControls.h"
#include "ui/FocusNavigator.h"
#include "ui/InGameUIManager.h"
#include "ui/LevelInterfaceButtons.h"

void KeyboardPlayInput::Choose(InLevelController& controller, int choice) {
  switch (choice) {
    case 0:
      controller.Bomb0Clicked();
      break;
    case 1:
      controller.Bomb1Clicked();
      break;
    case 2:
      controller.Bomb2Clicked();
      break;
    case 3:
      controller.Bomb3Clicked();
      break;
    case 4:
      controller.Bomb4Clicked();
      break;
    case 5:
      controller.Bomb5Clicked();
      break;
    case 6:
      controller.Bomb6Clicked();
      break;
    case 7:
      controller.Tool0Clicked();
      break;
    case 8:
      controller.Tool1Clicked();
      break;
    default:
      controller.Tool2Clicked();
      break;
  }
  controller.BombsChoosing();
}

void KeyboardPlayInput::Awake() {
  FindScene();
}

void KeyboardPlayInput::FindScene() {
  FindPlayerControls(GetRuntime(), spy_, controller_, interface_);
}

void KeyboardPlayInput::OnEnable() {
  SpyPlayer::OnEnablePlantButton.Subscribe(this, &KeyboardPlayInput::OnEnablePlantButton);
}

void KeyboardPlayInput::OnDisable() {
  SpyPlayer::OnEnablePlantButton.Unsubscribe(this, &KeyboardPlayInput::OnEnablePlantButton);
}

void KeyboardPlayInput::OnEnablePlantButton(bool usable) {
  plantUsable_ = usable;
}

void KeyboardPlayInput::Update() {
  FindScene();
  const Input& input = Input::Get();
  InGameUIManager* ui = interface_.Get();
  // The interface's on-screen joystick reads the movement keys and the stick itself; without
  // one, the keys are the joystick.
  if (ui == nullptr || !ui->joystick.Alive()) {
    if (SpyPlayer* spy = spy_.Get()) spy->OnJoystickMove(input.MoveDirection());
  }
  Runtime& rt = GetRuntime();
  // While a panel has the keyboard (the bomb panel, pause, the end panels) its focus takes
  // Tab and Enter; the shortcuts below are for play.
  if (input.Pressed(Key::Back)) {
    // Escape (the back key) closes the bomb panel, resumes a paused game, or pauses.
    if (ui != nullptr && ui->IsBombChoosingPanelOpened()) {
      (void)LevelInterfaceButtons::Press(rt, "done");
    } else if (!LevelInterfaceButtons::Press(rt, "resume")) {
      (void)LevelInterfaceButtons::Press(rt, "pause");
    }
  }
  if (FocusScope::Active() != nullptr) return;
  InLevelController* controller = controller_.Get();
  if (controller != nullptr && input.Pressed(Key::CycleChoice)) {
    // The bomb panel's button; on the panel the keys move between its items.
    if (LevelInterfaceButtons::Find(rt, "bombs") != nullptr) {
      (void)LevelInterfaceButtons::Press(rt, "bombs");
    } else {
      choice_ = (choice_ + 1) % kChoiceCount;
      Choose(*controller, choice_);
    }
  }
  if (input.Pressed(Key::Plant) && plantUsable_) {
    // The plant button of the interface; a bare interface without widgets is told directly.
    if (LevelInterfaceButtons::Find(rt, "plant") != nullptr) {
      (void)LevelInterfaceButtons::Press(rt, "plant");
    } else if (ui != nullptr) {
      ui->PlaceBomb();
    }
  }
}
