/*
 * Carries a bomb from launch to removal. Launch starts the fuse sequence of the bomb's type, which
 * waits, has BombExplode deal the damage, draw onlookers and shake the camera, and then plays the
 * sound and effect and schedules the bomb's destruction. Awake supplies the level controller and
 * the camera. Both are kept as handles and fetched again after a wait, since they may be gone by
 * then.
 */
#include "structures/BombExploding.h"

#include <array>
#include <cctype>
#include <limits>
#include <string_view>
#include <vector>

#include "audio/SoundPlayer.h"
#include "common/BombIndex.h"
#include "core/Random.h"
#include "core/SceneObject.h"
#include "crowds/IndividualCrowd.h"
#include "level/InLevelController.h"
#include "physics/CircleCollider2D.h"
#include "physics/PhysicsWorld2D.h"
#include "render/ParticleEffect.h"
#include "structures/BuildingHealth.h"
#include "tween/TransformTweens.h"

namespace {

// Where the camera rests between shakes (its rig moves it around the map).
constexpr Vec2 kCameraRest{0.f, 0.f};
constexpr float kCameraDepth = -10.f;

// The last two seconds of a long fuse are the audible ones.
constexpr float kLastFuseSeconds = 2.f;

void PutCameraAtRest(SceneObject& camera) {
  camera.GetTransform().SetLocalPosition(kCameraRest);
  camera.GetTransform().SetZ(kCameraDepth);
}

// A handle that is unset or no longer alive means silence, not an error.
void PlayShared(const Ref<SoundPlayer>& player) {
  if (SoundPlayer* p = player.Get()) p->Play();
}

// A 16-bit integer as written in a name: optional spaces, an optional sign, decimal digits.
std::optional<std::int16_t> ParseInt16(std::string_view text) {
  // isspace is undefined for negative values, so the char is made unsigned first.
  auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Blank text and a lone sign both end up here.
  if (text.empty()) return std::nullopt;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // Stops long digit strings before the value can overflow. 32768 itself passes, because
    // "-32768" is valid; the range check below then refuses it without the minus.
    if (value > 32768) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < std::numeric_limits<std::int16_t>::min() ||
      value > std::numeric_limits<std::int16_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int16_t>(value);
}

// The fuse sequence of each bomb type, by type.
constexpr std::array<TimedSequence (BombExploding::*)(), BombIndex::kBombCount> kFuses{
    &BombExploding::Bomb0, &BombExploding::Bomb1, &BombExploding::Bomb2, &BombExploding::Bomb3,
    &BombExploding::Bomb4, &BombExploding::Bomb5, &BombExploding::Bomb6,
};

}  // namespace

// If a link in this chain is missing the handles stay unset, and the bomb still explodes, without
// fuse sound, onlookers or camera shake.
void BombExploding::Awake() {
  SceneObject* main = GetRuntime().Find("MainController");
  if (main == nullptr) return;
  auto* controller = main->Get<InLevelController>();
  if (controller == nullptr) return;
  inLevelController = controller->HandleAs<InLevelController>();
  mainCam = controller->mainCam;
}

// Skips the first four characters whatever they are: "Bomb12" gives 12, while "Bomb" and "Bomb3x"
// give nothing.
std::optional<std::int16_t> BombExploding::IndexFromName() const {
  const std::string& name = Object().Name();
  if (name.size() < 4) return std::nullopt;
  return ParseInt16(std::string_view(name).substr(4));
}

void BombExploding::Launch(SceneObject* target) {
  // Kept as a handle because the target may be destroyed while the fuse burns.
  Ihit = target != nullptr ? target->Handle() : Ref<SceneObject>{};
  if (!OnThrowBombImage.Empty()) {
    // A bomb without an index in its name has no picture to throw.
    if (const auto index = IndexFromName()) OnThrowBombImage.Raise(*index, target);
  }

  // The type is the bomb index of its fuse sequence and of its explosion record.
  const auto type = static_cast<std::int32_t>(bombType);
  float flashSize = 0.f;
  // The sign is checked before the cast, which would turn -1 into a huge index.
  if (type >= 0 && static_cast<std::size_t>(type) < kFuses.size()) {
    // Calls the member function from the table and hands its sequence over to run across later
    // frames. An unknown type starts none and leaves the flash size at 0.
    StartSequence((this->*kFuses[static_cast<std::size_t>(type)])());
    flashSize = entityManager.GetBombDataFromIndex(type)->range();
  }

  if (bombRadiusVisualiser) {
    // Created without a parent, so the flash has its own lifetime of one second.
    SceneObject& flash =
        GetRuntime().Instantiate(bombRadiusVisualiser, GetTransform().Position(), 0.f, nullptr);
    if (auto* particles = flash.GetInChildren<ParticleEffect>(true)) {
      particles->startSize = flashSize;
    }
    GetRuntime().Destroy(flash, 1.f);
  }
}

