// Settings, language, the information page, rating, sharing and the reset of all progress.
#include <algorithm>

#include "audio/AudioListener.h"
#include "audio/SoundPlayer.h"
#include "core/Log.h"
#include "frontend/MainInterfaceController.h"
#include "level/SaveSystem.h"
#include "platform/Application.h"
#include "platform/PreferencesStore.h"
#include "tween/TransformTweens.h"
#include "ui/Localization.h"
#include "ui/LocalizationStore.h"
#include "ui/UIRect.h"

using SaveLoadSystem::SaveSystem;

namespace {
void SetShown(const Ref<SceneObject>& object, bool shown) {
  if (SceneObject* o = object.Get()) o->SetActive(shown);
}
}  // namespace

// One operation both opens and closes; the flag picks the branch. The settings button, the
// invisible closer and the back key all come here.
void MainInterfaceController::Settings() {
  SceneObject* panel = settingsPanel.Get();
  if (!isSettingsPanelOpened) {
    // 400 is the panel's own width, which puts it just beyond the right edge of its slot. Setting
    // it on each opening gives the slide a fixed start.
    if (panel != nullptr) panel->GetTransform().SetLocalPosition({400.f, 0.f});
    isSettingsPanelOpened = true;
    SetShown(settingsMask, true);
    if (panel != nullptr) Tweens::LocalMoveX(panel->GetTransform(), 0.f, 0.3f);
    SetShown(settingsCloser, true);
  } else {
    isSettingsPanelOpened = false;
    // The mask stays until the panel has slid out, while the closer goes at once, so a second
    // click beside the panel cannot toggle it open again.
    StartSequence(WaitForSettingsClose());
    if (panel != nullptr) Tweens::LocalMoveX(panel->GetTransform(), 400.f, 0.3f);
    SetShown(settingsCloser, false);
  }
}

TimedSequence MainInterfaceController::WaitForSettingsClose() {
  co_await Wait(0.3f);
  SetShown(settingsMask, false);
}

// Sound off takes the music with it through MusicMuteButton, so both rows of buttons show the
// muted state. In the preferences 1 stands for muted and 0 for audible.
void MainInterfaceController::MuteButton() {
  SetShown(soundUnmutedButton, false);
  SetShown(soundMutedButton, true);
  AudioListener::SetVolume(0.f);
  PreferencesStore::Instance().SetInt("Volume", 1);
  if (SoundPlayer* music = Music()) music->Stop();
  MusicMuteButton();
}

void MainInterfaceController::MusicMuteButton() {
  SetShown(musicUnmutedButton, false);
  SetShown(musicMutedButton, true);
  SoundPlayer* music = Music();
  // The volume is zeroed as well as the player stopped. UnMuteButton calls Play without restoring
  // the volume, so this zero is what keeps the music silent after the sound alone comes back.
  if (music != nullptr) music->volume = 0.f;
  PreferencesStore::Instance().SetInt("Music", 1);
  if (music != nullptr) music->Stop();
}

// Does not touch the "Music" preference or the music's volume. After MuteButton and then
// UnMuteButton, the sound is on while the music button still shows muted and the player runs at
// volume 0.
void MainInterfaceController::UnMuteButton() {
  SetShown(soundUnmutedButton, true);
  SetShown(soundMutedButton, false);
  AudioListener::SetVolume(1.f);
  PreferencesStore::Instance().SetInt("Volume", 0);
  if (SoundPlayer* music = Music()) music->Play();
}

void MainInterfaceController::MusicUnMuteButton() {
  SetShown(musicUnmutedButton, true);
  SetShown(musicMutedButton, false);
  SoundPlayer* music = Music();
  if (music != nullptr) music->volume = 1.f;
  PreferencesStore::Instance().SetInt("Music", 0);
  if (music != nullptr) music->Play();
  // Music cannot be heard while the listener's volume is 0, so switching it on also switches the
  // sound on.
  UnMuteButton();
}

// The two move buttons lie on the same spot, so hiding one and showing the other acts as a switch.
// The choice is stored under "Move": 1 here, 0 in RightMoveButton.
void MainInterfaceController::LeftMoveButton() {
  SetShown(leftMoveButton, false);
  SetShown(rightMoveButton, true);
  PreferencesStore::Instance().SetInt("Move", 1);
}

void MainInterfaceController::RightMoveButton() {
  SetShown(leftMoveButton, true);
  SetShown(rightMoveButton, false);
  PreferencesStore::Instance().SetInt("Move", 0);
}

