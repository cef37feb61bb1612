/*
 * Creates crowd members and steers them between buildings by weighted chance. GetAttractiveIndex
 * builds the weights, and GetRandomAttract draws from them for spawning, wandering and fleeing;
 * until the weights exist it returns null. New members are appended to crowds, from which the
 * half-second timer picks someone to send off. AttractCrowdNow and DriveAway instead find people
 * near a spot through their colliders.
 */
#include <array>
#include <optional>
#include <string_view>

#include "core/Random.h"
#include "core/SceneObject.h"
#include "crowds/IndividualCrowd.h"
#include "crowds/PTUSpecialCrowd.h"
#include "level/InLevelController.h"
#include "nav/PathAgent.h"
#include "physics/Collider2D.h"
#include "physics/PhysicsWorld2D.h"

namespace {

constexpr std::array<std::string_view, 10> kBuildingKinds = {
    "Supermarket", "Shop",         "PoliceStation", "Bookshop", "Park",
    "Hospital",    "HighBuilding", "SignalTower",   "Library",  "Factory"};

bool IsBuildingKind(std::string_view tag) {
  for (std::string_view kind : kBuildingKinds) {
    if (kind == tag) return true;
  }
  return false;
}

// The building table's value for a kind tag ("Shop", "Shop" + "Detect"); none for other tags.
std::optional<std::int32_t> KindValue(const EntityManagerSheet& sheet, std::string_view tag,
                                      std::string_view suffix) {
  // Other tags stop here and never reach the sheet, which lets callers tell an unknown kind from a
  // value.
  if (!IsBuildingKind(tag)) return std::nullopt;
  std::string name(tag);
  name += suffix;
  return sheet.GetBuildingValue(name);
}

// The crowd member a collider belongs to: the object carrying its IndividualCrowd (the collider
// may sit on a child), else the collider's own object.
SceneObject& MemberOf(Collider2D& collider) {
  if (auto* member = collider.Object().GetInParent<IndividualCrowd>()) return member->Object();
  return collider.Object();
}

// Null when the member carries no agent, so callers test it before setting speed or destination.
PathAgent* AgentOf(SceneObject& member) {
  return member.GetInChildren<PathAgent>(true);
}

}  // namespace

std::vector<Collider2D*> InLevelController::CrowdsInCircle(Vec2 centre, float radius) {
  return GetRuntime().GetOrAddSystem<PhysicsWorld2D>().OverlapCircleAll(centre, radius, crowdsMask);
}

std::vector<Collider2D*> InLevelController::CrowdsInBox(Vec2 centre, Vec2 size) {
  return GetRuntime().GetOrAddSystem<PhysicsWorld2D>().OverlapBoxAll(centre, size, 0.f, crowdsMask);
}

void InLevelController::GetAttractiveIndex() {
  // Total and weights are rebuilt from nothing, so the method can run again after the list of
  // buildings changes.
  indexTotal = 0;
  attractiveIndex = {};
  for (const Ref<SceneObject>& entry : attractiveObjective) {
    const SceneObject* building = entry.Get();
    // An entry that is not a building of a known kind weighs 0 instead of being left out, so
    // the weights stay paired with the buildings by position and it is simply never drawn.
    std::int32_t weight = 0;
    if (building != nullptr) weight = KindValue(entityData, building->Tag(), "").value_or(0);
    attractiveIndex.push_back(weight);
    // The total must stay the exact sum of the weights, since GetRandomAttract draws its number
    // below it.
    indexTotal += weight;
  }
}

SceneObject* InLevelController::GetRandomAttract() {
  // No building with a positive weight: there is no destination to draw, and callers skip.
  if (indexTotal <= 0) return nullptr;
  // Each building owns a stretch of numbers as long as its weight. With weights 3, 0 and 5, r runs
  // from 0 to 7: 0 to 2 picks the first, 3 to 7 the third, and the second has no number.
  const int r = Random::Int(0, indexTotal - 1);
  std::int32_t start = 0;
  const std::size_t n = std::min(attractiveIndex.size(), attractiveObjective.size());
  for (std::size_t i = 0; i < n; ++i) {
    const std::int32_t weight = attractiveIndex[i];
    // This too can be null, when the drawn building no longer exists, so callers test the result
    // in any case.
    if (weight > 0 && r >= start && r <= start + weight - 1) return attractiveObjective[i].Get();
    start += weight;
  }
  return nullptr;
}

