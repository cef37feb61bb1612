#include "scenes/KeyboardPlayInput.h"

#include "core/Runtime.h"
#include "core/SceneObject.h"
#include "level/InLevelController.h"
#include "platform/Input.h"
#include "player/SpyPlayer.h"
#include "scenes/PlayerControls.h"
#include "ui/InGameUIManager.h"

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
  // The joystick reports every frame, also when it rests (the spy's speed falls to 0 then).
  if (SpyPlayer* spy = spy_.Get()) spy->OnJoystickMove(input.MoveDirection());
  InLevelController* controller = controller_.Get();
  if (controller != nullptr && input.Pressed(Key::CycleChoice)) {
    choice_ = (choice_ + 1) % kChoiceCount;
    Choose(*controller, choice_);
  }
  if (input.Pressed(Key::Plant) && plantUsable_) {
    if (InGameUIManager* ui = interface_.Get()) ui->PlaceBomb();
  }
}
