/*
 * Shows the state of a running level by turning events from the level controller, the player, the
 * bombs and the target into labels, tags and animations. Handlers are bound while the component is
 * enabled, and timed effects run as sequences that look their objects up again after waiting. The
 * level opens in two halves: the first shows the map and ends at a prompt, and the player's tap
 * starts the second, which shows the mission book, gives back control and starts the countdown.
 * The countdown's handle is shared with the pause and resume handlers. Value tags go through a
 * queue, so one is started at a time.
 */
#include "ui/InGameUIManager.h"

#include <charconv>
#include <optional>

#include "ads/OzmirAds.h"
#include "audio/SoundPlayer.h"
#include "core/Random.h"
#include "core/SceneObject.h"
#include "crowds/TargetCrowd.h"
#include "level/InLevelController.h"
#include "level/SaveFileError.h"
#include "level/SaveSystem.h"
#include "platform/PreferencesStore.h"
#include "player/SpyPlayer.h"
#include "structures/BombExploding.h"
#include "tween/TransformTweens.h"
#include "tween/Tweens.h"
#include "ui/DissolveEffect.h"
#include "ui/Image.h"
#include "ui/Joystick.h"
#include "ui/TextLabel.h"
#include "ui/Tutorial.h"
#include "ui/UIRect.h"
#include "ui/UITweens.h"

using SaveLoadSystem::SaveSystem;

