#include "scenes/AutoplayBot.h"

#include <algorithm>
#include <limits>

#include "common/BombIndex.h"
#include "core/Runtime.h"
#include "core/SceneObject.h"
#include "level/InLevelController.h"
#include "level/SaveFileError.h"
#include "level/SaveSystem.h"
#include "nav/NavigationSystem.h"
#include "physics/Collider2D.h"
#include "physics/PhysicsWorld2D.h"
#include "player/SpyPlayer.h"
#include "scenes/PlayerControls.h"
#include "structures/BuildingHealth.h"
#include "ui/InGameUIManager.h"

namespace {

// A target the spy has not come 0.5 units closer to within this time is given up for another.
constexpr double kStuckSeconds = 4.0;
// After the bomb has gone off, the bot waits this much before it counts on what it did.
constexpr double kAfterBlastSeconds = 1.0;
// Within this distance of its target the bot picks the target's bomb on the way.
constexpr float kPreChooseDistance = 5.f;
// Frames the bot waits for the plant button to come back on after choosing a bomb.
constexpr int kPlantButtonFrames = 5;
// Bombs reach people this far; this many people around a building make it crowded, and there
// each point of a bomb's harm to people weighs like this much money.
constexpr float kBlastReach = 3.f;
constexpr int kCrowded = 3;
constexpr int kHarmPrice = 8;
constexpr int kDirtyBomb = 5;  // the bomb whose cloud poisons the whole city
// Seconds between two potions, and how near a blast healing is worth it.
constexpr double kPotionPause = 12.0;
constexpr float kHealingNear = 4.f;
constexpr double kHealingAfterBlast = 1.5;
// Seconds left on the countdown when the time potion is drunk.
constexpr float kTimeShort = 25.f;

// The potions the player owns: healing, time, earthquake; none when the file cannot be read.
std::vector<std::int32_t> OwnedPotions() {
  try {
    if (auto owned = SaveLoadSystem::SaveSystem::LoadTool()) return *owned;
  } catch (const SaveFileError&) {
  }
  return {};
}

const BombData& DataOf(const EntityManagerSheet& sheet, int index) {
  return *sheet.GetBombDataFromIndex(index);
}

// Seconds from launch to the blast of bomb `index`: the fuse its sequence reads, at least the
// two audible seconds of the long-fused kinds.
float FuseOf(const EntityManagerSheet& sheet, int index) {
  switch (index) {
    case 0:
      return sheet.Bomb0ExplodeTime;
    case 1:
      return std::max(2.f, sheet.Bomb1ExplodeTime);
    case 2:
      return sheet.Bomb2ExplodeTime;
    case 3:
      return sheet.Bomb3ExplodeTime;
    case 4:
      return sheet.Bomb4ExplodeTime;
    case 5:
      return std::max(2.f, sheet.Bomb6ExplodeTime);
    default:
      return std::max(2.f, sheet.Bomb7ExplodeTime);
  }
}

}  // namespace

void AutoplayBot::Awake() {
  rng_ = seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull;
  FindScene();
}

void AutoplayBot::OnEnable() {
  SpyPlayer::OnEnablePlantButton.Subscribe(this, &AutoplayBot::OnEnablePlantButton);
  InLevelController::OnPlantBombSuccessful.Subscribe(this, &AutoplayBot::OnPlantBombSuccessful);
}

void AutoplayBot::OnDisable() {
  SpyPlayer::OnEnablePlantButton.Unsubscribe(this, &AutoplayBot::OnEnablePlantButton);
  InLevelController::OnPlantBombSuccessful.Unsubscribe(this, &AutoplayBot::OnPlantBombSuccessful);
}

void AutoplayBot::OnEnablePlantButton(bool usable) {
  plantUsable_ = usable;
}

void AutoplayBot::OnPlantBombSuccessful(float deployTime) {
  plantStarted_ = true;
  plantTime_ = deployTime;
}