void InLevelController::RandomSpawn(SceneObject& crowd) {
  SceneObject* building = GetRandomAttract();
  // Without a building the member stays where it was instantiated.
  if (building == nullptr) return;
  // The offset, up to 0.7 on both axes, keeps people drawn to the same building from standing on
  // one point.
  const float dx = Random::Float(0.f, 0.7f);
  const float dy = Random::Float(0.f, 0.7f);
  crowd.GetTransform().SetPosition(building->GetTransform().Position() + Vec2{dx, dy});
}

// The counter comes in by reference so that one method serves all kinds. It rises only once a
// member exists; a missing template leaves it alone.
void InLevelController::PlaceStartingMember(const Template& tmpl, std::int32_t& counter) {
  if (!tmpl) return;
  SceneObject& member = GetRuntime().Instantiate(tmpl, crowdBackground.Get());
  crowds.push_back(member.Handle());
  // Varies the walking pace: a template speed of 2 ends up between 1.6 and 2.4.
  const float speedFactor = Random::Float(0.8f, 1.2f);
  if (PathAgent* agent = AgentOf(member)) agent->SetMaxSpeed(agent->MaxSpeed() * speedFactor);
  RandomSpawn(member);
  counter += 1;
}

void InLevelController::GetRandomAttractObject() {
  if (crowds.empty()) return;
  // Both bounds are included, so four rolls in five pass. On the half-second timer that sends off
  // about 1.6 members a second.
  if (Random::Int(0, 4) <= 3) StartAttract(Random::Int(0, static_cast<int>(crowds.size()) - 1));
}

void InLevelController::StartAttract(int a) {
  if (a < 0 || static_cast<std::size_t>(a) >= crowds.size()) return;
  // An entry can be dead between two prunings, so this round may simply move nobody.
  SceneObject* member = crowds[static_cast<std::size_t>(a)].Get();
  if (member == nullptr) return;
  SceneObject* building = GetRandomAttract();
  if (building == nullptr) return;
  if (PathAgent* agent = AgentOf(*member)) {
    agent->SetDestination(building->GetTransform().Position());
  }
}

// Spawns as PlaceStartingMember does but leaves the counting to the caller, which uses the null
// result to skip both the counter and the event.
SceneObject* InLevelController::SpawnReinforcement(const Template& tmpl) {
  if (!tmpl) return nullptr;
  SceneObject& member = GetRuntime().Instantiate(tmpl, crowdBackground.Get());
  crowds.push_back(member.Handle());
  const float speedFactor = Random::Float(0.8f, 1.2f);
  if (PathAgent* agent = AgentOf(member)) agent->SetMaxSpeed(agent->MaxSpeed() * speedFactor);
  RandomSpawn(member);
  return &member;
}

void InLevelController::EveryThreeSec() {
  // The draw has 200 values, so alert 50 brings police in a quarter of the rounds and alert 100 in
  // half of them.
  if (Random::Int(0, 199) < alertLevel()) {
    if (SpawnReinforcement(policeTemplate) != nullptr) {
      currentPoliceCount += 1;
      OnPopulationChangeValueTagAnim.Raise(1, 3);
    }
  }
  // Starting at 20 means that up to alert 20 none of these come. At 50, 30 of the 180 values pass,
  // one round in six.
  if (Random::Int(20, 199) < alertLevel()) {
    if (SpawnReinforcement(crowdEquippedTemplate) != nullptr) {
      currentPTUCount += 1;
      OnPopulationChangeValueTagAnim.Raise(1, 4);
    }
  }
}

void InLevelController::Addcrowds(int r) {
  StartSequence(AddCrowdRoutine(r));
  // The whole number is announced at once, while the members arrive one every half second.
  OnPopulationChangeValueTagAnim.Raise(r, 0);
}

TimedSequence InLevelController::AddCrowdRoutine(int r) {
  for (int k = 0; k < r; ++k) {
    AddCrowd(1);
    co_await Wait(0.5f);
  }
}