// The plain fuse: the sound starts at once and the blast follows after the full time.
TimedSequence BombExploding::Bomb0() {
  if (InLevelController* c = inLevelController.Get()) PlayShared(c->fusingPlayer);
  co_await Wait(entityManager.Bomb0ExplodeTime);
  BombExplode(entityManager.Bomb0Data());
  BombExplodingParticleNormal(explosion0, explodingParticleNormal);
}

TimedSequence BombExploding::Bomb1() {
  // The wait is split so that the sound covers only the end while the total stays the same: a fuse
  // of 5 seconds is silent for 3 and audible for 2.
  co_await Wait(entityManager.Bomb1ExplodeTime - kLastFuseSeconds);
  if (InLevelController* c = inLevelController.Get()) PlayShared(c->fusingPlayer);
  co_await Wait(kLastFuseSeconds);
  BombExplode(entityManager.Bomb1Data());
  BombExplodingParticleNormal(explosion1, explodingParticleNormal);
}

TimedSequence BombExploding::Bomb2() {
  if (InLevelController* c = inLevelController.Get()) PlayShared(c->fusingPlayer);
  co_await Wait(entityManager.Bomb2ExplodeTime);
  BombExplode(entityManager.Bomb2Data());
  // Fetched again, because the controller seen before the wait may no longer exist.
  if (InLevelController* c = inLevelController.Get()) {
    const Vec2 p = GetTransform().Position();
    c->AttractCrowdNow(Vec3{p.x, p.y, GetTransform().Z()}, 16, 6);
  }
  // Started as a sequence of its own because it contains a wait, unlike
  // BombExplodingParticleNormal.
  StartSequence(BombExplodingParticleFirework());
}

TimedSequence BombExploding::Bomb3() {
  if (InLevelController* c = inLevelController.Get()) PlayShared(c->c4BeepPlayer);
  co_await Wait(entityManager.Bomb3ExplodeTime);
  BombExplode(entityManager.Bomb3Data());
  // The clip number does not follow the type: type 3 plays explosion2, type 4 explosion0 and type
  // 5 explosion1.
  BombExplodingParticleNormal(explosion2, explodingParticleNormal);
}

TimedSequence BombExploding::Bomb4() {
  if (InLevelController* c = inLevelController.Get()) PlayShared(c->fusingPlayer);
  co_await Wait(entityManager.Bomb4ExplodeTime);
  BombExplode(entityManager.Bomb4Data());
  BombExplodingParticleNormal(explosion0, explodingParticleNormal);
}

// The dirty bomb is timed by the sixth fuse field and the special bomb by the seventh; the fifth
// is read by no bomb.
TimedSequence BombExploding::Bomb5() {
  co_await Wait(entityManager.Bomb6ExplodeTime - kLastFuseSeconds);
  if (InLevelController* c = inLevelController.Get()) PlayShared(c->fusingPlayer);
  co_await Wait(kLastFuseSeconds);
  if (InLevelController* c = inLevelController.Get()) c->StartToxic();
  BombExplode(entityManager.Bomb5Data());
  BombExplodingParticleNormal(explosion1, dirtyBombParticle);
}

TimedSequence BombExploding::Bomb6() {
  co_await Wait(entityManager.Bomb7ExplodeTime - kLastFuseSeconds);
  if (InLevelController* c = inLevelController.Get()) PlayShared(c->fusingPlayer);
  co_await Wait(kLastFuseSeconds);
  // The damage record matches the type, though the time comes from the field numbered one higher.
  BombExplode(entityManager.Bomb6Data());
  BombExplodingParticleNormal(specialExplosion, explodingParticleNormal);
}