// Steps through the known languages in a ring. Without a localization, or when the current
// language is not in its list, nothing changes.
void MainInterfaceController::ChangeLanguage() {
  Localization* localization = tarnLocalization.Get();
  if (localization == nullptr) return;
  const std::vector<std::string>& known = localization->KnownLanguages();
  const auto current = std::find(known.begin(), known.end(), localization->CurrentLanguage());
  if (current == known.end()) return;
  // After the last entry the search wraps round: with two languages, the second leads back to the
  // first.
  const auto next = std::next(current) == known.end() ? known.begin() : std::next(current);
  // The choice is stored only when the switch succeeded, so the preference does not name a
  // language that was refused.
  if (localization->SetCurrentLanguage(*next)) {
    PreferencesStore::Instance().SetString(kLanguageKey, *next);
  }
}

void MainInterfaceController::InformationButton() {
  const float h = CanvasHeight();
  informationOpen_ = true;
  // The page is put one canvas height above before its slide, so it comes down from the top while
  // the menu sinks out below.
  if (UIRect* info = informationPanel.Get()) {
    info->Object().SetActive(true);
    info->GetTransform().SetLocalPosition({0.f, h});
  }
  doEffect = false;
  if (UIRect* menu = MainMenuPanel.Get()) Tweens::LocalMoveY(menu->GetTransform(), -h, 0.5f);
  if (UIRect* info = informationPanel.Get()) Tweens::LocalMoveY(info->GetTransform(), 0.f, 0.5f);
}

// Clears the flag at once, so the focus and the back key return to the menu while the page is
// still moving; the page is switched off when the 0.5 s slide is over.
void MainInterfaceController::BackFromInfoButton() {
  const float h = CanvasHeight();
  informationOpen_ = false;
  StartSequence(WaitForDeactiveInformationPanel());
  doEffect = true;
  if (UIRect* menu = MainMenuPanel.Get()) Tweens::LocalMoveY(menu->GetTransform(), 0.f, 0.5f);
  if (UIRect* info = informationPanel.Get()) Tweens::LocalMoveY(info->GetTransform(), h, 0.5f);
}

TimedSequence MainInterfaceController::WaitForDeactiveInformationPanel() {
  co_await Wait(0.5f);
  if (UIRect* info = informationPanel.Get()) info->Object().SetActive(false);
}

TimedSequence MainInterfaceController::NoticeToRate() {
  co_await Wait(0.5f);
  SetShown(NoticeToRatePanel, true);
  if (SceneObject* window = RateNoticeWindow.Get()) {
    Tweens::LocalMoveY(window->GetTransform(), 0.f, 0.4f);
  }
  // The window's rise takes 0.4 s and this wait 0.5 s, so closing is allowed only once the window
  // has come to rest.
  co_await Wait(0.5f);
  canBackFromRateNotification = true;
}

void MainInterfaceController::BackFromRatingWindow() {
  if (canBackFromRateNotification) StartSequence(BackFromRating());
}

TimedSequence MainInterfaceController::BackFromRating() {
  if (SceneObject* window = RateNoticeWindow.Get()) {
    Tweens::LocalMoveY(window->GetTransform(), -1000.f, 0.4f);
  }
  // The full-screen panel is kept until the window has dropped out of view, which takes the same
  // 0.4 s.
  co_await Wait(0.4f);
  SetShown(NoticeToRatePanel, false);
}

// Built from the two settings at each call, so values set by the scene after construction take
// effect. They are inserted as they stand, without escaping.
std::string MainInterfaceController::StorePageAddress() const {
  return "https://" + storeHost + "/store/apps/details?id=" + packageName;
}

// The mark is stored when the page is asked for; no result is awaited from the store.
void MainInterfaceController::RateGame() {
  PreferencesStore::Instance().SetString("IsRated", "true");
  Application::OpenURL(StorePageAddress());
}

void MainInterfaceController::ShareButton() {
  Application::Share(StorePageAddress() + productName);
}

void MainInterfaceController::ResetButton() {
  SetShown(WarnPanel, true);
}

void MainInterfaceController::ResetNo() {
  SetShown(WarnPanel, false);
}

// The order matters: preferences first, then the language put back, then the saves, and last the
// reload, which builds the menu again from the emptied stores.
void MainInterfaceController::ResetYes() {
  // The restore clock must not be written back after the keys are gone.
  pendingTick_.reset();
  // This clears the whole store, so the sound, music, move and rating entries go too.
  PreferencesStore::Instance().DeleteAll();
  // The language is the player's choice of how to read the game, not progress: it stays.
  const std::string& current = LocalizationStore::Instance().CurrentLanguage();
  // The first known language is not written back; for it the key simply stays absent.
  if (current != LocalizationStore::Instance().KnownLanguages().front()) {
    PreferencesStore::Instance().SetString(kLanguageKey, current);
  }
  // A failed deletion is reported, and the scene is reloaded all the same.
  try {
    SaveSystem::DeleteAll();
  } catch (const SaveFileError& e) {
    ReportSaveError(e);
  }
  GetRuntime().LoadScene(GetRuntime().ActiveSceneIndex());
}
