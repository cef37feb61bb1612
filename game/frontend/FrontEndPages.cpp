/*
 * Turns a page name into the menu calls that a player's presses would make, and leaves a temporary
 * object to carry them out. ShowFrontEndPage checks the name and builds the steps; PageOpener
 * finds the main menu on the canvas and runs them in order. The loading page needs no presses and
 * is reached by loading its scene.
 */
#include "frontend/FrontEndPages.h"

#include <algorithm>

#include "core/Runtime.h"
#include "frontend/MainInterfaceController.h"
#include "level/LoadLevelManager.h"

namespace {

// Presses the way to its page once the menu is up, one step every half second (each page's
// animation takes less), then goes.
class PageOpener final : public Component {
 public:
  std::vector<std::function<void(MainInterfaceController&)>> steps;

  void Update() override {
    SceneObject* canvas = GetRuntime().Find("Canvas");
    auto* menu = canvas != nullptr ? canvas->Get<MainInterfaceController>() : nullptr;
    // Time counts only while the menu exists, so a slow scene load uses up none of the first half
    // second.
    if (menu == nullptr) return;
    waited_ += GetRuntime().GetTime().deltaTime;
    if (waited_ < 0.5f) return;
    waited_ = 0.f;
    // With three steps, as for "bomb-info", the presses come at about 0.5, 1.0 and 1.5 seconds and
    // the opener goes at about 2.0. "menu" has no steps, so its opener goes after the first wait.
    if (next_ < steps.size()) {
      steps[next_++](*menu);
    } else {
      GetRuntime().Destroy(Object());
    }
  }

 private:
  std::size_t next_ = 0;
  float waited_ = 0.f;
};

using Menu = MainInterfaceController;

}  // namespace

const std::vector<std::string>& FrontEndPageNames() {
  static const std::vector<std::string> names{
      "menu",      "hearts",        "shop",     "illustrations", "bombs", "bomb-info",
      "buildings", "building-info", "settings", "information",   "reset", "loading"};
  return names;
}

bool ShowFrontEndPage(Runtime& runtime, const std::string& page) {
  const auto& names = FrontEndPageNames();
  if (std::find(names.begin(), names.end(), page) == names.end()) return false;
  if (page == "loading") {
    // Set before the scene is asked for, because LoadScene reads the target when it starts.
    LoadLevelManager::SetTargetLevel(3);
    runtime.LoadScene("LoadingScene");
    return true;
  }
  std::vector<std::function<void(Menu&)>> steps;
  if (page == "hearts") steps = {[](Menu& m) { m.HeartInfo(); }};
  if (page == "shop") steps = {[](Menu& m) { m.BuyButton(); }};
  if (page == "information") steps = {[](Menu& m) { m.InformationButton(); }};
  if (page == "settings") steps = {[](Menu& m) { m.Settings(); }};
  if (page == "reset") steps = {[](Menu& m) { m.Settings(); }, [](Menu& m) { m.ResetButton(); }};
  if (page.starts_with("illustrations") || page.starts_with("bomb") ||
      page.starts_with("building")) {
    steps.push_back([](Menu& m) { m.IllustrationButton(); });
  }
  // The prefix matches both "bombs" and "bomb-info": the detail page is reached through its list,
  // so the order of these pushes is the order of the presses.
  if (page.starts_with("bomb")) steps.push_back([](Menu& m) { m.BombIllustration(); });
  if (page.starts_with("building")) steps.push_back([](Menu& m) { m.BuildingIllustration(); });
  if (page == "bomb-info") steps.push_back([](Menu& m) { m.BombIllustrationAnimation(3); });
  if (page == "building-info") {
    steps.push_back([](Menu& m) { m.BuildingIllustrationAnimation(6); });
  }
  SceneObject& opener = runtime.CreateObject("PageOpener");
  // The menu scene may still be loading, and the opener has to survive that change of scene to
  // press anything.
  runtime.DontDestroyOnLoad(opener);
  opener.Add<PageOpener>().steps = std::move(steps);
  return true;
}