// Works in a fixed order: find everyone and everything in range, hurt buildings, hurt people, then
// add onlookers and shake the camera. Both lists are complete before the first hit, so what a hit
// destroys or moves cannot change who is in range.
void BombExploding::BombExplode(const BombData& bombData) {
  const std::int32_t damageToBuilding = bombData.damageToBuilding();
  const std::int32_t damageToCrowd = bombData.damageToCrowd();
  const std::int32_t addRangeMin = bombData.addRangeMin();
  const std::int32_t addRangeMax = bombData.addRangeMax();
  const float shakeForce = bombData.shakeForce();
  const float shakeDuration = bombData.shakeDuration();
  const float waitSecondsTodestroy = bombData.waitSecondsTodestroy();
  const float range = bombData.range();

  auto& physics = GetRuntime().GetOrAddSystem<PhysicsWorld2D>();
  const Vec2 centre = GetTransform().Position();
  // Handles, because hurting one member may end another before the list is done.
  std::vector<Ref<IndividualCrowd>> crowdList;
  // The collider may sit on a child, so the crowd member is looked for upwards. A collider without
  // one adds an empty handle, which the damage loop skips.
  for (Collider2D* c : physics.OverlapCircleAll(centre, range, crowdsMask)) {
    auto* crowd = c->Object().GetInParent<IndividualCrowd>();
    crowdList.push_back(crowd != nullptr ? crowd->HandleAs<IndividualCrowd>()
                                         : Ref<IndividualCrowd>{});
  }
  std::vector<Ref<BuildingHealth>> buildingList;
  for (Collider2D* c : physics.OverlapCircleAll(centre, range, buildingsMask)) {
    auto* building = c->Object().GetInParent<BuildingHealth>();
    buildingList.push_back(building != nullptr ? building->HandleAs<BuildingHealth>()
                                               : Ref<BuildingHealth>{});
  }

  // A building with two colliders in the circle is hit twice; only its own death check (the
  // frame after) stops further hits.
  for (const auto& entry : buildingList) {
    BuildingHealth* building = entry.Get();
    if (building != nullptr && !building->isDead) {
      building->HPController(damageToBuilding, waitSecondsTodestroy);
    }
  }
  for (const auto& entry : crowdList) {
    IndividualCrowd* crowd = entry.Get();
    // Get gives null for a member that an earlier hit removed, and one without hit points left is
    // not hurt again.
    if (crowd != nullptr && crowd->hp > 0) crowd->HPController(damageToCrowd, 2);
  }

  // The upper bound is excluded; an empty range (min = max) gives min without a draw.
  const std::int32_t onlookers =
      addRangeMax - 1 >= addRangeMin ? Random::Int(addRangeMin, addRangeMax - 1) : addRangeMin;
  InLevelController* controller = inLevelController.Get();
  // With bounds 2 and 5 the draw gives 2, 3 or 4. A result of 0 or less adds nobody.
  if (onlookers >= 1 && controller != nullptr) controller->Addcrowds(onlookers);

  if (SceneObject* camera = mainCam.Get()) {
    // Done before the shake, so that a new one does not start from wherever an earlier one had
    // moved the camera.
    PutCameraAtRest(*camera);
    Tweens::ShakePosition(camera->GetTransform(), shakeDuration, Vec2{shakeForce, 2.f * shakeForce},
                          10, 90.f, false, true);
  }
  StartSequence(ShakePositionReset(shakeDuration));
}

// Plays the clip, shows the effect on the target and schedules the clean-up. The sound object gets
// 1.5 seconds, the effect 1 and the bomb 2.
void BombExploding::BombExplodingParticleNormal(const std::string& clip, const Template& effect) {
  Runtime& runtime = GetRuntime();
  SoundPlayer* player = audioEffectPlayer.Get();
  if (player != nullptr) {
    // The clip has to be set before Play, since the one player serves whichever explosion is asked
    // for.
    player->clip = SoundClip(clip);
    player->Play();
  }
  SceneObject* hit = Ihit.Get();
  SceneObject* effectObject = nullptr;
  // If the target is already gone there is no effect, but the sound still plays.
  if (hit != nullptr && effect) {
    effectObject = &runtime.Instantiate(effect, hit->GetTransform().Position(), 0.f, hit);
  }
  if (player != nullptr) runtime.Destroy(player->Object(), 1.5f);
  if (effectObject != nullptr) runtime.Destroy(*effectObject, 1.f);
  // The sound outlives the bomb.
  if (player != nullptr) player->Object().SetParent(nullptr);
  // Gone from the bomb squad's searches at once, not at the end of the frame.
  if (auto* collider = Object().Get<CircleCollider2D>()) {
    collider->SetEnabled(false);
    runtime.Destroy(*collider);
  }
  // The camera reset that BombExplode started uses this component's mainCam, and this delay leaves
  // it time to run.
  runtime.Destroy(Object(), 2.f);
}

// Same sound and effect steps as the normal explosion, but the bomb goes about 2.5 seconds after
// the blast: half a second of waiting and then the 2 second delay.
TimedSequence BombExploding::BombExplodingParticleFirework() {
  Runtime& runtime = GetRuntime();
  SoundPlayer* player = audioEffectPlayer.Get();
  if (player != nullptr) {
    player->clip = SoundClip(fireworkExplosion);
    player->Play();
  }
  SceneObject* hit = Ihit.Get();
  SceneObject* effectObject = nullptr;
  if (hit != nullptr && fireworkParticle) {
    effectObject = &runtime.Instantiate(fireworkParticle, hit->GetTransform().Position(), 0.f, hit);
  }
  if (player != nullptr) runtime.Destroy(player->Object(), 1.5f);
  if (effectObject != nullptr) runtime.Destroy(*effectObject, 1.f);
  if (player != nullptr) player->Object().SetParent(nullptr);
  co_await Wait(0.5f);
  // The firework keeps its collider until the bomb itself is gone.
  GetRuntime().Destroy(Object(), 2.f);
}

// The duration is taken by value, so the sequence holds its own copy after BombExplode has
// returned.
TimedSequence BombExploding::ShakePositionReset(float shakeDuration) {
  co_await Wait(shakeDuration);
  // Ends the shake at the exact rest position, provided the camera still exists after the wait.
  if (SceneObject* camera = mainCam.Get()) PutCameraAtRest(*camera);
}
