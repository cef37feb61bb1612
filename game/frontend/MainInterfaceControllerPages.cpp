// Which page of the menu is on top, for the back key and for the keyboard and gamepad focus.
#include "frontend/MainInterfaceController.h"
#include "ui/FocusNavigator.h"
#include "ui/UIRect.h"

namespace {
// An unset or expired reference counts as not shown.
bool Shown(const Ref<SceneObject>& object) {
  const SceneObject* o = object.Get();
  return o != nullptr && o->ActiveSelf();
}
}  // namespace

// The tests run from the topmost layer down, in the same order as FocusPage. A new page must take
// the same place in both, or the back key would close one page while the focus sits on another. A
// true result means that the press was used up, even when BackFromRatingWindow ignored it.
bool MainInterfaceController::BackOutOfPage() {
  if (Shown(WarnPanel)) {
    ResetNo();
  } else if (Shown(NoticeToRatePanel)) {
    BackFromRatingWindow();  // does nothing until the notice has fully arrived
  } else if (Shown(bombInfoPanel)) {
    CloseBombIllustration();
  } else if (Shown(buildingInfoPanel)) {
    CloseBuildingIllustration();
  } else if (illustrationOpen_ && illustrationSection_ == 1) {
    // The section number decides here, not Shown: both section pages are active the whole time the
    // illustrations are open, even while parked off screen.
    BackFromBombIllustration();
  } else if (illustrationOpen_ && illustrationSection_ == 2) {
    BackFromBuildingIllustration();
  } else if (illustrationOpen_) {
    BackFromIllustration();
  } else if (shopOpen_) {
    BackFromBuying();
  } else if (informationOpen_) {
    BackFromInfoButton();
  } else if (isSettingsPanelOpened) {
    // Settings toggles the panel, so calling it while the flag is set closes it.
    Settings();
  } else if (Shown(heartInfo) || Shown(coinInfo)) {
    hAcClosing();
  } else {
    return false;
  }
  return true;
}

// May return null when the reference of the chosen page is unset; FollowFocusPage then leaves no
// scope enabled.
SceneObject* MainInterfaceController::FocusPage() const {
  if (Shown(WarnPanel)) return WarnPanel.Get();
  if (Shown(NoticeToRatePanel)) return NoticeToRatePanel.Get();
  if (Shown(bombInfoPanel)) return bombInfoPanel.Get();
  if (Shown(buildingInfoPanel)) return buildingInfoPanel.Get();
  if (illustrationOpen_ && illustrationSection_ == 1) return bombIllustration.Get();
  if (illustrationOpen_ && illustrationSection_ == 2) return buildingIllustration.Get();
  if (illustrationOpen_) return IllustrationPanel.Get();
  if (shopOpen_) return BuyPanel.Get();
  if (informationOpen_) return informationPanel.Get() ? &informationPanel->Object() : nullptr;
  if (isSettingsPanelOpened) return settingsPanel.Get();
  if (Shown(heartInfo)) return heartInfo.Get();
  if (Shown(coinInfo)) return coinInfo.Get();
  return MainMenuPanel.Get() ? &MainMenuPanel->Object() : nullptr;
}

void MainInterfaceController::FollowFocusPage() {
  SceneObject* top = FocusPage();
  // Must hold every page FocusPage can return. A page left out would keep its scope in whatever
  // state it had.
  SceneObject* pages[] = {
      MainMenuPanel.Get() ? &MainMenuPanel->Object() : nullptr,
      heartInfo.Get(),
      coinInfo.Get(),
      BuyPanel.Get(),
      IllustrationPanel.Get(),
      bombIllustration.Get(),
      buildingIllustration.Get(),
      bombInfoPanel.Get(),
      buildingInfoPanel.Get(),
      informationPanel.Get() ? &informationPanel->Object() : nullptr,
      settingsPanel.Get(),
      NoticeToRatePanel.Get(),
      WarnPanel.Get(),
  };
  for (SceneObject* page : pages) {
    if (page == nullptr) continue;
    if (auto* scope = page->Get<FocusScope>()) {
      // The scope is touched only when its state differs, so repeated calls with the same page on
      // top change nothing.
      if (scope->Enabled() != (page == top)) scope->SetEnabled(page == top);
    }
  }
}
