// The illustrated pages of bombs and buildings.
#include "frontend/MainInterfaceController.h"
#include "tween/TransformTweens.h"
#include "ui/UIRect.h"

namespace {
// An unset or expired reference is skipped, so the callers below need no null checks of their own.
void SetShown(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* o = object.Get()) o->SetActive(shown);
}
void MoveX(const Ref<SceneObject>& object, float x, float seconds) {
  if (SceneObject* o = object.Get()) Tweens::LocalMoveX(o->GetTransform(), x, seconds);
}
}  // namespace

// The page flags are set before the animation begins. With illustrationOpen_ true and section 0,
// FocusPage and BackOutOfPage treat the choice page as the one on top while it is still sliding
// in.
void MainInterfaceController::IllustrationButton() {
  doEffect = false;
  illustrationOpen_ = true;
  illustrationSection_ = 0;
  StartSequence(IllustrationAnim());
}

TimedSequence MainInterfaceController::IllustrationAnim() {
  const float w = CanvasWidth();
  const float h = CanvasHeight();
  // Both section pages are switched on and parked one canvas width to the left and right.
  // BombIllustration and BuildingIllustration only move them along x, so without this step there
  // would be nothing visible to slide in.
  if (SceneObject* bombs = bombIllustration.Get()) {
    bombs->SetActive(true);
    bombs->GetTransform().SetLocalPosition({-w, 0.f});
  }
  if (SceneObject* buildings = buildingIllustration.Get()) {
    buildings->SetActive(true);
    buildings->GetTransform().SetLocalPosition({w, 0.f});
  }
  if (SceneObject* page = IllustrationPanel.Get()) {
    page->GetTransform().SetLocalPosition({0.f, -h});
    page->SetActive(true);
    Tweens::LocalMoveY(page->GetTransform(), 0.f, 0.3f);
  }
  // The menu leaves upwards by the height the page rises, so the two travel together like one tall
  // sheet.
  if (UIRect* menu = MainMenuPanel.Get()) Tweens::LocalMoveY(menu->GetTransform(), h, 0.3f);
  // The wait equals the 0.3 s slide. Switching the menu off sooner would make it vanish in
  // mid-movement.
  co_await Wait(0.3f);
  if (UIRect* menu = MainMenuPanel.Get()) menu->Object().SetActive(false);
}

// The section pages can go at once because in section 0 they lie outside the canvas. The choice
// page itself must stay until BackFI has slid it away.
void MainInterfaceController::BackFromIllustration() {
  doEffect = true;
  illustrationOpen_ = false;
  illustrationSection_ = 0;
  StartSequence(BackFI());
  SetShown(bombIllustration, false);
  SetShown(buildingIllustration, false);
}

TimedSequence MainInterfaceController::BackFI() {
  const float h = CanvasHeight();
  // The menu was switched off by IllustrationAnim, so it has to be active again before its slide
  // back is started.
  if (UIRect* menu = MainMenuPanel.Get()) {
    menu->Object().SetActive(true);
    Tweens::LocalMoveY(menu->GetTransform(), 0.f, 0.3f);
  }
  if (SceneObject* page = IllustrationPanel.Get()) {
    Tweens::LocalMoveY(page->GetTransform(), -h, 0.3f);
  }
  co_await Wait(0.3f);
  SetShown(IllustrationPanel, false);
}

// The bomb page waits at -w, so everything moves right: the page goes to 0 and the choice page to
// +w. BackFromBombIllustration reverses both moves.
void MainInterfaceController::BombIllustration() {
  illustrationSection_ = 1;
  MoveX(bombIllustration, 0.f, 0.3f);
  MoveX(IllustrationPanel, CanvasWidth(), 0.3f);
}

void MainInterfaceController::BackFromBombIllustration() {
  illustrationSection_ = 0;
  MoveX(bombIllustration, -CanvasWidth(), 0.3f);
  MoveX(IllustrationPanel, 0.f, 0.3f);
}

// Mirror image of the bombs: this page waits at +w, so both move left and the choice page ends at
// -w.
void MainInterfaceController::BuildingIllustration() {
  illustrationSection_ = 2;
  MoveX(buildingIllustration, 0.f, 0.3f);
  MoveX(IllustrationPanel, -CanvasWidth(), 0.3f);
}

void MainInterfaceController::BackFromBuildingIllustration() {
  illustrationSection_ = 0;
  MoveX(buildingIllustration, CanvasWidth(), 0.3f);
  MoveX(IllustrationPanel, 0.f, 0.3f);
}

void MainInterfaceController::BombIllustrationAnimation(int bombIndex) {
  // An index outside the list is ignored. With seven entries, 0 to 6 open the pop-up and 7 or -1
  // do nothing.
  if (bombIndex < 0 || static_cast<std::size_t>(bombIndex) >= bombIllus.size()) return;
  SetShown(bombIllus[static_cast<std::size_t>(bombIndex)], true);
  if (SceneObject* popup = bombInfoPanel.Get()) {
    // Scale 0 is set before the pop-up is activated, so that it grows from a point and is not seen
    // at full size first.
    popup->GetTransform().SetLocalScale({0.f, 0.f});
    popup->SetActive(true);
    Tweens::Scale(popup->GetTransform(), Vec2{1.f, 1.f}, 0.4f);
  }
}

void MainInterfaceController::CloseBombIllustration() {
  // Which entry was opened is not remembered, so all are hidden. The next opening then shows one
  // entry alone.
  for (const Ref<SceneObject>& entry : bombIllus) SetShown(entry, false);
  if (SceneObject* popup = bombInfoPanel.Get()) {
    Tweens::Scale(popup->GetTransform(), Vec2{0.f, 0.f}, 0.3f);
  }
  StartSequence(CloseBombIllustrationAnimation());
}

TimedSequence MainInterfaceController::CloseBombIllustrationAnimation() {
  // Matches the 0.3 s shrink begun by CloseBombIllustration. The pop-up stays active until then
  // and so remains the page on top for BackOutOfPage and FocusPage.
  co_await Wait(0.3f);
  SetShown(bombInfoPanel, false);
}

void MainInterfaceController::BuildingIllustrationAnimation(int buildingIndex) {
  if (buildingIndex < 0 || static_cast<std::size_t>(buildingIndex) >= buildingIllus.size()) return;
  SetShown(buildingIllus[static_cast<std::size_t>(buildingIndex)], true);
  if (SceneObject* popup = buildingInfoPanel.Get()) {
    popup->GetTransform().SetLocalScale({0.f, 0.f});
    popup->SetActive(true);
    Tweens::Scale(popup->GetTransform(), Vec2{1.f, 1.f}, 0.4f);
  }
}

void MainInterfaceController::CloseBuildingIllustration() {
  for (const Ref<SceneObject>& entry : buildingIllus) SetShown(entry, false);
  if (SceneObject* popup = buildingInfoPanel.Get()) {
    Tweens::Scale(popup->GetTransform(), Vec2{0.f, 0.f}, 0.3f);
  }
  StartSequence(CloseBuildingIllustrationAnimation());
}

TimedSequence MainInterfaceController::CloseBuildingIllustrationAnimation() {
  co_await Wait(0.3f);
  SetShown(buildingInfoPanel, false);
}