void InLevelController::AddCrowd(int number) {
  for (int k = 0; k < number; ++k) {
    // Without spawn points or a template nobody is added, and the counter stays as it is.
    if (randomSpawnPoints.empty() || !crowdsTemplate) return;
    const Vec2 point = randomSpawnPoints[static_cast<std::size_t>(
        Random::Int(0, static_cast<int>(randomSpawnPoints.size()) - 1))];
    SceneObject& member =
        GetRuntime().Instantiate(crowdsTemplate, point, 0.f, crowdBackground.Get());
    currentCivilianCount += 1;
    crowds.push_back(member.Handle());
    PathAgent* agent = AgentOf(member);
    SceneObject* building = GetRandomAttract();
    // A member that gets no destination here is still counted and listed, and StartAttract may
    // send it off later.
    if (agent != nullptr && building != nullptr) {
      agent->SetDestination(building->GetTransform().Position());
    }
    const float speedFactor = Random::Float(0.9f, 1.1f);
    if (agent != nullptr) agent->SetMaxSpeed(agent->MaxSpeed() * speedFactor);
  }
}

void InLevelController::AttractCrowdNow(Vec3 position, int range, int attractiveIndexValue) {
  StartSequence(acn(position, range, attractiveIndexValue));
}

TimedSequence InLevelController::acn(Vec3 position, int range, int attractiveIndexValue) {
  const Vec2 spot{position.x, position.y};
  // Five passes a second apart, with a new search in each, also reach people who walk in later. No
  // collider pointer is kept across the wait, during which its object could disappear.
  for (int pass = 0; pass < 5; ++pass) {
    const auto side = static_cast<float>(range);
    // Here the range is the full side of the box, so 2 reaches 1 unit from the centre along each
    // axis. DriveAway uses it as a radius.
    for (Collider2D* collider : CrowdsInBox(spot, {side, side})) {
      if (collider == nullptr) continue;
      // The comparison is strict: a value of 5 attracts on 1 to 4, four times in ten. At 1 or less
      // nobody comes, and it takes 11 for everybody to.
      if (Random::Int(1, 10) < attractiveIndexValue) {
        SceneObject& member = MemberOf(*collider);
        if (PathAgent* agent = AgentOf(member)) agent->SetDestination(spot);
        SpeechBubbleInstantiator(&member, 1);
      }
    }
    co_await Wait(1.f);
  }
}

void InLevelController::DriveAway(SceneObject* building, int range, float detectBonus) {
  if (building == nullptr) return;
  const Vec2 centre = building->GetTransform().Position();

  // Fleeing needs somewhere else to go: a weighted building other than this one. Without one the
  // redraw below would never end, so nobody flees.
  bool hasOtherDestination = false;
  const std::size_t n = std::min(attractiveIndex.size(), attractiveObjective.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Compared by object and not by tag, so a second building of the same kind is a valid place to
    // flee to.
    if (attractiveIndex[i] > 0 && attractiveObjective[i].Get() != building) {
      hasOtherDestination = true;
    }
  }

  for (Collider2D* collider : CrowdsInCircle(centre, static_cast<float>(range))) {
    if (collider == nullptr) continue;
    SceneObject& member = MemberOf(*collider);
    // PTU members are left out before the roll; they neither flee nor show this bubble.
    if (member.GetInChildren<PTUSpecialCrowd>(true) != nullptr) continue;
    if (!GetRandomDetectIndex(detectBonus, building)) continue;
    if (!hasOtherDestination) continue;
    SceneObject* destination = nullptr;
    // Bounded as a last guard: with another weighted building this ends long before.
    for (int draw = 0; draw < 10000; ++draw) {
      destination = GetRandomAttract();
      // A null draw ends the loop as well. The member then keeps its present destination but still
      // gets the bubble.
      if (destination != building) break;
    }
    if (destination == building) continue;
    if (PathAgent* agent = AgentOf(member); agent != nullptr && destination != nullptr) {
      agent->SetDestination(destination->GetTransform().Position());
    }
    SpeechBubbleInstantiator(&member, 2);
  }
}

// Rolls 1 to 10 against the bonus times the building's detect factor. A bonus of 2 and a factor of
// 3 make 6, so six rolls in ten succeed; below 1 none do, and from 10 up all do. A building of
// another kind, or none, leaves the bonus unscaled.
bool InLevelController::GetRandomDetectIndex(float detectBonus, SceneObject* building) {
  const int d = Random::Int(1, 10);
  if (building != nullptr) {
    if (auto factor = KindValue(entityData, building->Tag(), "Detect")) {
      detectBonus *= static_cast<float>(*factor);
    }
  }
  return detectBonus >= static_cast<float>(d);
}
