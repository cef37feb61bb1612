/*
 * Sets a level up from its data, places the starting members and reports the counters to the
 * interface. Awake copies the sheet's numbers, then Start begins the timers and fills the level.
 * From then on Update compares the counters with saved copies and raises an event on a difference,
 * so code that changes a counter need not announce the new total. Money is the exception: whoever
 * changes it calls OnMoneyChange. The saved copies start at -1, which makes the first comparison
 * report even a zero.
 */
#include "level/InLevelController.h"

#include <string>

#include "audio/SoundPlayer.h"
#include "core/SceneObject.h"
#include "crowds/IndividualSpeechBubbleController.h"
#include "crowds/PTUSpecialCrowd.h"
#include "crowds/TargetCrowd.h"
#include "level/Saturating.h"
#include "level/SaveFileError.h"
#include "level/SaveSystem.h"
#include "player/RayTest.h"

// Shared by the whole program rather than held per controller, so the value outlives a level until
// Awake resets it.
std::int32_t InLevelController::alertLevelValue = 0;

namespace {

// The balance as the HUD shows it: "$" and the amount with thousands grouped by "," ($1,500, $0).
std::string BalanceText(std::int32_t money) {
  const bool negative = money < 0;
  // Widened so that the lowest 32-bit value can be negated.
  long long magnitude = negative ? -static_cast<long long>(money) : money;
  std::string digits = std::to_string(magnitude);
  std::string grouped;
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    // A comma goes in where the digits still to come are a multiple of three. For 1500, n is 4 and
    // i = 1 leaves 3, giving 1,500. The i > 0 test keeps 100 from starting with a comma.
    if (i > 0 && (n - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  // The sign stands after the dollar sign, so -1500 reads $-1,500.
  return std::string("$") + (negative ? "-" : "") + grouped;
}

}  // namespace

void InLevelController::Awake() {
  crowdsNumber = levelData.crowdsNumber;
  policeNumber = levelData.policeNumber;
  equippedNumber = levelData.equippedNumber;
  money = levelData.defaultMoney;
  countDownNum = levelData.countdownTime;

  // The level is static, so without this reset a new level would begin with the alert of the
  // previous one.
  SetAlertLevel(0);
  GetRuntime().GetTime().targetFrameRate = 60;
  countDowner = 0.1f;
  // The depth is read once here and written back by LateUpdate, which otherwise takes its
  // coordinates from the spy.
  if (SceneObject* rig = mainCamParent.Get()) camPos.z = rig->GetTransform().Z();

  // The menu keeps its music playing into the first level only, right after the story.
  if (SceneObject* music = GetRuntime().Find("BackgroundMusic")) {
    try {
      if (SaveLoadSystem::SaveSystem::LoadLevel() == 1) {
        if (auto* player = music->Get<SoundPlayer>()) player->Play();
      }
    } catch (const SaveFileError&) {
      // An unreadable progress file only means no music here; the level plays on. The save
      // system has logged it, kept the file and told the interface (OnSaveProblem).
    }
  }

  // CountDown takes one off after each wait of countDowner, 0.1 s, so a sheet value of 60 becomes
  // 600 steps and still lasts about 60 seconds.
  countDownNum = Saturating::Multiply(countDownNum, 10);  // tenths
}

void InLevelController::Start() {
  Schedule(&InLevelController::EveryHalfSec, 0.5f, 0.5f);
  Schedule(&InLevelController::EveryThreeSec, 3.f, 3.f);
  StartSequence(DecreaseAlertLevelByTime());
  isInTransition = true;
  // The weights must exist before the first member is placed below, because RandomSpawn draws a
  // building from them. With indexTotal still 0 the members would stay where they were
  // instantiated.
  GetAttractiveIndex();
  // Update does not watch money, so the opening balance is reported here.
  OnMoneyChange();
  OnStartGameAnimation.Raise(1, 1);

  for (std::int32_t k = 0; k < crowdsNumber; ++k) {
    PlaceStartingMember(crowdsTemplate, currentCivilianCount);
  }
  for (std::int32_t k = 0; k < policeNumber; ++k) {
    PlaceStartingMember(policeTemplate, currentPoliceCount);
  }
  for (std::int32_t k = 0; k < equippedNumber; ++k) {
    PlaceStartingMember(crowdEquippedTemplate, currentPTUCount);
  }
  // The wanted target counts as a civilian.
  PlaceStartingMember(targetCrowdTemplate, currentCivilianCount);
}

// These events are static and outlive the controller, so each subscription needs its counterpart
// in OnDisable. Two sources, RayTest and PTUSpecialCrowd, feed the same alert handler.
void InLevelController::OnEnable() {
  PTUSpecialCrowd::OnDetectedBombs.Subscribe(this, &InLevelController::SpeechBubbleInstantiator);
  PTUSpecialCrowd::OnDriveAwayCrowdEvent.Subscribe(this, &InLevelController::DriveAway);
  TargetCrowd::OnTargetDeath.Subscribe(this, &InLevelController::OnTargetDeathGiveReward);
  RayTest::OnAlertLevelChanged.Subscribe(this, &InLevelController::OnAlertLevelChanged);
  PTUSpecialCrowd::OnAlertLevelChanged.Subscribe(this, &InLevelController::OnAlertLevelChanged);
}

void InLevelController::OnDisable() {
  PTUSpecialCrowd::OnDetectedBombs.Unsubscribe(this, &InLevelController::SpeechBubbleInstantiator);
  PTUSpecialCrowd::OnDriveAwayCrowdEvent.Unsubscribe(this, &InLevelController::DriveAway);
  TargetCrowd::OnTargetDeath.Unsubscribe(this, &InLevelController::OnTargetDeathGiveReward);
  RayTest::OnAlertLevelChanged.Unsubscribe(this, &InLevelController::OnAlertLevelChanged);
  PTUSpecialCrowd::OnAlertLevelChanged.Unsubscribe(this, &InLevelController::OnAlertLevelChanged);
}

void InLevelController::Update() {
  // Pruning comes before counting because the population is simply the size of this list.
  crowdsPruner_.Prune(crowds);

  const auto population = static_cast<std::int32_t>(crowds.size());
  if (population != savedPopulationNumber) {
    savedPopulationNumber = population;
    OnPopulationNumberChanged.Raise(std::to_string(population));
  }
  if (killedNumber != savedKilledNumber) {
    savedKilledNumber = killedNumber;
    OnKilledNumberChanged.Raise(std::to_string(killedNumber));
  }
  // The saved copy is a float. Whole numbers up to 16,777,216 convert to it exactly, so below that
  // no tick is missed by the comparison.
  if (static_cast<float>(countDownNum) != savedCountDownNumber) {
    savedCountDownNumber = static_cast<float>(countDownNum);
    // Whole tenths, shown without a decimal point ("600").
    OnCountDownNumberChanged.Raise(std::to_string(static_cast<long long>(savedCountDownNumber)));
  }
  // The counts by kind are kept by hand at spawns and losses and are not derived from the crowds
  // list, so a new way to add or remove a member must adjust them too.
  if (currentCivilianCount != savedCivilianNumber) {
    OnCivilianNumberChanged.Raise(std::to_string(currentCivilianCount));
    savedCivilianNumber = currentCivilianCount;
  }
  if (currentPTUCount != savedPTUNumber) {
    OnPTUNumberChanged.Raise(std::to_string(currentPTUCount));
    savedPTUNumber = currentPTUCount;
  }
  if (currentPoliceCount != savedPoliceNumber) {
    OnPoliceNumberChanged.Raise(std::to_string(currentPoliceCount));
    savedPoliceNumber = currentPoliceCount;
  }
}

// Nothing moves while either the spy or the rig is missing; the camera then stays at its last
// place.
void InLevelController::LateUpdate() {
  SceneObject* spy = playerSpy.Get();
  SceneObject* rig = mainCamParent.Get();
  if (spy == nullptr || rig == nullptr) return;
  const Vec2 p = spy->GetTransform().Position();
  camPos.x = p.x;
  camPos.y = p.y;
  rig->GetTransform().SetPosition({camPos.x, camPos.y});
  rig->GetTransform().SetZ(camPos.z);
}

void InLevelController::OnMoneyChange() {
  if (money == savedBalanceText) return;
  // Saved before the event is raised, so a listener that calls back in with the same balance
  // returns at once.
  savedBalanceText = money;
  OnBalanceTextChanged.Raise(BalanceText(money));
}

// Returns null when no template is set, so the result has to be checked.
SceneObject* InLevelController::HPBarInstantiator() {
  if (!hpBarTemplate) return nullptr;
  return &GetRuntime().Instantiate(hpBarTemplate, Vec2{0.f, 0.f}, 0.f, hpBarParent.Get());
}

void InLevelController::SpeechBubbleInstantiator(SceneObject* target, int message) {
  if (target == nullptr || !speechBubbleTemplate) return;

  // A member has one bubble at most: a new message replaces the old bubble instead of stacking on
  // it.
  if (auto old = currentSpeechBubbles.find(target->InstanceId());
      old != currentSpeechBubbles.end()) {
    // The pointer is taken before the erase, which invalidates the iterator. The entry may outlive
    // its bubble, hence the null test before destroying.
    IndividualSpeechBubbleController* bubble = old->second.Get();
    currentSpeechBubbles.erase(old);
    if (bubble != nullptr) GetRuntime().Destroy(bubble->Object());
  }

  SceneObject& created = GetRuntime().Instantiate(
      speechBubbleTemplate, target->GetTransform().Position(), 0.f, speechBubbleParent.Get());
  auto* bubble = created.Get<IndividualSpeechBubbleController>();
  if (bubble == nullptr) return;
  // Stored before the priority is set, because the map's size then includes this bubble: with two
  // others open, the third gets -3.
  currentSpeechBubbles[target->InstanceId()] = bubble->HandleAs<IndividualSpeechBubbleController>();
  bubble->Controlling(target, message);
  // Later bubbles get lower values, so they are the ones that step aside.
  bubble->layerPriority = -static_cast<std::int32_t>(currentSpeechBubbles.size());
}

// Drops the map entry and leaves the bubble object itself alone. A target without an entry is
// harmless.
void InLevelController::RemoveSpeechBubble(SceneObject* target) {
  if (target != nullptr) currentSpeechBubbles.erase(target->InstanceId());
}

// A death lowers the count silently; another departure also raises the change tag. The tag's
// second value tells the kinds apart: 0 here, 4 for PTU and 3 for police, as in Addcrowds and
// EveryThreeSec.
void InLevelController::DeductCivilianNumber(bool death) {
  currentCivilianCount -= 1;
  if (!death) OnPopulationChangeValueTagAnim.Raise(-1, 0);
}

void InLevelController::DeductPTUNumber(bool death) {
  currentPTUCount -= 1;
  if (!death) OnPopulationChangeValueTagAnim.Raise(-1, 4);
}

void InLevelController::DeductPoliceNumber(bool death) {
  currentPoliceCount -= 1;
  if (!death) OnPopulationChangeValueTagAnim.Raise(-1, 3);
}

// The kill limit is polled here and not at the kill itself, so the loss can come up to half a
// second later.
void InLevelController::EveryHalfSec() {
  GetRandomAttractObject();
  CheckKillLimit();
}