namespace {

// Accepts a text only if the whole of it is a decimal number that fits 32 bits. "-7" gives -7,
// while "", "12a", "+5" and "3000000000" give nothing.
std::optional<std::int32_t> ParseInt32(const std::string& text) {
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc{} || ptr != end || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

// Tries the remembered handle first, then the object named "MainController", then a search by
// type, and remembers what it finds. The handle is resolved on each call, so a controller that has
// gone is searched for again. The result can be null, and callers have to test it.
InLevelController* InGameUIManager::Controller() {
  if (InLevelController* known = inLevelController.Get()) return known;
  InLevelController* found = nullptr;
  if (SceneObject* main = GetRuntime().Find("MainController")) {
    found = main->Get<InLevelController>();
  }
  if (found == nullptr) found = GetRuntime().FindObjectOfType<InLevelController>();
  if (found != nullptr) inLevelController = found->HandleAs<InLevelController>();
  return found;
}

// The fixed size stands in while `thisRect` is unset, so slides that start one canvas width away
// still have a distance to cover.
Vec2 InGameUIManager::CanvasSize() {
  if (UIRect* rect = thisRect.Get()) return rect->Size();
  return {1920.f, 1080.f};
}

void InGameUIManager::NoteSaveProblem(const std::string& what) {
  // The text is kept even when there is no label to show it on.
  saveProblem_ = what;
  // The player is told; the game goes on (nothing that was saved before is lost).
  if (TextLabel* label = saveProblemText.Get()) {
    label->SetLocalizationKey("level.save_problem", {what});
    label->Object().SetActive(true);
    // The earlier timer has to go first. Without this, a second problem 5 seconds after the first
    // would be hidden after 3 seconds instead of 8.
    CancelSchedule(&InGameUIManager::HideSaveProblem);
    Schedule(&InGameUIManager::HideSaveProblem, 8.f);
  }
}

void InGameUIManager::OnSaveProblem(const std::string& what) {
  NoteSaveProblem(what);
}

void InGameUIManager::HideSaveProblem() {
  if (TextLabel* label = saveProblemText.Get()) label->Object().SetActive(false);
}

// The order matters in places: the level data is copied in step 2 because the poster and the
// mission line further down read their numbers from that copy. Each widget is optional, and a
// missing one just skips its own step.
void InGameUIManager::Awake() {
  // 1. The interstitial shown when the level is left.
  if (OzmirAds* ads = ozmirAds.Get()) ads->LoadInterstitialAd();
  // 2.
  if (InLevelController* controller = Controller()) levelData = controller->levelData;
  // 3.
  if (SceneObject* mask = bombsChoosingPanelMask.Get()) mask->SetActive(false);
  // 4.
  thisRect = Object().Get<UIRect>() != nullptr ? Object().Get<UIRect>()->HandleAs<UIRect>()
                                               : Ref<UIRect>();
  // 5.
  if (SceneObject* button = continueStartAnimationButton.Get()) button->SetActive(false);
  // Made invisible through its alpha rather than switched off, because the start sequence later
  // fades it in from zero.
  if (TextLabel* prompt = clickAnywhereToContinueText.Get()) prompt->SetAlpha(0.f);
  // 6.
  if (InLevelController* controller = Controller()) {
    killingRestrict = controller->levelData.killRestriction;
  }
  // 7.
  ShowToolCounts();
  // 8. Left-handed: the joystick to the right, the buttons to the left.
  if (PreferencesStore::Instance().GetInt("Move", 0) == 1) {
    if (SceneObject* area = joystickArea.Get()) {
      area->GetTransform().SetLocalPosition({320.f, 0.f});
      // The joystick's resting base goes to the mirrored place, towards the right edge.
      if (Joystick* stick = joystick.Get()) {
        if (UIRect* base = stick->background.Get()) {
          const Vec2 at = base->AnchoredPosition();
          base->SetAnchoredPosition({-at.x, at.y});
        }
      }
    }
    if (SceneObject* left = buttonsParentLeft.Get()) left->SetActive(true);
    if (SceneObject* right = buttonsParentRight.Get()) right->SetActive(false);
  }
  // 9. The wanted poster.
  const int age = Random::Int(18, 70);
  const int feet = Random::Int(5, 6);
  const int inches = Random::Int(0, 11);
  const int weight = Random::Int(50, 199);
  // The note and the lines below are the current language's (assets/strings), so a change of
  // language changes them too.
  if (TextLabel* note = noteText.Get()) {
    note->SetLocalizationKey("level.wanted_note",
                             {std::to_string(age), std::to_string(feet), std::to_string(inches),
                              std::to_string(weight), std::to_string(levelData.wantedReward)});
  }
  // 10. Tips, split at every comma.
  tips.clear();
  // Empty pieces and spaces are kept: "a, b,,c" becomes "a", " b", "" and "c". The piece after the
  // last comma is added before the loop ends, so even an empty source leaves one entry and the
  // `size() - 1` below cannot go negative.
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = tipsSource.find(',', start);
    tips.push_back(
        tipsSource.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (TextLabel* tip = tipsText.Get()) {
    tip->SetLocalizationKey(
        "level.tip",
        {tips[static_cast<std::size_t>(Random::Int(0, static_cast<int>(tips.size()) - 1))]});
  }
  // 11.
  if (missionBookLines.size() > 1) {
    if (TextLabel* line = missionBookLines[1].Get()) {
      line->SetLocalizationKey("level.mission_kill", {std::to_string(levelData.killRestriction)});
    }
  }
  // 12.
  OnEnablePlantButton(false);
}

// The events belong to the classes and not to an instance, so they can outlive this component, and
// each line here needs its counterpart in `OnDisable`. Some handlers serve several sources: both
// the level and the tutorial can pause and resume the countdown, and population changes and the
// wanted reward share the tag handler.
void InGameUIManager::OnEnable() {
  using C = InLevelController;
  using M = InGameUIManager;
  C::OnBalanceTextChanged.Subscribe(this, &M::OnBalanceTextChanged);
  C::OnInsufficientBalance.Subscribe(this, &M::OnInsufficientBalance);
  C::OnStartGameAnimation.Subscribe(this, &M::OnStartGameAnimation);
  C::OnPauseCountDown.Subscribe(this, &M::OnPauseCountDown);
  C::OnResumeCountDown.Subscribe(this, &M::OnResumeCountDown);
  Tutorial::OnPauseCountDown.Subscribe(this, &M::OnPauseCountDown);
  Tutorial::OnResumeCountDown.Subscribe(this, &M::OnResumeCountDown);
  C::OnChooseBombsClicked.Subscribe(this, &M::OnChooseBombsClicked);
  C::OnPauseGameClicked.Subscribe(this, &M::OnPauseGameClicked);
  C::OnResumeGameClicked.Subscribe(this, &M::OnResumeGameClicked);
  C::OnGameLose.Subscribe(this, &M::OnGameLose);
  C::OnGameWin.Subscribe(this, &M::OnGameWin);
  C::OnKilledNumberChanged.Subscribe(this, &M::OnKilledNumberChanged);
  C::OnPopulationNumberChanged.Subscribe(this, &M::OnPopulationNumberChanged);
  C::OnCountDownNumberChanged.Subscribe(this, &M::OnCountDownNumberChanged);
  C::OnPopulationChangeValueTagAnim.Subscribe(this, &M::OnDisplayValueChangedTag);
  C::OnGiveWantedReward.Subscribe(this, &M::OnDisplayValueChangedTag);
  C::OnAlertLevelChangedUI.Subscribe(this, &M::OnAlertLevelChanged);
  C::OnRestartGameClicked.Subscribe(this, &M::OnRestartGameClicked);
  C::OnNextLevelClicked.Subscribe(this, &M::OnNextLevelClicked);
  C::OnExitToMenuClicked.Subscribe(this, &M::OnExitToMenuClicked);
  SpyPlayer::OnEnablePlantButton.Subscribe(this, &M::OnEnablePlantButton);
  C::OnPlantBombSuccessful.Subscribe(this, &M::OnPlantBombSuccessful);
  BombExploding::OnThrowBombImage.Subscribe(this, &M::OnThrowBombImage);
  C::OnChooseBombAnim.Subscribe(this, &M::OnChooseBombAnim);
  C::OnThrowBombImage.Subscribe(this, &M::OnThrowBombImage);
  C::OnToolsChanged.Subscribe(this, &M::OnToolsChanged);
  TargetCrowd::OnRefreshTargetPhoto.Subscribe(this, &M::OnRefreshTargetPhoto);
  TargetCrowd::OnTargetDeath.Subscribe(this, &M::OnTargetDeath);
  TargetCrowd::OnWatchCountDownRefresh.Subscribe(this, &M::OnWatchCountDownRefresh);
  C::OnCivilianNumberChanged.Subscribe(this, &M::OnCivilianNumberChanged);
  C::OnPTUNumberChanged.Subscribe(this, &M::OnPTUNumberChanged);
  C::OnPoliceNumberChanged.Subscribe(this, &M::OnPoliceNumberChanged);
  C::OnAlertLevelChangedUIUnimportant.Subscribe(this, &M::OnAlertLevelChangedUnimportant);
  SaveSystem::OnSaveProblem.Subscribe(this, &M::OnSaveProblem);
}

// Mirrors `OnEnable` line for line. A subscription left out here would stay registered after
// disabling and be added again at the next enable.
void InGameUIManager::OnDisable() {
  using C = InLevelController;
  using M = InGameUIManager;
  C::OnBalanceTextChanged.Unsubscribe(this, &M::OnBalanceTextChanged);
  C::OnInsufficientBalance.Unsubscribe(this, &M::OnInsufficientBalance);
  C::OnStartGameAnimation.Unsubscribe(this, &M::OnStartGameAnimation);
  C::OnPauseCountDown.Unsubscribe(this, &M::OnPauseCountDown);
  C::OnResumeCountDown.Unsubscribe(this, &M::OnResumeCountDown);
  Tutorial::OnPauseCountDown.Unsubscribe(this, &M::OnPauseCountDown);
  Tutorial::OnResumeCountDown.Unsubscribe(this, &M::OnResumeCountDown);
  C::OnChooseBombsClicked.Unsubscribe(this, &M::OnChooseBombsClicked);
  C::OnPauseGameClicked.Unsubscribe(this, &M::OnPauseGameClicked);
  C::OnResumeGameClicked.Unsubscribe(this, &M::OnResumeGameClicked);
  C::OnGameLose.Unsubscribe(this, &M::OnGameLose);
  C::OnGameWin.Unsubscribe(this, &M::OnGameWin);
  C::OnKilledNumberChanged.Unsubscribe(this, &M::OnKilledNumberChanged);
  C::OnPopulationNumberChanged.Unsubscribe(this, &M::OnPopulationNumberChanged);
  C::OnCountDownNumberChanged.Unsubscribe(this, &M::OnCountDownNumberChanged);
  C::OnPopulationChangeValueTagAnim.Unsubscribe(this, &M::OnDisplayValueChangedTag);
  C::OnGiveWantedReward.Unsubscribe(this, &M::OnDisplayValueChangedTag);
  C::OnAlertLevelChangedUI.Unsubscribe(this, &M::OnAlertLevelChanged);
  C::OnRestartGameClicked.Unsubscribe(this, &M::OnRestartGameClicked);
  C::OnNextLevelClicked.Unsubscribe(this, &M::OnNextLevelClicked);
  C::OnExitToMenuClicked.Unsubscribe(this, &M::OnExitToMenuClicked);
  SpyPlayer::OnEnablePlantButton.Unsubscribe(this, &M::OnEnablePlantButton);
  C::OnPlantBombSuccessful.Unsubscribe(this, &M::OnPlantBombSuccessful);
  BombExploding::OnThrowBombImage.Unsubscribe(this, &M::OnThrowBombImage);
  C::OnChooseBombAnim.Unsubscribe(this, &M::OnChooseBombAnim);
  C::OnThrowBombImage.Unsubscribe(this, &M::OnThrowBombImage);
  C::OnToolsChanged.Unsubscribe(this, &M::OnToolsChanged);
  TargetCrowd::OnRefreshTargetPhoto.Unsubscribe(this, &M::OnRefreshTargetPhoto);
  TargetCrowd::OnTargetDeath.Unsubscribe(this, &M::OnTargetDeath);
  TargetCrowd::OnWatchCountDownRefresh.Unsubscribe(this, &M::OnWatchCountDownRefresh);
  C::OnCivilianNumberChanged.Unsubscribe(this, &M::OnCivilianNumberChanged);
  C::OnPTUNumberChanged.Unsubscribe(this, &M::OnPTUNumberChanged);
  C::OnPoliceNumberChanged.Unsubscribe(this, &M::OnPoliceNumberChanged);
  C::OnAlertLevelChangedUIUnimportant.Unsubscribe(this, &M::OnAlertLevelChangedUnimportant);
  SaveSystem::OnSaveProblem.Unsubscribe(this, &M::OnSaveProblem);
}

void InGameUIManager::LateUpdate() {
  // While the flag is set, the map is put back each frame at the world position noted in
  // `StartGameAnimation`, so moving its parents does not carry it along. The second half of the
  // start sequence clears the flag.
  if (!holdLargeMapPos) return;
  if (UIRect* map = largeMap.Get()) map->GetTransform().SetPosition({largeMapPos.x, largeMapPos.y});
}

// ---- counters

void InGameUIManager::OnBalanceTextChanged(std::string text) {
  // The counter handlers receive finished text from the sender and move it into the label, so the
  // number's format is decided where the event is raised.
  if (TextLabel* label = balanceText.Get()) label->SetText(std::move(text));
}

void InGameUIManager::OnPopulationNumberChanged(std::string text) {
  if (TextLabel* label = populationNumber.Get()) label->SetText(std::move(text));
}

void InGameUIManager::OnCivilianNumberChanged(std::string text) {
  if (TextLabel* label = civilianNumberText.Get()) label->SetText(std::move(text));
}

void InGameUIManager::OnPTUNumberChanged(std::string text) {
  if (TextLabel* label = ptuNumberText.Get()) label->SetText(std::move(text));
}

void InGameUIManager::OnPoliceNumberChanged(std::string text) {
  if (TextLabel* label = policeNumberText.Get()) label->SetText(std::move(text));
}

void InGameUIManager::OnKilledNumberChanged(std::string text) {
  TextLabel* label = killedNumber.Get();
  if (label == nullptr) return;
  // The change is worked out from what the label still shows, so this has to happen before the new
  // text is set. With "7" on the label and "9" coming in, a tag of 2 is queued. If either text is
  // not a number, no tag appears.
  const std::optional<std::int32_t> now = ParseInt32(text);
  const std::optional<std::int32_t> before = ParseInt32(label->Text());
  // A text that is not a number is the caller's fault; the label simply takes it.
  if (now && before) OnDisplayValueChangedTag(*now - *before, 1);
  label->SetText(std::move(text));
}

// Takes a count in tenths of a second. From one minute up it shows minutes and seconds: 754 gives
// 754 / 600 = 1 and 75 % 60 = 15, so "1:15", and 605 gives "1:00" thanks to the padding zero.
// Below a minute the last digit becomes the decimal: 123 gives "12.3" and 7 gives "0.7". Text that
// is not a number comes back unchanged.
std::string InGameUIManager::CountDownLabel(const std::string& text) {
  const std::optional<std::int32_t> parsed = ParseInt32(text);
  if (!parsed) return text;
  const std::int32_t n = *parsed;
  if (n >= 600) {
    const std::int32_t minutes = n / 600;
    const std::int32_t seconds = (n / 10) % 60;
    return std::to_string(minutes) + ":" + (seconds <= 9 ? "0" : "") + std::to_string(seconds);
  }
  const std::string head = n < 10 ? "0" : text.substr(0, text.size() - 1);
  return head + "." + text.back();
}

void InGameUIManager::OnCountDownNumberChanged(std::string text) {
  TextLabel* label = countDownText.Get();
  if (label == nullptr) return;
  label->SetText(CountDownLabel(text));
  // 300 tenths are 30.0 seconds left. The switch happens on that exact value, and this handler
  // does not set the gradient back afterwards.
  if (ParseInt32(text) == 300) label->colorGradient = countdownGradient;
}

// ---- value tags

void InGameUIManager::OnDisplayValueChangedTag(int value, int type) {
  // The entry being shown stays at the front until its animation ends, so new changes line up
  // behind it. If a tag is already running, queuing is enough, because `ValueTagAnim` starts the
  // next one itself.
  valueChangeTagStack.emplace_back(value, type);
  if (isValueTagCorEnded) {
    StartSequence(
        ValueTagAnim(valueChangeTagStack.front().first, valueChangeTagStack.front().second));
  }
}

// Plays one tag and then hands over to the next in the queue. The value and type arrive as copies,
// so the queue can grow and move its storage during the waits without harm.
TimedSequence InGameUIManager::ValueTagAnim(int value, int type) {
  isValueTagCorEnded = false;
  const Template* tmpl = nullptr;
  switch (type) {
    case 0:
      tmpl = &civilianChangingTag;
      break;
    case 1:
      tmpl = &deathChangingTag;
      break;
    case 2:
      tmpl = &moneyChangingTag;
      break;
    case 3:
      tmpl = &policeChangingTag;
      break;
    default:
      // Every type other than 0 to 3 ends up here.
      tmpl = &ptuChangingTag;
      break;
  }
  SceneObject* deploying = Object().Find("DeployingBombs");
  Runtime& rt = GetRuntime();
  if (*tmpl && deploying != nullptr) {
    SceneObject& copy = rt.Instantiate(*tmpl, deploying);
    Image* back = copy.Get<Image>();
    // The template's child order counts: the text is the first child and the icon the second. For
    // money, type 2, a second child is left alone.
    TextLabel* text = copy.ChildCount() > 0 ? copy.Child(0)->Get<TextLabel>() : nullptr;
    Image* icon = type != 2 && copy.ChildCount() > 1 ? copy.Child(1)->Get<Image>() : nullptr;
    Tweens::LocalMoveY(copy.GetTransform(), -40.f, 0.5f);
    if (back != nullptr) Tweens::Fade(*back, 0.5f, 0.5f);
    if (text != nullptr) Tweens::Fade(*text, 1.f, 0.5f);
    if (icon != nullptr) Tweens::Fade(*icon, 1.f, 0.5f);
    // The lifetime is the sum of the phases: 0.5 seconds fading in, 1 second standing and 1 second
    // fading out. A longer phase needs a longer delay here, or the tag vanishes in the middle of
    // it.
    rt.Destroy(copy, 2.5f);
    if (text != nullptr) {
      // The colours set below carry an alpha of 1, which would make the text pop up at full
      // strength, so the current alpha is saved here and put back.
      const float alpha = text->Alpha();
      if (type == 2) {
        text->SetText("$" + std::to_string(value));
        text->color = {0.f, 1.f, 0.f, 1.f};
      } else if (value >= 1) {
        // A rise gets an explicit plus and is red. Zero and falls are green and use the number's
        // own sign, so 3 shows as "+3" and -2 as "-2".
        text->SetText("+" + std::to_string(value));
        text->color = {1.f, 0.f, 0.f, 1.f};
      } else {
        text->SetText(std::to_string(value));
        text->color = {0.f, 1.f, 0.f, 1.f};
      }
      text->SetAlpha(alpha);  // the fade-in owns the alpha
    }
    // The tag may be destroyed while the sequence waits, so only a handle is carried across, and
    // it is checked before the fade-out.
    Ref<SceneObject> handle = copy.Handle();
    co_await Wait(0.5f);
    co_await Wait(1.f);
    if (SceneObject* c = handle.Get()) {
      Tweens::LocalMoveY(c->GetTransform(), -80.f, 1.f);
      if (Image* b = c->Get<Image>()) Tweens::Fade(*b, 0.f, 1.f);
      if (c->ChildCount() > 0) {
        if (TextLabel* t = c->Child(0)->Get<TextLabel>()) Tweens::Fade(*t, 0.f, 1.f);
      }
      if (type != 2 && c->ChildCount() > 1) {
        if (Image* i = c->Child(1)->Get<Image>()) Tweens::Fade(*i, 0.f, 1.f);
      }
    }
  } else {
    // With no template or parent there is nothing to show, but the same 1.5 seconds pass, so the
    // queue keeps its pace.
    co_await Wait(1.5f);
  }
  // This point comes 1.5 seconds after the start, so the next tag begins while the old one is
  // still dropping and fading for another second. The finished entry is removed before the front
  // is read, otherwise the same change would play again.
  isValueTagCorEnded = true;
  if (!valueChangeTagStack.empty()) valueChangeTagStack.erase(valueChangeTagStack.begin());
  if (!valueChangeTagStack.empty()) {
    StartSequence(
        ValueTagAnim(valueChangeTagStack.front().first, valueChangeTagStack.front().second));
  }
}

// ---- start sequence and mission book

void InGameUIManager::OnStartGameAnimation(int killLimit, int targetNumber) {
  StartSequence(StartGameAnimation(killLimit, targetNumber));
}

// The first half of the opening. It locks the controls, slides the map in, and stops once the
// prompt is pulsing; `ContinueStartGameAnimation` takes over from there. Neither argument is used.
TimedSequence InGameUIManager::StartGameAnimation(int /*killLimit*/, int /*targetNumber*/) {
  const Vec2 size = CanvasSize();
  if (SceneObject* pause = pauseButton.Get()) pause->SetActive(false);
  if (SceneObject* panel = startPanel.Get()) panel->SetActive(true);
  // The start panel covers the joystick from the finger; the keys and the stick wait as well.
  if (Joystick* stick = joystick.Get()) stick->interactable = false;
  if (UIRect* countdown = countDownPanel.Get()) countdown->SetAnchoredPosition({0.f, 0.f});
  // The bomb fills in 4 seconds, and the two waits below add up to 4.5, so it is full before the
  // loading panel moves.
  if (Image* bomb = bombImage.Get()) Tweens::FillAmount(*bomb, 1.f, 4.f);
  if (UIRect* panel = largeMapPanel.Get()) {
    // Starts one canvas width to the right, just out of view, and slides to the centre.
    panel->GetTransform().SetLocalPosition({size.x, 0.f});
    Tweens::LocalMoveX(panel->GetTransform(), 0.f, 0.3f);
  }
  co_await Wait(0.5f);

  holdLargeMapPos = true;
  if (UIRect* map = largeMap.Get()) {
    // The panel's slide takes 0.3 seconds and the wait before this 0.5, so the map has come to
    // rest. Reading the position sooner would pin the map somewhere along the way.
    const Vec2 at = map->GetTransform().Position();
    largeMapPos = {at.x, at.y, 0.f};
  }
  if (UIRect* mask = largeMapMask.Get()) Tweens::LocalMoveX(mask->GetTransform(), 0.f, 0.5f);
  co_await Wait(4.f);

  // The shifts give whole-number shares of the height. At 1080 the loading panel first rises to
  // 16, then falls to -540, a small hop before it drops.
  const int h = static_cast<int>(CanvasSize().y);
  if (UIRect* loading = S_LoadingPanel.Get()) {
    Tweens::LocalMoveY(loading->GetTransform(), static_cast<float>(h >> 6), 0.2f)
        .SetEase(Ease::Linear);
  }
  co_await Wait(0.2f);
  if (UIRect* loading = S_LoadingPanel.Get()) {
    Tweens::LocalMoveY(loading->GetTransform(), static_cast<float>((-h) >> 1), 0.3f)
        .SetEase(Ease::Linear);
  }

  // The button appears only now, so it cannot start the second half while the first is still
  // moving things.
  if (SceneObject* button = continueStartAnimationButton.Get()) button->SetActive(true);
  if (TextLabel* tip = tipsText.Get()) Tweens::Fade(*tip, 0.f, 0.3f);
  if (TextLabel* prompt = clickAnywhereToContinueText.Get()) {
    // Fades the prompt to 0.7 and back to 0, two seconds a round, with a loop count so high that
    // it runs until killed. The sequence is kept in a member so the second half can do that.
    continueStartAnimationSequence = Tweens::Sequence();
    continueStartAnimationSequence.Append(Tweens::Fade(*prompt, 0.7f, 1.f))
        .Append(Tweens::Fade(*prompt, 0.f, 1.f))
        .SetLoops(2147483647);
  }
}

void InGameUIManager::ContinueStartGameAnimation(SceneObject* caller) {
  // Switching the tapped object off first keeps another tap on it from starting the second half
  // twice.
  if (caller != nullptr) caller->SetActive(false);
  StartSequence(StartGameAnimationTwo());
}

TimedSequence InGameUIManager::StartGameAnimationTwo() {
  const Vec2 size = CanvasSize();
  if (SceneObject* mask = startPanelMissionBookMask.Get()) mask->SetActive(true);
  // Ends the prompt's pulse, which would otherwise go on looping through the level.
  continueStartAnimationSequence.Kill();
  if (SceneObject* cam = largeMapCam.Get()) cam->SetActive(false);
  Image* startImage = startPanel.Get() != nullptr ? startPanel.Get()->Get<Image>() : nullptr;
  Ref<Image> startImageHandle =
      startImage != nullptr ? startImage->HandleAs<Image>() : Ref<Image>();
  // The pin has to be released before the panel leaves, or `LateUpdate` would keep putting the map
  // back while its panel slides away to the left.
  holdLargeMapPos = false;
  if (UIRect* panel = largeMapPanel.Get()) {
    Tweens::LocalMoveX(panel->GetTransform(), -size.x, 0.3f);
  }
  co_await Wait(0.3f);

  ShowMissionPanel();
  if (SoundPlayer* player = oneShotPlayer.Get()) player->PlayOneShot(openBook);
  // The book arrives within 0.3 seconds. The writing sound follows 1.4 seconds after opening, and
  // the book closes 2 seconds after that.
  co_await Wait(1.f);
  co_await Wait(0.4f);
  if (SoundPlayer* player = oneShotPlayer.Get()) player->PlayOneShot(writeSomething);
  co_await Wait(2.f);
  if (SoundPlayer* player = oneShotPlayer.Get()) player->PlayOneShot(openBook);
  // Returns at once. The book's 0.3 second slide runs beside the 0.5 second fade, so both are over
  // before the start panel is switched off.
  CloseMissionPanel();
  if (Image* image = startImageHandle.Get()) Tweens::Fade(*image, 0.f, 0.5f);
  co_await Wait(0.5f);

  if (SceneObject* panel = startPanel.Get()) panel->SetActive(false);
  if (SceneObject* pause = pauseButton.Get()) pause->SetActive(true);
  if (Joystick* stick = joystick.Get()) stick->interactable = true;
  if (InLevelController* controller = Controller()) {
    // The handle is stored because `OnPauseCountDown` can only stop the sequence through it.
    countDownRoutine = StartSequence(controller->CountDown());
  }
  InLevelController::isInTransition = false;
  if (UIRect* countdown = countDownPanel.Get()) Tweens::AnchorPosY(*countdown, -100.f, 0.5f);
  if (SceneObject* mask = startPanelMissionBookMask.Get()) mask->SetActive(false);
  // Raised last, when the controls are back and the countdown has been started, and only if there
  // is a first tutorial and someone is listening.
  if (tutorials[0] && !TutorialNext.Empty()) TutorialNext.Raise();
}

void InGameUIManager::ShowMissionPanel() {
  if (SceneObject* panel = missionPanel.Get()) panel->SetActive(true);
  if (UIRect* book = missionPanelBookBackground.Get()) {
    // Placed one canvas width to the left so the slide starts out of view each time the panel is
    // shown.
    book->SetAnchoredPosition({-CanvasSize().x, 0.f});
    Tweens::LocalMoveX(book->GetTransform(), 0.f, 0.3f);
  }
  if (DissolveEffect* photo = targetCrowdPicture.Get()) {
    // A dissolve still running would go on changing the amount, so it is stopped before the amount
    // is reset.
    photo->Stop();
    photo->SetAmount(0.f);
  }
}

void InGameUIManager::CloseMissionPanel() {
  if (UIRect* book = missionPanelBookBackground.Get()) {
    Tweens::LocalMoveX(book->GetTransform(), -CanvasSize().x, 0.3f);
  }
  // The panel has to stay active while the book slides out, so switching it off is left to a
  // sequence of its own.
  StartSequence(WaitForCloseMissionPanel());
}

TimedSequence InGameUIManager::WaitForCloseMissionPanel() {
  // As long as the slide in `CloseMissionPanel`. If one is changed and not the other, the book
  // either disappears early or lingers.
  co_await Wait(0.3f);
  if (SceneObject* panel = missionPanel.Get()) panel->SetActive(false);
}

void InGameUIManager::OnPauseCountDown() {
  // This ends the sequence instead of suspending it. Resuming starts a new `CountDown()`, so
  // progress held only inside the stopped one would not survive a pause.
  StopSequence(countDownRoutine);
}

void InGameUIManager::OnResumeCountDown() {
  // One clock only: a resume while the countdown still runs must not make it run twice as fast.
  StopSequence(countDownRoutine);
  if (InLevelController* controller = Controller()) {
    countDownRoutine = StartSequence(controller->CountDown());
  }
}

void InGameUIManager::OnInsufficientBalance() {
  StartSequence(InsufficientBalance());
}

// Flashes the balance red twice in about 0.8 seconds. It returns to the fixed balance colour and
// not to one read from the label, so a second call during a flash cannot take red for the normal
// colour.
TimedSequence InGameUIManager::InsufficientBalance() {
  constexpr Color kRed{1.f, 0.f, 0.f, 1.f};
  Ref<TextLabel> label = balanceText;
  for (int flash = 0; flash < 2; ++flash) {
    if (TextLabel* l = label.Get()) Tweens::ColorTo(*l, kRed, 0.2f);
    co_await Wait(0.3f);
    if (TextLabel* l = label.Get()) Tweens::ColorTo(*l, kBalanceColour, 0.2f);
    // The gap lets the 0.2 second return finish before the next red begins. After the last flash
    // there is nothing to wait for.
    if (flash == 0) co_await Wait(0.2f);
  }
}
