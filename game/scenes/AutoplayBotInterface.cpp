// The bot's hands on the level's interface: buttons pressed as a finger would (through the
// buttons themselves, so hidden or unusable ones do nothing) and the joystick held as a gamepad
// holds it. A scene without the interface's widgets is played through the components directly.
#include <string>

#include "core/Runtime.h"
#include "core/SceneObject.h"
#include "level/InLevelController.h"
#include "platform/Input.h"
#include "player/SpyPlayer.h"
#include "scenes/AutoplayBot.h"
#include "scenes/KeyboardPlayInput.h"
#include "structures/BuildingHealth.h"
#include "ui/InGameUIManager.h"
#include "ui/LevelInterfaceButtons.h"

namespace {
// Frames the bot waits for the bomb panel to open or close before it presses again.
constexpr int kPanelFrames = 40;
}  // namespace

void AutoplayBot::BeginChoosingOnTheWay(int bomb, BuildingHealth& building) {
  chosenBomb_ = bomb;
  plantingOn_ = building.HandleAs<BuildingHealth>();
  panelStep_ = 0;
  panelFrames_ = 0;
  afterChoosing_ = State::Walking;
  state_ = State::Choosing;
}

bool AutoplayBot::PressInterface(const char* button) {
  return LevelInterfaceButtons::Press(GetRuntime(), button);
}

void AutoplayBot::Steer(Vec2 direction) {
  InGameUIManager* ui = interface_.Get();
  if (ui != nullptr && ui->joystick.Alive()) {
    // The on-screen joystick reads the stick this frame and moves the spy.
    Input::Get().gamepadStick = direction;
  } else if (SpyPlayer* spy = spy_.Get()) {
    spy->OnJoystickMove(direction);
  }
}

bool AutoplayBot::ChooseThroughPanel() {
  Runtime& rt = GetRuntime();
  InGameUIManager* ui = interface_.Get();
  InLevelController* controller = controller_.Get();
  if (controller == nullptr) return false;
  if (ui == nullptr || LevelInterfaceButtons::Find(rt, "bombs") == nullptr) {
    KeyboardPlayInput::Choose(*controller, chosenBomb_);
    return true;
  }
  ++panelFrames_;
  switch (panelStep_) {
    case 0:  // open the panel
      if (ui->IsBombChoosingPanelOpened() || PressInterface("bombs")) {
        panelStep_ = 1;
        panelFrames_ = 0;
      }
      return false;
    case 1:  // the slot, once the panel is open
      if (!ui->IsBombChoosingPanelOpened()) {
        if (panelFrames_ > kPanelFrames) panelStep_ = 0;
        return false;
      }
      (void)PressInterface(("item" + std::to_string(chosenBomb_)).c_str());
      (void)PressInterface("done");
      panelStep_ = 2;
      panelFrames_ = 0;
      return false;
    default: {  // closed again (the panel ignores a second press for a moment) and its mask gone
      SceneObject* mask = ui->bombsChoosingPanelMask.Get();
      const bool masked = mask != nullptr && mask->ActiveInHierarchy();
      if (!ui->IsBombChoosingPanelOpened() && !masked) {
        return controller->bombIndex == chosenBomb_ || panelFrames_ > 3 * kPanelFrames;
      }
      if (ui->IsBombChoosingPanelOpened() && panelFrames_ % 10 == 0) (void)PressInterface("done");
      return false;
    }
  }
}

void AutoplayBot::GoOnAfterTheEnd() {
  if (!PressInterface("next")) (void)PressInterface("retry");
}

void AutoplayBot::PauseWhenAsked() {
  if (!pauseAfter || pausedOnce_ || InLevelController::isInTransition) return;
  const double now = GetRuntime().GameTimeExact();
  if (playSince_ < 0.0) playSince_ = now;
  if (now - playSince_ >= *pauseAfter) pausedOnce_ = PressInterface("pause");
}
