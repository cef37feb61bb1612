#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "audio/SoundPlayer.h"
#include "common/LevelLayers.h"
#include "core/Random.h"
#include "core/Runtime.h"
#include "core/SceneObject.h"
#include "crowds/IndividualCrowd.h"
#include "crowds/PTUSpecialCrowd.h"
#include "crowds/TargetCrowd.h"
#include "level/InLevelController.h"
#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "physics/LayerMask.h"
#include "physics/PhysicsWorld2D.h"
#include "player/RayTest.h"
#include "render/ParticleEffect.h"
#include "render/SpriteRenderer.h"
#include "structures/BombExploding.h"
#include "structures/BombImageDestroyer.h"
#include "structures/BuildingHealth.h"
#include "structures/CrowdEnterExitAnimation.h"
#include "ui/TextLabel.h"

// A small level for the bombs and buildings: a "MainController" with its camera and shared sound
// players, and helpers that build buildings, people and bombs the way the level's templates do.
// The controller's own timers are stopped after its first frame, so the only random draws are
// the ones a test scripts or provokes.
class StructuresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Random::ClearScript();
    Random::Seed(1234);
    InLevelController::SetAlertLevel(0);
    InLevelController::isInTransition = true;
    InLevelController::isToolsSelected = false;
    RayTest::isFound = false;

    rt = std::make_unique<Runtime>();
    SceneObject& main = rt->CreateObject("MainController");
    controller = &main.Add<InLevelController>();
    SceneObject& rig = rt->CreateObject("CameraRig");
    camera = &rt->CreateObject("MainCamera", &rig);
    camera->GetTransform().SetZ(-10.f);
    controller->mainCam = camera->Handle();
    controller->mainCamParent = rig.Handle();
    controller->fusingPlayer = MakeLoopingPlayer("FusingPlayer");
    controller->c4BeepPlayer = MakeLoopingPlayer("C4BeepPlayer");
    controller->oneShotPlayer = MakeLoopingPlayer("OneShotPlayer");
    controller->crowdsMask = LevelLayers::kCrowdsMask;
    SceneObject& smoke = rt->CreateObject("ToxicSmoke");
    smoke.SetActive(false);
    controller->toxicSmoke = smoke.Handle();
    controller->hpBarTemplate = [this](Runtime& r) -> SceneObject& {
      ++crowdHpBars;
      SceneObject& bar = r.CreateObject("CrowdHPBar");
      r.CreateObject("Filler", &bar);
      return bar;
    };
    controller->speechBubbleTemplate = [this](Runtime& r) -> SceneObject& {
      ++speechBubbles;
      return r.CreateObject("SpeechBubble");
    };

    rt->StepFrames(1);
    controller->StopAllSequences();
    controller->CancelAllSchedules();
    // Play has begun: the opening sequence is over.
    InLevelController::isInTransition = false;

    InLevelController::OnPopulationChangeValueTagAnim.Subscribe(this, [this](int change, int kind) {
      if (kind == 0) onlookers.push_back(change);
    });
    InLevelController::OnPauseCountDown.Subscribe(this, [this] { ++endingsStarted; });
  }

  void TearDown() override {
    InLevelController::OnPopulationChangeValueTagAnim.Unsubscribe(this);
    InLevelController::OnPauseCountDown.Unsubscribe(this);
    Random::ClearScript();
    rt.reset();
    // Every component lets go of the program-wide events when its scene goes.
    EXPECT_TRUE(InLevelController::OnSetBombEvent.Empty());
    EXPECT_TRUE(InLevelController::OnPopulationChangeValueTagAnim.Empty());
    EXPECT_TRUE(InLevelController::OnPauseCountDown.Empty());
    EXPECT_TRUE(BombExploding::OnThrowBombImage.Empty());
    EXPECT_TRUE(PTUSpecialCrowd::OnDetectedBombs.Empty());
    EXPECT_TRUE(PTUSpecialCrowd::OnDriveAwayCrowdEvent.Empty());
    EXPECT_TRUE(TargetCrowd::OnTargetDeath.Empty());
    EXPECT_TRUE(RayTest::OnAlertLevelChanged.Empty());
  }

  Ref<SoundPlayer> MakeLoopingPlayer(const std::string& name) {
    SceneObject& o = rt->CreateObject(name);
    auto& player = o.Add<SoundPlayer>();
    // A looping clip keeps playing headless, so a test can see when it was started.
    player.clip = SoundClip("sounds/test-" + name);
    player.loop = true;
    return player.HandleAs<SoundPlayer>();
  }

  // A building as the level builds it: a static trigger footprint on the building layer, the HP
  // bar with its filler and text, a light and a minimap icon.
  BuildingHealth& AddBuilding(const std::string& kind, Vec2 position, int hp, bool listed = true) {
    Template tmpl = [this, kind, hp](Runtime& r) -> SceneObject& {
      SceneObject& b = r.CreateObject("Building");
      b.SetTag(kind);
      b.SetLayer(LevelLayers::kBuildings);
      b.Add<SpriteRenderer>(Sprite("buildings/test"));
      auto& area = b.Add<BoxCollider2D>(Vec2{2.f, 2.f});
      area.SetTrigger(true);
      area.SetStatic(true);
      SceneObject& bar = r.CreateObject("HPbar", &b);
      bar.GetTransform().SetLocalScale({0.4f, 0.2f});
      r.CreateObject("HPbarFiller", &bar);
      r.CreateObject("HPtext", &bar).Add<TextLabel>();
      r.CreateObject("Light", &b);
      r.CreateObject("MinimapIcon", &b).Add<SpriteRenderer>(Sprite("minimap/building"));
      auto& health = b.Add<BuildingHealth>();
      health.hp = hp;
      health.destroySound = "sounds/test-crash";
      health.bombImage = [](Runtime& rr) -> SceneObject& {
        SceneObject& icon = rr.CreateObject("BombImage");
        icon.Add<SpriteRenderer>();
        icon.Add<BombImageDestroyer>();
        return icon;
      };
      health.crowdEnterExitAnim = [this](Runtime& rr) -> SceneObject& {
        ++enterExitAnimations;
        SceneObject& anim = rr.CreateObject("CrowdEnterExit");
        anim.Add<SpriteRenderer>();
        anim.Add<CrowdEnterExitAnimation>();
        return anim;
      };
      return b;
    };
    SceneObject& building = rt->Instantiate(tmpl, position);
    if (listed) controller->attractiveObjective.push_back(building.Handle());
    return *building.Get<BuildingHealth>();
  }

  // A civilian: a moving circle tagged "Crowd" on the crowd layer, one look and a death effect.
  IndividualCrowd& AddCrowd(Vec2 position, int fullHp = 200) {
    Template tmpl = [fullHp](Runtime& r) -> SceneObject& {
      SceneObject& c = r.CreateObject("Civilian");
      c.SetTag("Crowd");
      c.SetLayer(LevelLayers::kCrowds);
      c.Add<CircleCollider2D>(0.25f);
      r.CreateObject("Look", &c).Add<SpriteRenderer>(Sprite("crowd/look0"));
      r.CreateObject("DeathEffect", &c).SetActive(false);
      auto& crowd = c.Add<IndividualCrowd>();
      crowd.crowdData.normalCrowdFullHP = fullHp;
      return c;
    };
    return *rt->Instantiate(tmpl, position).Get<IndividualCrowd>();
  }

  // A bomb as the planting routine leaves it: created on the building, named by its index and
  // launched.
  BombExploding& PlantBomb(BombType type, BuildingHealth& on, const EntityManagerSheet& sheet = {},
                           int index = -1) {
    BombExploding& bomb = MakeBomb(type, on.GetTransform().Position(), sheet);
    bomb.Object().SetName("Bomb" + std::to_string(index < 0 ? static_cast<int>(type) : index));
    bomb.Launch(&on.Object());
    return bomb;
  }

  BombExploding& MakeBomb(BombType type, Vec2 position, const EntityManagerSheet& sheet = {}) {
    Template tmpl = [this, type, sheet](Runtime& r) -> SceneObject& {
      SceneObject& b = r.CreateObject("Bomb");
      b.SetLayer(LevelLayers::kBombs);
      b.Add<CircleCollider2D>(0.3f);
      auto& player = r.CreateObject("ExplosionSound", &b).Add<SoundPlayer>();
      auto& bomb = b.Add<BombExploding>();
      bomb.bombType = type;
      bomb.entityManager = sheet;
      bomb.crowdsMask = LevelLayers::kCrowdsMask;
      bomb.buildingsMask = LevelLayers::kBuildingsMask;
      bomb.audioEffectPlayer = player.HandleAs<SoundPlayer>();
      bomb.explosion0 = "sounds/explosion0";
      bomb.explosion1 = "sounds/explosion1";
      bomb.explosion2 = "sounds/explosion2";
      bomb.fireworkExplosion = "sounds/firework";
      bomb.specialExplosion = "sounds/special";
      bomb.explodingParticleNormal = EffectTemplate("NormalExplosion");
      bomb.fireworkParticle = EffectTemplate("Firework");
      bomb.dirtyBombParticle = EffectTemplate("DirtyCloud");
      bomb.bombRadiusVisualiser = [](Runtime& rr) -> SceneObject& {
        SceneObject& flash = rr.CreateObject("RangeFlash");
        flash.Add<ParticleEffect>();
        return flash;
      };
      return b;
    };
    return *rt->Instantiate(tmpl, position).Get<BombExploding>();
  }

  Template EffectTemplate(std::string name) {
    return [name](Runtime& r) -> SceneObject& { return r.CreateObject(name); };
  }

  // Steps one frame at a time until `done` holds; the number of frames it took, or -1.
  template <class Pred>
  int FramesUntil(Pred done, int limit = 2000) {
    for (int frames = 1; frames <= limit; ++frames) {
      rt->StepFrames(1);
      if (done()) return frames;
    }
    return -1;
  }

  std::unique_ptr<Runtime> rt;
  InLevelController* controller = nullptr;
  SceneObject* camera = nullptr;
  std::vector<int> onlookers;  // each Addcrowds announcement
  int endingsStarted = 0;
  int crowdHpBars = 0;
  int speechBubbles = 0;
  int enterExitAnimations = 0;
};
