/*
 * Turns a short button name into a live widget and presses it as a finger would. PathOf maps the
 * name to a path below the canvas, Find looks the button up afresh on each call, and Usable adds a
 * hit test before Press clicks. An unknown name gives an empty path, for which Find returns null
 * and Press false.
 */
#include "ui/LevelInterfaceButtons.h"

#include <string>

#include "core/Runtime.h"
#include "core/SceneObject.h"
#include "ui/Button.h"
#include "ui/UIRect.h"
#include "ui/UISystem.h"

namespace {

std::string PathOf(Runtime& rt, std::string_view name) {
  if (name == "plant" || name == "information" || name == "bombs") {
    SceneObject* left = rt.Find("Canvas/DeployingBombs/ButtonsLeft");
    // The right group is the fallback, taken when the left one is missing or hidden, be it through
    // a parent.
    const std::string group =
        left != nullptr && left->ActiveInHierarchy() ? "ButtonsLeft/" : "ButtonsRight/";
    const char* button = name == "plant"         ? "PlantButton"
                         : name == "information" ? "InformationButton"
                                                 : "BombsButton";
    return "DeployingBombs/" + group + button;
  }
  if (name == "pause") return "DeployingBombs/PauseButton";
  if (name == "tuto-next") return "Tutorial/TutoNextButton";
  if (name == "tuto-close") return "Tutorial/TutoCloseButton";
  if (name == "continue") return "StartPanel/ContinueStartAnimationButton";
  // The suffix is copied unchecked: "item3" gives "BombsChoosingPanel/Item3".
  if (name.starts_with("item")) return "BombsChoosingPanel/Item" + std::string(name.substr(4));
  if (name == "done") return "BombsChoosingPanel/Done";
  if (name == "resume") return "PausePanel/Card/Resume";
  if (name == "pause-restart") return "PausePanel/Card/Restart";
  if (name == "pause-menu") return "PausePanel/Card/Menu";
  if (name == "next") return "GameWinPanel/WinSafeArea/Next";
  if (name == "win-menu") return "GameWinPanel/WinSafeArea/Menu";
  if (name == "retry") return "LosePanel/LoseSubPanel/Row/Restart";
  if (name == "lose-menu") return "LosePanel/LoseSubPanel/Row/Menu";
  return {};
}

}  // namespace

Button* LevelInterfaceButtons::Find(Runtime& rt, std::string_view name) {
  SceneObject* canvas = rt.Find("Canvas");
  const std::string path = PathOf(rt, name);
  if (canvas == nullptr || path.empty()) return nullptr;
  SceneObject* o = canvas->Find(path);
  return o != nullptr ? o->Get<Button>() : nullptr;
}

bool LevelInterfaceButtons::Usable(Runtime& rt, std::string_view name) {
  Button* b = Find(rt, name);
  if (b == nullptr || !b->IsInteractable()) return false;
  // A finger on the button's middle must reach it: not covered by a panel or a mask.
  UIRect* rect = b->Object().Get<UIRect>();
  if (rect == nullptr) return false;
  UISystem& ui = UISystem::Of(rt);
  ui.Layout();
  const auto corners = rect->WorldCorners();
  // Corners 0 and 2 are opposite, so half their sum is the middle: (100, 40) and (300, 120) give
  // (200, 80).
  return ui.WidgetAt(UISystem::ToDevice((corners[0] + corners[2]) * 0.5f)) == b;
}

bool LevelInterfaceButtons::Press(Runtime& rt, std::string_view name) {
  // Usable has just found the button, so the second Find needs no null check.
  return Usable(rt, name) && Find(rt, name)->Click();
}
