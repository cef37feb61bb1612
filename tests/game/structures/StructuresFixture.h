#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// What the structure tests use, so that each test file needs only this header.
#include "audio/SoundPlayer.h"
#include "common/LevelLayers.h"
#include "core/Math.h"
#include "core/Random.h"
#include "core/Ref.h"
#include "core/Runtime.h"
#include "core/SceneObject.h"
#include "crowds/IndividualCrowd.h"
#include "level/EntityManagerSheet.h"
#include "level/InLevelController.h"
#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "physics/PhysicsWorld2D.h"
#include "render/ParticleEffect.h"
#include "render/SpriteRenderer.h"
#include "scenes/LevelTemplates.h"
#include "structures/BombExploding.h"
#include "structures/BombImageDestroyer.h"
#include "structures/BombType.h"
#include "structures/BuildingHealth.h"
#include "structures/CrowdEnterExitAnimation.h"
#include "ui/TextLabel.h"

// A small level for the bombs and buildings: a "MainController" with its camera and shared sound
// players, and helpers that make buildings, people and bombs from the level's own templates.
// The controller's own timers are stopped after its first frame, so the only random draws are
// the ones a test scripts or provokes.
class StructuresTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A building as the level builds it, 2 by 2 units; listed among the controller's objectives
  // unless `listed` is false.
  BuildingHealth& AddBuilding(const std::string& kind, Vec2 position, int hp, bool listed = true);
  // A civilian as the level's template makes it.
  IndividualCrowd& AddCrowd(Vec2 position, int fullHp = 200);
  // A bomb as the planting routine leaves it: created on the building, named by its index and
  // launched.
  BombExploding& PlantBomb(BombType type, BuildingHealth& on, const EntityManagerSheet& sheet = {},
                           int index = -1);
  // The level's bomb template of `type`'s index (of the first bomb for a type no bomb has), with
  // `type` as its bomb type, made at `position` and not launched.
  BombExploding& MakeBomb(BombType type, Vec2 position, const EntityManagerSheet& sheet = {});
  // The level's walking-in-and-out picture.
  [[nodiscard]] const Template& EnterExitTemplate() const { return templates_.enterExitAnimation; }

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

 private:
  LevelTemplates templates_ = LevelTemplates::Make({}, {});

  Ref<SoundPlayer> MakeLoopingPlayer(const std::string& name, const std::string& clip);
};
