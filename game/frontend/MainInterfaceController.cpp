/*
 * Runs the main menu: it shows the saved coins, hearts and level, restores hearts over time, pays
 * advert rewards and starts the game. Awake restores the settings and the music; Update then pays
 * a waiting reward, advances the heart clock and handles the back key. Counters are read from the
 * save file and shown from there again after a change, so the labels follow what was stored.
 * Movements that take time run as sequences, which wait for a tween's length before hiding its
 * object. Save file errors are caught where they arise and reported through ReportSaveError.
 */
#include "frontend/MainInterfaceController.h"

#include <cmath>
#include <string>

#include "audio/SoundPlayer.h"
#include "core/Log.h"
#include "core/Random.h"
#include "frontend/FrontEndScenes.h"
#include "frontend/TickClock.h"
#include "level/LoadLevelManager.h"
#include "level/SaveSystem.h"
#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/PreferencesStore.h"
#include "tween/TransformTweens.h"
#include "tween/Tweens.h"
#include "ui/TextLabel.h"
#include "ui/TransitionEffect.h"
#include "ui/UIRect.h"

using SaveLoadSystem::SaveSystem;

namespace {

void SetShown(const Ref<SceneObject>& object, bool shown) {
  // A reference that yields no object is skipped, so the menu also runs with parts of its page
  // absent.
  if (SceneObject* o = object.Get()) o->SetActive(shown);
}

void SetNumber(const Ref<TextLabel>& label, std::int64_t value) {
  if (TextLabel* l = label.Get()) l->SetText(std::to_string(value));
}

// The whole-second count of a tick difference as the restore label rounds it: through a 32-bit
// float, halves to the even second.
std::int64_t RoundedSeconds(std::int64_t elapsedTicks) {
  // A tick is a ten-millionth of a second: 26,000,000 ticks are 2.6 seconds and give 3.
  const double seconds = static_cast<double>(static_cast<float>(elapsedTicks)) * 0.0000001;
  return static_cast<std::int64_t>(std::nearbyint(seconds));
}

}  // namespace

void MainInterfaceController::Awake() {
  GetRuntime().GetTime().targetFrameRate = 60;
  ApplySavedLanguage();
  LoadRewardedAdvert();
  StartSequence(LoopAnimation());
  if (TextLabel* v = versionText.Get()) {
    v->SetText("v" + std::string(Application::Version()) + " " + Application::PlatformName());
  }
  ShowSavedCounters();

  PreferencesStore& prefs = PreferencesStore::Instance();
  const std::int32_t enterTimes = prefs.GetInt("EnterTimes", 0);
  prefs.SetInt("EnterTimes", enterTimes + 1);
  // enterTimes is the count before this visit, so the notice comes on the 6th, 11th and 16th visit
  // and so on, until "IsRated" is stored.
  if (enterTimes % 5 == 0 && enterTimes != 0 && !prefs.HasKey("IsRated")) {
    StartSequence(NoticeToRate());
  }

  if (SceneObject* b = GetRuntime().Find("Canvas/Background")) {
    background = b->Handle();
    if (auto* effect = b->Get<TransitionEffect>()) effect->Show();
  }
  if (SceneObject* l = GetRuntime().Find("Canvas/LoadingSceneBackground")) {
    loadingSceneBackground = l->Handle();
    l->SetActive(false);
  }

  // The music object outlives the menu scene, so a return to the menu finds the old one and starts
  // no second tune. The name given below must match this path, which Music() uses as well.
  if (GetRuntime().Find("/BackgroundMusic") == nullptr && backgroundMusicPlayer) {
    SceneObject& music = GetRuntime().Instantiate(backgroundMusicPlayer);
    music.SetName("BackgroundMusic");
    GetRuntime().DontDestroyOnLoad(music);
    if (auto* player = music.Get<SoundPlayer>()) player->ignoreListenerPause = true;
    IbackgroundMusicPlayer = music.Handle();
  }

  // A stored 1 is applied by calling the button's own handler, as a press would.
  if (prefs.GetInt("Volume", 0) == 1) MuteButton();
  if (prefs.GetInt("Music", 0) == 1) MusicMuteButton();
  if (prefs.GetInt("Move", 0) == 1) LeftMoveButton();

  try {
    const std::int32_t level = SaveSystem::LoadLevel();
    SetNumber(levelNowText, level <= 0 ? 0 : level);
  } catch (const SaveFileError& e) {
    ReportSaveError(e);
  }
}

void MainInterfaceController::OnEnable() {
  SubscribeToAdverts();
}

