#pragma once

#include <cstdint>
#include <vector>

#include "assets/Sprite.h"
#include "core/Component.h"
#include "core/Math.h"
#include "core/Ref.h"
#include "level/CrowdDataSheet.h"

class SoundPlayer;
class Animator;
class PathAgent;
class InLevelController;

// A person walking the level: a civilian, and the base of police, PTU members and the wanted
// target. Keeps its hit points, shows a floating bar when hurt or healed, feeds its walking speed
// to its animation and dies with a sound and an effect.
class IndividualCrowd : public Component {
  // The animator of the shown look and the member's path agent, set with `crowdAnimator` and
  // `aiPath` at set-up; parts of this member's own tree, so they live exactly as long as it does.
  // Declared first, so that they sit in the cache line right after the component's own flags:
  // the physics step's speed feed then reads one line of the member.
  Animator* ownAnimator_ = nullptr;
  int speedParameter_ = -1;  // "Speed" of `ownAnimator_`
  PathAgent* ownAgent_ = nullptr;

 public:
  CrowdDataSheet crowdData;
  std::int32_t hp = 0;
  float hpPercentage = 0.f;
  Ref<SceneObject> hpBar;
  Ref<SceneObject> currentHpBar;
  bool isKilling = false;
  Ref<SoundPlayer> deathPlayer;
  Ref<SceneObject> deathEffect;
  Ref<Animator> crowdAnimator;
  Ref<InLevelController> inLevelController;
  static constexpr Vec3 hpBarOffset{0.f, 0.5f, 0.f};
  std::vector<Ref<SceneObject>> crowdSkins;
  Sprite currentSkinSprite;
  Ref<PathAgent> aiPath;

  void Awake() override { SetUp(); }
  void Update() override { PerFrameStep(); }
  void FixedUpdate() override;

  // Set-up at creation; each kind has its own.
  virtual void SetUp();
  virtual void HPController(int hurtValue, int timeToDestroy);
  virtual void HPAddingController(int healValue, int timeToDestroy);
  virtual void PerFrameStep();
  // Counts the death in the kind's head count, then, after a moment, the death effects.
  virtual TimedSequence WaitForDeath();
  // Now and then a member of a kind with more walkers than the level wants walks off the map.
  virtual void RandomRemove();

  TimedSequence WaitForHPBarDeactive(int timeToDestroy);

 protected:
  // Where a kind is counted in the level controller: how many of it the level wants, how many
  // walk now, the counter that goes down when one dies or leaves, and how rarely a surplus
  // member leaves (one draw in `leaveOneIn` at each random-removal check).
  struct Headcount {
    std::int32_t InLevelController::*wanted;
    std::int32_t InLevelController::*walking;
    void (InLevelController::*deduct)(bool death);
    int leaveOneIn;
  };
  // A civilian's; each counted kind gives its own.
  [[nodiscard]] virtual Headcount CountedIn() const;
  // Full hit points of this kind (the heal cap).
  [[nodiscard]] virtual std::int32_t FullHP() const { return crowdData.normalCrowdFullHP; }
  // The path agent, the shared death sound and the level controller, as every kind takes them.
  void TakeCommonReferences();
  // A fresh bar for the hit points now: every hurt or heal shows one of its own.
  void ShowHPBar(int timeToDestroy);
  // What every kind does once its death wait is over: sound, effect, shrink, gone.
  void DeathEffects();
  // The skin children: all but the last `nonSkinChildren` children.
  void PickRandomSkin(std::size_t nonSkinChildren);
  void UseFirstChildAsLook();
};
