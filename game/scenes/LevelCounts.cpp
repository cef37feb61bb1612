#include "scenes/LevelCounts.h"

#include "core/Runtime.h"
#include "core/SceneObject.h"
#include "crowds/IndividualSpeechBubbleController.h"
#include "crowds/PTUSpecialCrowd.h"
#include "level/InLevelController.h"
#include "physics/CircleCollider2D.h"
#include "player/RayTest.h"
#include "structures/HighBuildingSpecial.h"

namespace {

// A high building's ruin drives away the people around it (2 from its centre; a walker's
// bubble rides a little off its head).
constexpr float kRuinReach = 2.5f;
// The speech-bubble messages as the squad's event numbers them.
constexpr int kDefusing = 3;
constexpr int kDefused = 6;
// The kinds of a population change: 0 civilians, 3 police, 4 bomb squad.
constexpr int kCivilians = 0;
constexpr int kPolice = 3;
constexpr int kSquad = 4;

bool Shown(const Ref<SceneObject>& image) {
  const SceneObject* o = image.Get();
  return o != nullptr && o->ActiveSelf();
}

}  // namespace

std::string LevelTally::Line() const {
  auto n = [](const char* name, int value) {
    return std::string(name) + "=" + std::to_string(value);
  };
  return "counts: " + n("planted", planted) + " " + n("found", found) + " " +
         n("defused", defused) + " " + n("fled", fled) + " " + n("exclaimed", exclaimed) + " " +
         n("onlookers", onlookers) + " " + n("police", police) + " " + n("ptu", ptu) + " " +
         n("hospital", hospital) + " " + n("driveaway", driveaway) + " " + n("detected", detected) +
         " " + n("tools", tools);
}

void LevelCounts::Awake() {
  Runtime& rt = GetRuntime();
  if (auto* controller = rt.FindObjectOfType<InLevelController>()) {
    controller_ = controller->HandleAs<InLevelController>();
    lastKilled_ = controller->killedNumber;
    for (const Ref<SceneObject>& entry : controller->attractiveObjective) {
      SceneObject* building = entry.Get();
      if (building == nullptr) continue;
      if (auto* high = building->Get<HighBuildingSpecial>()) {
        highBuildings_.push_back(high->HandleAs<HighBuildingSpecial>());
      }
    }
  }
  if (SceneObject* bombs = rt.Find("Bombs")) bombs_ = bombs->Handle();
  if (SceneObject* bubbles = rt.Find("SpeechBubbles")) bubbles_ = bubbles->Handle();
}

void LevelCounts::OnEnable() {
  PTUSpecialCrowd::OnDetectedBombs.Subscribe(this, &LevelCounts::OnDetectedBombs);
  InLevelController::OnPopulationChangeValueTagAnim.Subscribe(this,
                                                              &LevelCounts::OnPopulationChange);
  RayTest::OnAlertLevelChanged.Subscribe(this, &LevelCounts::OnWatcherAlert);
  InLevelController::OnToolsChanged.Subscribe(this, &LevelCounts::OnToolsChanged);
}

void LevelCounts::OnDisable() {
  PTUSpecialCrowd::OnDetectedBombs.Unsubscribe(this, &LevelCounts::OnDetectedBombs);
  InLevelController::OnPopulationChangeValueTagAnim.Unsubscribe(this,
                                                                &LevelCounts::OnPopulationChange);
  RayTest::OnAlertLevelChanged.Unsubscribe(this, &LevelCounts::OnWatcherAlert);
  InLevelController::OnToolsChanged.Unsubscribe(this, &LevelCounts::OnToolsChanged);
}

void LevelCounts::OnDetectedBombs(SceneObject* /*member*/, int message) {
  if (message == kDefusing) ++tally_.found;
  if (message == kDefused) ++tally_.defused;
}

void LevelCounts::OnPopulationChange(int number, int kind) {
  if (kind == kPolice) tally_.police += number;
  if (kind == kSquad) tally_.ptu += number;
  // A hospital takes one from the dead just before it sends the person back out; the onlookers
  // a blast brings in come without that.
  if (kind == kCivilians) {
    const InLevelController* c = controller_.Get();
    if (c != nullptr && c->killedNumber < lastKilled_) {
      tally_.hospital += lastKilled_ - c->killedNumber;
      lastKilled_ = c->killedNumber;
    } else if (number > 0) {
      tally_.onlookers += number;  // a person walking off the map is no onlooker less
    }
  }
}

void LevelCounts::OnWatcherAlert(int /*level*/) {
  ++tally_.detected;
}

void LevelCounts::OnToolsChanged() {
  ++tally_.tools;
}

void LevelCounts::WatchBombs() {
  SceneObject* parent = bombs_.Get();
  if (parent == nullptr) return;
  for (const auto& child : parent->Children()) {
    if (child == nullptr || !seenBombs_.insert(child->InstanceId()).second) continue;
    ++tally_.planted;
    liveBombs_[child->InstanceId()] = {child->Handle()};
  }
  // A bomb that goes off first gives up its collider, then leaves; one taken away unexploded
  // still has it when it is destroyed.
  for (auto it = liveBombs_.begin(); it != liveBombs_.end();) {
    SceneObject* bomb = it->second.bomb.Get();
    const auto* collider = bomb != nullptr ? bomb->Get<CircleCollider2D>() : nullptr;
    const bool fuseEnded = collider == nullptr || !collider->Enabled();
    if (bomb != nullptr && !bomb->IsDestroying() && !fuseEnded) {
      ++it;
      continue;
    }
    if (bomb != nullptr && !fuseEnded) {
      ++tally_.removedUnexploded;
    } else {
      ++tally_.exploded;
    }
    it = liveBombs_.erase(it);
  }
}

void LevelCounts::WatchBubbles() {
  SceneObject* parent = bubbles_.Get();
  if (parent == nullptr) return;
  // The ruins that fell this frame: the people alarmed around them now were driven off by them.
  std::vector<Vec2> freshRuins;
  for (const Ref<HighBuildingSpecial>& entry : highBuildings_) {
    const HighBuildingSpecial* high = entry.Get();
    if (high == nullptr || !high->hasGetIndex) continue;
    if (ruinsCounted_.insert(high->Object().InstanceId()).second) {
      freshRuins.push_back(high->GetTransform().Position());
    }
  }
  for (const auto& child : parent->Children()) {
    if (child == nullptr || !seenBubbles_.insert(child->InstanceId()).second) continue;
    const auto* bubble = child->Get<IndividualSpeechBubbleController>();
    if (bubble == nullptr) continue;
    if (Shown(bubble->questionImage)) ++tally_.onlookers;
    if (!Shown(bubble->exclaminationImage)) continue;
    ++tally_.exclaimed;
    const SceneObject* person = bubble->target.Get();
    if (person == nullptr) continue;
    fledPeople_.insert(person->InstanceId());
    for (Vec2 ruin : freshRuins) {
      if (Vec2::Distance(person->GetTransform().Position(), ruin) <= kRuinReach) {
        ++tally_.driveaway;
        break;
      }
    }
  }
  tally_.fled = static_cast<int>(fledPeople_.size());
}

void LevelCounts::LateUpdate() {
  WatchBombs();
  WatchBubbles();
  if (const InLevelController* c = controller_.Get()) lastKilled_ = c->killedNumber;
}