void MainInterfaceController::OnDisable() {
  UnsubscribeFromAdverts();
  // The restore clock is kept at most a second behind while the menu runs; leaving (or closing
  // the window) writes the last frame's value.
  if (pendingTick_) {
    PreferencesStore::Instance().SetString("tick", std::to_string(*pendingTick_));
    pendingTick_.reset();
  }
}

void MainInterfaceController::Update() {
  // Paid before the heart timer runs, so the timer already sees a heart won in this frame.
  // Clearing the flag makes one reward count once.
  if (giveReward) {
    GiveReward();
    giveReward = false;
  }
  UpdateHeartTimer();
  if (Input::Get().Pressed(Key::Back)) BackKeyPressed();
  UpdateDecorations();
  FollowFocusPage();
  if (SceneObject* notice = shareNotice.Get()) {
    notice->SetActive(Application::CurrentNotice().has_value());
  }
}

void MainInterfaceController::ReportSaveError(const std::exception& error) {
  // UpdateHeartTimer reads the save file every frame, so without this flag a broken file would
  // fill the log.
  if (saveErrorReported_) return;
  saveErrorReported_ = true;
  Log::Error(std::string(error.what()) + " (the menu leaves the file as it is)");
}

void MainInterfaceController::ShowSavedCounters() {
  try {
    SetNumber(coins, SaveSystem::LoadCoin());
    SetNumber(hearts, SaveSystem::LoadHeart());
  } catch (const SaveFileError& e) {
    ReportSaveError(e);
  }
}

// The stored "tick" is the moment from which the next heart counts. While hearts are above the
// limit it is moved along with the present; once they are at or below it, it stands still and the
// time since then is measured.
void MainInterfaceController::UpdateHeartTimer() {
  PreferencesStore& prefs = PreferencesStore::Instance();
  std::int32_t saved = 0;
  try {
    saved = SaveSystem::LoadHeart();
  } catch (const SaveFileError& e) {
    ReportSaveError(e);
    // With the heart count unknown, the clock is left untouched rather than restarted.
    return;
  }
  std::optional<std::int64_t> from;
  if (saved <= kRestoreBelowOrAt && prefs.HasKey("tick")) {
    from = TickClock::Parse(prefs.GetString("tick"));
  }
  if (!from) {
    // Full (or no clock yet, or an unreadable one): the next heart counts from now. The store
    // writes its file on every change, so it is written at most once a second here and the
    // latest value when the menu goes away.
    const std::int64_t now = TickClock::Now();
    tick = std::to_string(now);
    const std::optional<std::int64_t> stored =
        prefs.HasKey("tick") ? TickClock::Parse(prefs.GetString("tick")) : std::nullopt;
    // Writes when the stored value is unreadable, lies in the future because the system clock was
    // set back, or is at least a second old. In between, the value waits in pendingTick_ for
    // OnDisable.
    if (!stored || now < *stored || now - *stored >= TickClock::kTicksPerSecond) {
      prefs.SetString("tick", tick);
      pendingTick_.reset();
    } else {
      pendingTick_ = now;
    }
    if (TextLabel* label = heartsRestoreTime.Get()) label->Object().SetActive(false);
    return;
  }
  // The stored tick is now the start of a count. A value still pending would overwrite it in
  // OnDisable and set the wait back.
  pendingTick_.reset();
  if (TextLabel* label = heartsRestoreTime.Get()) label->Object().SetActive(true);
  tick = prefs.GetString("tick");
  const std::int64_t elapsed = TickClock::Now() - *from;
  const std::int64_t seconds = RoundedSeconds(elapsed);
  // Counts down and starts over with each period: if kRestoreSeconds were 600, 130 elapsed seconds
  // would show 470, and exactly 600 would show 600 again.
  SetNumber(heartsRestoreTime, kRestoreSeconds - seconds % kRestoreSeconds);
  if (TickClock::Now() - *from >= kRestoreTicks) {
    try {
      // The heart is saved before the clock moves, so a failed save leaves the time earned and is
      // tried again next frame.
      SaveSystem::SaveHeart(saved + 1);
      SetNumber(hearts, SaveSystem::LoadHeart());
      // Moves on by one period, not to the present, so leftover time is kept. After 2.5 periods
      // away, two frames give one heart each and half a period remains, provided the count stays
      // within the limit.
      prefs.SetString("tick", std::to_string(*from + kRestoreTicks));
    } catch (const SaveFileError& e) {
      ReportSaveError(e);
    }
  }
}