std::uint32_t AutoplayBot::NextRandom() {
  // splitmix64: small, fast and the same on every platform.
  std::uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

void AutoplayBot::FindScene() {
  FindPlayerControls(GetRuntime(), spy_, controller_, interface_);
}

int AutoplayBot::PendingDamage(const BuildingHealth& building) const {
  int sum = 0;
  for (const Pending& p : pending_) {
    if (p.building.Get() == &building) sum += p.damage;
  }
  return sum;
}

bool AutoplayBot::Doomed(const BuildingHealth& building) const {
  return building.isDead || building.hpNow - PendingDamage(building) <= 0;
}

BuildingHealth* AutoplayBot::ChooseTarget(Vec2 from) {
  InLevelController* controller = controller_.Get();
  if (controller == nullptr) return nullptr;
  const double now = GetRuntime().GameTimeExact();
  BuildingHealth* best = nullptr;
  BuildingHealth* fallback = nullptr;  // an avoided building, when nothing else is left
  float bestDistance = std::numeric_limits<float>::max();
  for (const Ref<SceneObject>& entry : controller->attractiveObjective) {
    SceneObject* o = entry.Get();
    BuildingHealth* b = o != nullptr ? o->Get<BuildingHealth>() : nullptr;
    if (b == nullptr || Doomed(*b)) continue;
    if (const auto avoid = avoidUntil_.find(b); avoid != avoidUntil_.end() && now < avoid->second) {
      if (fallback == nullptr) fallback = b;
      continue;
    }
    // A little noise from the bot's own generator settles near-ties without favouring the order
    // of the level file.
    const float noise = static_cast<float>(NextRandom() % 1000u) * 0.0005f;
    const float d = Vec2::Distance(from, o->GetTransform().Position()) + noise;
    if (d < bestDistance) {
      bestDistance = d;
      best = b;
    }
  }
  return best != nullptr ? best : fallback;
}

int AutoplayBot::PeopleAround(const BuildingHealth& building) const {
  const InLevelController* controller = controller_.Get();
  if (controller == nullptr) return 0;
  auto* world = GetRuntime().GetSystem<PhysicsWorld2D>();
  if (world == nullptr) return 0;
  return static_cast<int>(world
                              ->OverlapCircleAll(building.GetTransform().Position(), kBlastReach,
                                                 controller->crowdsMask)
                              .size());
}

int AutoplayBot::ChooseBomb(const BuildingHealth& building) const {
  const InLevelController* controller = controller_.Get();
  if (controller == nullptr) return -1;
  const int needed = building.hpNow - PendingDamage(building);
  // Around a crowded building the blast's harm to people weighs as much as the price: the kill
  // limit loses a level as surely as the clock.
  const bool crowded = PeopleAround(building) >= kCrowded;
  auto cost = [&](int i) {
    const int price = InLevelController::PriceOf(i);
    return crowded ? price + kHarmPrice * DataOf(controller->entityData, i).damageToCrowd() : price;
  };
  int finisher = -1;  // the cheapest bomb that brings the building down on its own
  int strongest = -1;
  for (int i = BombIndex::kFirstBomb; i <= BombIndex::kLastBomb; ++i) {
    if (i == kDirtyBomb) continue;  // its cloud hurts everyone in the city
    const int price = InLevelController::PriceOf(i);
    if (price > controller->money) continue;
    const int damage = DataOf(controller->entityData, i).damageToBuilding();
    if (damage >= needed &&
        (finisher < 0 || cost(i) < cost(finisher) ||
         (cost(i) == cost(finisher) &&
          damage > DataOf(controller->entityData, finisher).damageToBuilding()))) {
      finisher = i;
    }
    if (strongest < 0 || damage > DataOf(controller->entityData, strongest).damageToBuilding()) {
      strongest = i;
    }
  }
  // The dirty bomb only where nothing else can pay its way: a strong building and little money.
  const bool dirtyAffordable = InLevelController::PriceOf(kDirtyBomb) <= controller->money;
  if (dirtyAffordable && finisher < 0 &&
      DataOf(controller->entityData, kDirtyBomb).damageToBuilding() >
          (strongest >= 0 ? DataOf(controller->entityData, strongest).damageToBuilding() : 0) * 2) {
    return kDirtyBomb;
  }
  return finisher >= 0 ? finisher : strongest;
}

Vec2 AutoplayBot::SteerTowards(Vec2 from, const BuildingHealth& building) {
  auto* nav = GetRuntime().GetSystem<NavigationSystem>();
  const Vec2 centre = building.GetTransform().Position();
  if (nav == nullptr || !nav->HasArea()) return (centre - from).Normalized();
  const WalkableArea& area = nav->Area();
  auto& field = fields_[&building];
  if (!field) {
    field = std::make_unique<NavigationField>(
        NavigationField::Build(area, area.NearestWalkable(centre)));
  }
  const Vec2 goal = field->Goal();
  if (area.SegmentClear(from, goal)) return (goal - from).Normalized();
  Vec2 dir = field->Direction(from);
  if (dir.LengthSquared() < 0.25f) dir = field->DirectionOfNearestCell(from);
  return dir.Normalized();
}

void AutoplayBot::Update() {
  FindScene();
  SpyPlayer* spy = spy_.Get();
  InLevelController* controller = controller_.Get();
  if (spy == nullptr || controller == nullptr) return;
  Runtime& rt = GetRuntime();
  const double now = rt.GameTimeExact();
  for (const Pending& p : pending_) {
    // The blast itself comes a second before the bot counts on it.
    if (const BuildingHealth* b = p.building.Get(); b != nullptr &&
                                                    now >= p.until - kAfterBlastSeconds &&
                                                    lastBlastTime_ < p.until - kAfterBlastSeconds) {
      lastBlastAt_ = b->GetTransform().Position();
      lastBlastTime_ = p.until - kAfterBlastSeconds;
    }
  }
  std::erase_if(pending_,
                [now](const Pending& p) { return !p.building.Alive() || now >= p.until; });

  Vec2 dir{};
  const Vec2 at = spy->GetTransform().Position();
  if (controller->isGameEnding) {
    Steer(dir);
    if (goesOnAfterTheEnd) GoOnAfterTheEnd();
    return;
  }
  // The level waits for a tap after its start sequence; a tutorial's steps are read through
  // (the first press of next completes a step's typing, the second goes on).
  if (PressInterface("continue")) return;
  // Nobody at the controls reads a tutorial through (next on every step) and does nothing else.
  if (onlyStartsTheLevel) {
    (void)PressInterface("tuto-next");
    return;
  }
  // A tutorial's steps are done as they ask, one after the other; then the level is played.
  if (FollowTutorial(now, at, dir)) {
    Steer(dir);
    return;
  }
  PauseWhenAsked();

  switch (state_) {
    case State::Choosing:
      // The bomb panel: open it, press the item's slot, close it again; walking on meanwhile
      // when the choice was made on the way.
      if (ChooseThroughPanel()) state_ = afterChoosing_;
      if (afterChoosing_ == State::Walking) {
        if (BuildingHealth* target = target_.Get()) dir = SteerTowards(at, *target);
      }
      break;

    case State::Potion:
      StepPotion(now);
      break;

    case State::Planting:
      // The interface locks the joystick while a bomb is planted; the bot keeps still as well.
      if (now >= lockedUntil_) state_ = State::Walking;
      break;

    case State::Chosen: {
      // The bomb was chosen: closing the panel switched the plant button off until the spy looks
      // for a building again, so the bot presses it once it is back on.
      BuildingHealth* on = plantingOn_.Get();
      if (on == nullptr || Doomed(*on) || ++chosenFrames_ > kPlantButtonFrames) {
        state_ = State::Walking;
        break;
      }
      if (!plantUsable_) break;
      // Refused (the money ran short): think again.
      if (!PlantHere(now, *on, chosenBomb_)) state_ = State::Walking;
      break;
    }

    case State::Walking: {
      if (const int potion = ChoosePotion(now); potion >= 0) {
        BeginPotion(potion);
        break;
      }
      // A building in reach that still needs a bomb: plant there.
      Collider2D* nearby = SpyPlayer::nearbyStructure();
      BuildingHealth* reachable =
          nearby != nullptr ? nearby->Object().Get<BuildingHealth>() : nullptr;
      if (reachable != nullptr && !Doomed(*reachable) && plantUsable_) {
        const int bomb = ChooseBomb(*reachable);
        if (bomb >= 0) {
          chosenBomb_ = bomb;
          plantingOn_ = reachable->HandleAs<BuildingHealth>();
          chosenFrames_ = 0;
          panelStep_ = 0;
          panelFrames_ = 0;
          afterChoosing_ = State::Chosen;
          state_ = controller->bombIndex != bomb ? State::Choosing : State::Chosen;
          break;
        }
      }
      BuildingHealth* target = target_.Get();
      if (target == nullptr || Doomed(*target)) {
        target = ChooseTarget(at);
        target_ = target != nullptr ? target->HandleAs<BuildingHealth>() : Ref<BuildingHealth>();
        lastProgressTime_ = now;
        bestDistance_ = std::numeric_limits<float>::max();
      }
      if (target == nullptr) break;  // everything is down or doomed: wait for the blasts
      const float distance = Vec2::Distance(at, target->GetTransform().Position());
      if (distance < bestDistance_ - 0.5f) {
        bestDistance_ = distance;
        lastProgressTime_ = now;
      } else if (now - lastProgressTime_ > kStuckSeconds) {
        // Stuck in a corner: try another building for a while.
        avoidUntil_[target] = now + 2.0 * kStuckSeconds;
        target_ = {};
        break;
      }
      dir = SteerTowards(at, *target);
      // Close to the target: pick its bomb on the panel on the way, so that choosing costs no
      // standing still when the spy gets there.
      if (distance < kPreChooseDistance && plantingOn_.Get() != target) {
        if (const int bomb = ChooseBomb(*target); bomb >= 0 && bomb != controller->bombIndex) {
          BeginChoosingOnTheWay(bomb, *target);
        }
      }
      break;
    }
  }
  Steer(dir);
}

bool AutoplayBot::PlantHere(double now, BuildingHealth& building, int bomb) {
  InLevelController* controller = controller_.Get();
  if (controller == nullptr) return false;
  plantStarted_ = false;
  (void)PressInterface("plant");
  if (!plantStarted_) return false;
  ++planted_;
  const int damage = DataOf(controller->entityData, bomb).damageToBuilding();
  pending_.push_back(
      {building.HandleAs<BuildingHealth>(), damage,
       now + plantTime_ + FuseOf(controller->entityData, bomb) + kAfterBlastSeconds});
  lockedUntil_ = now + plantTime_;
  state_ = State::Planting;
  return true;
}

int AutoplayBot::StandingBuildings() const {
  const InLevelController* controller = controller_.Get();
  if (controller == nullptr) return 0;
  int standing = 0;
  for (const Ref<SceneObject>& entry : controller->attractiveObjective) {
    const SceneObject* o = entry.Get();
    const BuildingHealth* b = o != nullptr ? o->Get<BuildingHealth>() : nullptr;
    if (b != nullptr && !b->isDead) ++standing;
  }
  return standing;
}

int AutoplayBot::ChoosePotion(double now) {
  const InLevelController* controller = controller_.Get();
  const SpyPlayer* spy = spy_.Get();
  if (controller == nullptr || spy == nullptr || now < nextPotionTime_) return -1;
  const std::vector<std::int32_t> owned = OwnedPotions();
  auto has = [&owned](int potion) {
    const auto i = static_cast<std::size_t>(BombIndex::ToolSlot(potion));
    return i < owned.size() && owned[i] > 0;
  };
  const int standing = StandingBuildings();
  if (standing == 0) return -1;
  const float secondsLeft = static_cast<float>(controller->countDownNum) / 10.f;
  const float allSeconds = static_cast<float>(controller->levelData.countdownTime);
  if (has(BombIndex::kTimeTool) && secondsLeft < kTimeShort) return BombIndex::kTimeTool;
  // The earthquake shakes every building at once: worth it while several stand late in the
  // level, but it hurts half the people in the city, and those already hurt die: only where the
  // kill limit leaves room for a good share of the crowd.
  const auto people = static_cast<int>(controller->crowds.size());
  const int room = controller->levelData.killRestriction - controller->killedNumber;
  if (has(BombIndex::kEarthquakeTool) && standing >= 3 && secondsLeft < allSeconds * 0.6f &&
      people < room * 4) {
    return BombIndex::kEarthquakeTool;
  }
  if (has(BombIndex::kHealingTool) && now - lastBlastTime_ < kHealingAfterBlast &&
      Vec2::Distance(spy->GetTransform().Position(), lastBlastAt_) < kHealingNear) {
    return BombIndex::kHealingTool;
  }
  return -1;
}

void AutoplayBot::BeginPotion(int potion) {
  InLevelController* controller = controller_.Get();
  if (controller == nullptr) return;
  potion_ = potion;
  potionFrames_ = 0;
  chosenBomb_ = potion;
  panelStep_ = 0;
  panelFrames_ = 0;
  afterChoosing_ = State::Potion;
  state_ = State::Choosing;
}

void AutoplayBot::StepPotion(double now) {
  // The potion's button makes the plant button usable wherever the spy stands; pressing it
  // drinks the potion. Then back to the bombs.
  if (plantUsable_ && PressInterface("plant")) {
    nextPotionTime_ = now + kPotionPause;
    if (InLevelController* controller = controller_.Get()) {
      lockedUntil_ = now + controller->entityData.GetDeployTimeFromIndex(potion_);
    }
    state_ = State::Planting;
    potion_ = -1;
    return;
  }
  if (++potionFrames_ > kPlantButtonFrames) {
    nextPotionTime_ = now + kPotionPause;
    state_ = State::Walking;
  }
}
