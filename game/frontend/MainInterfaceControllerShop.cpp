// The potion shop of the main menu.
#include <string>

#include "frontend/MainInterfaceController.h"
#include "level/SaveSystem.h"
#include "tween/TransformTweens.h"
#include "ui/TextLabel.h"
#include "ui/UIRect.h"
#include "ui/UITweens.h"

using SaveLoadSystem::SaveSystem;

namespace {
void SetNumber(const Ref<TextLabel>& label, std::int64_t value) {
  if (TextLabel* l = label.Get()) l->SetText(std::to_string(value));
}
}  // namespace

// The shop comes in from the left while the menu leaves to the right. A save that cannot be read
// is reported, and the page opens with its previous numbers.
void MainInterfaceController::BuyButton() {
  doEffect = false;
  shopOpen_ = true;
  try {
    SetNumber(BuyPanelCoinsText, SaveSystem::LoadCoin());
  } catch (const SaveFileError& e) {
    ReportSaveError(e);
  }
  if (SceneObject* shop = BuyPanel.Get()) {
    shop->SetActive(true);
    Tweens::LocalMoveX(shop->GetTransform(), 0.f, 0.5f);
  }
  if (UIRect* menu = MainMenuPanel.Get()) {
    Tweens::LocalMoveX(menu->GetTransform(), CanvasWidth(), 0.5f);
  }
  SetPotionLabels();
}

void MainInterfaceController::BackFromBuying() {
  doEffect = true;
  shopOpen_ = false;
  StartSequence(BackFB());
}

// The top bar's coin counter is read afresh because purchases update only the shop's own label.
// The shop is switched off once its 0.5 s slide to the left is done.
TimedSequence MainInterfaceController::BackFB() {
  try {
    SetNumber(coins, SaveSystem::LoadCoin());
  } catch (const SaveFileError& e) {
    ReportSaveError(e);
  }
  if (UIRect* menu = MainMenuPanel.Get()) Tweens::LocalMoveX(menu->GetTransform(), 0.f, 0.5f);
  if (SceneObject* shop = BuyPanel.Get()) {
    Tweens::LocalMoveX(shop->GetTransform(), -CanvasWidth(), 0.5f);
  }
  co_await Wait(0.5f);
  if (SceneObject* shop = BuyPanel.Get()) shop->SetActive(false);
}

void MainInterfaceController::BuyHealingPotion() {
  BuyPotion(kHealingPrice, 0);
}

void MainInterfaceController::BuyTimePotion() {
  BuyPotion(kTimePrice, 1);
}

void MainInterfaceController::BuyEarthquakePotion() {
  BuyPotion(kEarthquakePrice, 2);
}

void MainInterfaceController::BuyPotion(std::int32_t price, std::size_t slot) {
  try {
    const std::int32_t coinsNow = SaveSystem::LoadCoin();
    std::optional<std::vector<std::int32_t>> tools = SaveSystem::LoadTool();
    // Thrown into this method's own catch, so an unreadable list stops the purchase before
    // anything is written.
    if (!tools) throw SaveFileError("/TT", "the potion counts are not a list of whole numbers");
    // The purse must hold more than the price: 401 coins buy a healing potion at 400 and leave 1,
    // while exactly 400 makes the number flash.
    if (coinsNow > price) {
      // A list may be shorter than the slot needs. Buying the earthquake potion (slot 2) with one
      // stored count grows the list to three, the new places starting at 0.
      if (tools->size() <= slot) tools->resize(slot + 1, 0);
      (*tools)[slot] += 1;
      SaveSystem::SaveTools(*tools);
      SaveSystem::SaveCoin(coinsNow - price);
      // The balance is read back from the save, so the label shows what was stored.
      SetNumber(BuyPanelCoinsText, SaveSystem::LoadCoin());
    } else {
      StartSequence(FlashMoney());
    }
  } catch (const SaveFileError& e) {
    ReportSaveError(e);
    return;
  }
  SetPotionLabels();
}

// Slots absent from the saved list show 0: with one stored count, the second and third labels read
// 0. An unreadable list leaves the labels as they are.
void MainInterfaceController::SetPotionLabels() {
  try {
    const std::optional<std::vector<std::int32_t>> tools = SaveSystem::LoadTool();
    if (!tools) return;
    const Ref<TextLabel>* labels[] = {&potion1Owned, &potion2Owned, &potion3Owned};
    for (std::size_t i = 0; i < 3; ++i) SetNumber(*labels[i], i < tools->size() ? (*tools)[i] : 0);
  } catch (const SaveFileError& e) {
    ReportSaveError(e);
  }
}

TimedSequence MainInterfaceController::FlashMoney() {
  TextLabel* label = BuyPanelCoinsText.Get();
  if (label == nullptr) co_return;
  const Color remembered = label->color;
  Tweens::ColorTo(*label, Color{1.f, 0.f, 0.f, 1.f}, 0.2f);
  // The turn to red takes 0.2 s, so full red stands for about 0.1 s before it fades back.
  co_await Wait(0.3f);
  // The label is looked up again because it may have been destroyed during the wait.
  if (TextLabel* l = BuyPanelCoinsText.Get()) Tweens::ColorTo(*l, remembered, 0.2f);
}