void MainInterfaceController::BackKeyPressed() {
  // A press that closes a page is used up by it and does not count towards quitting.
  if (BackOutOfPage()) return;
  ++clicks;
  StartSequence(DoubleClickDetect());
  // The second press before the first one's timer has run out quits; after that the count is back
  // at 0.
  if (clicks > 1) Application::Quit();
}

TimedSequence MainInterfaceController::DoubleClickDetect() {
  co_await Wait(kDoublePressSeconds);
  clicks = 0;
}

void MainInterfaceController::UpdateDecorations() {
  const float t = GetRuntime().GetTime().fixedTime;
  SceneObject* start = startButton.Get();
  // When both intervals are due in one frame, the tween back to full size is started after the
  // shrinking one.
  if (t - nextTime2s >= 2.f) {
    nextTime2s = t;
    if (start != nullptr) Tweens::Scale(start->GetTransform(), Vec2{0.9f, 0.9f}, 1.8f);
    if (doEffect) {
      const int r = Random::Int(0, 2);
      const Template& effect = r == 0 ? bombEffect1 : r == 1 ? bombEffect2 : bombEffect3;
      const float x = Random::Float(-10.f, 10.f);
      const float y = Random::Float(-5.f, 5.f);
      if (effect) {
        SceneObject& made = GetRuntime().Instantiate(effect, Vec2{x, y});
        // Gone after 1.5 seconds, before the next effect is due at 2.
        GetRuntime().Destroy(made, 1.5f);
      }
    }
  }
  if (t - nextTime4s >= 4.f) {
    nextTime4s = t;
    if (start != nullptr) Tweens::Scale(start->GetTransform(), Vec2{1.f, 1.f}, 1.8f);
  }
}

TimedSequence MainInterfaceController::LoopAnimation() {
  co_await Wait(2.f);
  for (;;) {
    // The references are looked up again after each wait, since the effects may have gone
    // meanwhile. They show for one second out of three.
    if (auto* c = coinEffect.Get()) c->Show();
    if (auto* h = heartEffect.Get()) h->Show();
    co_await Wait(1.f);
    if (auto* c = coinEffect.Get()) c->Hide();
    if (auto* h = heartEffect.Get()) h->Hide();
    co_await Wait(2.f);
  }
}

void MainInterfaceController::StartGame() {
  if (startingGame_) return;  // one start at a time: the heart is taken once
  try {
    if (SaveSystem::LoadHeart() <= 0) return;
    // The routine loads build index level + 2, which must exist: with 12 scenes, level 9 leads to
    // index 11, the last one, and level 10 does not start.
    if (SaveSystem::LoadLevel() < GetRuntime().Scenes().Count() - 2) {
      startingGame_ = true;
      StartSequence(StartGameRoutine());
    }
  } catch (const SaveFileError& e) {
    ReportSaveError(e);
  }
}

TimedSequence MainInterfaceController::StartGameRoutine() {
  doEffect = false;
  if (UIRect* panel = MainMenuPanel.Get()) {
    Tweens::LocalMoveY(panel->GetTransform(), CanvasHeight(), 0.3f);
  }
  SetShown(loadingSceneBackground, true);
  // Lets the panel leave the screen before the background starts to fade.
  co_await Wait(0.3f);
  if (SceneObject* b = background.Get()) {
    if (auto* effect = b->Get<TransitionEffect>()) {
      Tweens::FromTo<float>(
          *effect, 1.f, 0.f, [effect](float v) { effect->SetAmount(v); }, 0.3f);
    }
  }
  co_await Wait(0.3f);
  try {
    // The heart is taken only now, after both animations, just before the scene changes.
    SaveSystem::SaveHeart(SaveSystem::LoadHeart() - 1);
    // Build indices 0 to 2 are the menu, the story and the loading scene, so level 1 is index 3.
    // The target must be set before the loading scene starts and reads it.
    LoadLevelManager::SetTargetLevel(SaveSystem::LoadLevel() + 2);
    GetRuntime().LoadScene("LoadingScene");
  } catch (const SaveFileError& e) {
    ReportSaveError(e);
    // The menu stays open after a failure, so the start button has to work again.
    startingGame_ = false;
  }
}

void MainInterfaceController::HeartInfo() {
  if (isHeartInfoOpened) {
    StartSequence(WaitForhAcClosing());
    isHeartInfoOpened = false;
  } else {
    isHeartInfoOpened = true;
    SetShown(heartInfo, true);
    if (SceneObject* d = heartInfoDropDown.Get()) {
      // Placed above its resting point each time, so that it drops in even if an earlier closing
      // left it elsewhere.
      d->GetTransform().SetLocalPosition({0.f, 250.f});
      Tweens::LocalMoveY(d->GetTransform(), 0.f, 0.5f);
    }
    SetShown(hAcInfoCloser, true);
  }
  // Only one of the two panels should be in view, so opening this one sends the coin panel away.
  if (isCoinInfoOpened) StartSequence(CoinInfoOpened());
}

void MainInterfaceController::CoinInfo() {
  if (isCoinInfoOpened) {
    StartSequence(WaitForhAcClosing());
    isCoinInfoOpened = false;
  } else {
    isCoinInfoOpened = true;
    SetShown(coinInfo, true);
    if (SceneObject* d = coinInfoDropDown.Get()) {
      d->GetTransform().SetLocalPosition({0.f, 150.f});
      Tweens::LocalMoveY(d->GetTransform(), 0.f, 0.5f);
    }
    SetShown(hAcInfoCloser, true);
  }
  if (isHeartInfoOpened) StartSequence(HeartInfoOpened());
}

// Despite its name, this closes the coin panel. It leaves hAcInfoCloser as it is, because the
// heart panel may still need it.
TimedSequence MainInterfaceController::CoinInfoOpened() {
  if (SceneObject* d = coinInfoDropDown.Get()) Tweens::LocalMoveY(d->GetTransform(), 350.f, 0.3f);
  co_await Wait(0.3f);
  SetShown(coinInfo, false);
}

TimedSequence MainInterfaceController::HeartInfoOpened() {
  if (SceneObject* d = heartInfoDropDown.Get()) {
    Tweens::LocalMoveY(d->GetTransform(), 350.f, 0.3f);
  }
  co_await Wait(0.3f);
  SetShown(heartInfo, false);
}

void MainInterfaceController::hAcClosing() {
  StartSequence(WaitForhAcClosing());
}

// Sends both panels up without asking which one is open. They are hidden only after the 0.3 second
// slide, which would otherwise not be seen.
TimedSequence MainInterfaceController::WaitForhAcClosing() {
  if (SceneObject* d = heartInfoDropDown.Get()) {
    Tweens::LocalMoveY(d->GetTransform(), 350.f, 0.3f);
  }
  if (SceneObject* d = coinInfoDropDown.Get()) Tweens::LocalMoveY(d->GetTransform(), 350.f, 0.3f);
  co_await Wait(0.3f);
  SetShown(heartInfo, false);
  SetShown(coinInfo, false);
  SetShown(hAcInfoCloser, false);
  isCoinInfoOpened = false;
  isHeartInfoOpened = false;
}

void MainInterfaceController::ShowRewardedAdsCoin() {
  // Noted before the advert is shown, because GiveReward later decides by this marker what to pay.
  rewards = kCoinMarker;
  ShowRewardedAdvert();
}

void MainInterfaceController::ShowRewardedAdsHeart() {
  rewards = kHeartMarker;
  ShowRewardedAdvert();
}

void MainInterfaceController::ToggleReward() {
  // Only sets a flag; the save file and the labels are touched in the next Update.
  giveReward = true;
}

void MainInterfaceController::GiveReward() {
  try {
    if (rewards == kHeartMarker) {
      SaveSystem::SaveHeart(SaveSystem::LoadHeart() + 1);
      SetNumber(hearts, SaveSystem::LoadHeart());
    } else {
      SaveSystem::SaveCoin(SaveSystem::LoadCoin() + kAdvertCoins);
      SetNumber(coins, SaveSystem::LoadCoin());
      SetNumber(BuyPanelCoinsText, SaveSystem::LoadCoin());
    }
  } catch (const SaveFileError& e) {
    ReportSaveError(e);
  }
}

float MainInterfaceController::CanvasWidth() const {
  UIRect* canvas = mainCanvas.Get();
  // Without a canvas the slides still get a usable distance, as if the screen were 1920 by 1080.
  return canvas != nullptr ? canvas->Width() : 1920.f;
}

float MainInterfaceController::CanvasHeight() const {
  UIRect* canvas = mainCanvas.Get();
  return canvas != nullptr ? canvas->Height() : 1080.f;
}

SoundPlayer* MainInterfaceController::Music() const {
  // Looked up by path, not through IbackgroundMusicPlayer: that handle is set only by the menu
  // that created the music, and a later menu finds it already playing.
  SceneObject* music = GetRuntime().Find("/BackgroundMusic");
  return music != nullptr ? music->Get<SoundPlayer>() : nullptr;
}
