/*
 * Builds a small scene around a real InLevelController and makes the buildings, people and bombs
 * the structure tests act on. SetUp resets the program-wide state, wires the controller's
 * references by hand, runs one frame and then stops its timers; the helpers add objects to that
 * scene from the level's templates, some wrapped to count their use. TearDown first takes off the
 * fixture's own handlers, then destroys the scene, and only then checks the events for leftovers.
 */
#include "StructuresFixture.h"

#include "audio/SoundPlayer.h"
#include "common/LevelLayers.h"
#include "core/Random.h"
#include "core/SceneObject.h"
#include "crowds/IndividualCrowd.h"
#include "crowds/PTUSpecialCrowd.h"
#include "crowds/TargetCrowd.h"
#include "level/InLevelController.h"
#include "player/RayTest.h"
#include "scenes/BuildingObject.h"
#include "scenes/LevelFile.h"
#include "scenes/LevelTemplates.h"
#include "structures/BombExploding.h"
#include "structures/BuildingHealth.h"

namespace {

// A template that counts how often it is used.
Template Counting(Template made, int& count) {
  // The counter is held by reference, so it must outlive every copy of the template; the counters
  // here are members of the fixture.
  return [made = std::move(made), &count](Runtime& r) -> SceneObject& {
    ++count;
    return made(r);
  };
}

}  // namespace

void StructuresTest::SetUp() {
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
  controller->fusingPlayer = MakeLoopingPlayer("FusingPlayer", "sounds/fuse");
  controller->c4BeepPlayer = MakeLoopingPlayer("C4BeepPlayer", "sounds/c4_beep");
  controller->oneShotPlayer = MakeLoopingPlayer("OneShotPlayer", "sounds/cash");
  controller->crowdsMask = LevelLayers::kCrowdsMask;
  SceneObject& smoke = rt->CreateObject("ToxicSmoke");
  smoke.SetActive(false);
  controller->toxicSmoke = smoke.Handle();
  controller->hpBarTemplate = Counting(templates_.hpBar, crowdHpBars);
  controller->speechBubbleTemplate = Counting(templates_.speechBubble, speechBubbles);

  // The first frame starts the controller's own sequences and schedules. They are stopped after
  // it, since stopping them earlier would leave nothing to stop.
  rt->StepFrames(1);
  controller->StopAllSequences();
  controller->CancelAllSchedules();
  // Play has begun: the opening sequence is over.
  InLevelController::isInTransition = false;

  // Changes of other kinds are dropped, so the list holds kind 0 alone, in the order raised.
  InLevelController::OnPopulationChangeValueTagAnim.Subscribe(this, [this](int change, int kind) {
    if (kind == 0) onlookers.push_back(change);
  });
  InLevelController::OnPauseCountDown.Subscribe(this, [this] { ++endingsStarted; });
}

void StructuresTest::TearDown() {
  // The fixture's two subscriptions must go first, or the checks below would count them as
  // leftovers.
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

Ref<SoundPlayer> StructuresTest::MakeLoopingPlayer(const std::string& name,
                                                   const std::string& clip) {
  SceneObject& o = rt->CreateObject(name);
  auto& player = o.Add<SoundPlayer>(SoundClip(clip));
  // A looping clip keeps playing headless, so a test can see when it was started.
  player.loop = true;
  return player.HandleAs<SoundPlayer>();
}

BuildingHealth& StructuresTest::AddBuilding(const std::string& kind, Vec2 position, int hp,
                                            bool listed) {
  // The counter is put on a copy. Wrapping templates_ itself would nest the counters, and after a
  // second building each use would count twice.
  LevelTemplates templates = templates_;
  templates.enterExitAnimation = Counting(templates.enterExitAnimation, enterExitAnimations);
  // The name is the same for each building, so tests tell them apart by the returned reference.
  const LevelBuilding spec{"Building", kind, position, {2.f, 2.f}, hp};
  SceneObject& building = rt->Instantiate(
      [&](Runtime& r) -> SceneObject& { return BuildBuilding(r, nullptr, spec, templates); },
      position);
  if (listed) controller->attractiveObjective.push_back(building.Handle());
  return *building.Get<BuildingHealth>();
}

IndividualCrowd& StructuresTest::AddCrowd(Vec2 position, int fullHp) {
  CrowdDataSheet data;
  data.normalCrowdFullHP = fullHp;
  return *rt->Instantiate(LevelTemplates::Make(data, {}).civilian, position).Get<IndividualCrowd>();
}

BombExploding& StructuresTest::PlantBomb(BombType type, BuildingHealth& on,
                                         const EntityManagerSheet& sheet, int index) {
  BombExploding& bomb = MakeBomb(type, on.GetTransform().Position(), sheet);
  // Named before the launch. Without an index the type's number is used, so a type of value 3
  // becomes Bomb3.
  bomb.Object().SetName("Bomb" + std::to_string(index < 0 ? static_cast<int>(type) : index));
  bomb.Launch(&on.Object());
  return bomb;
}

BombExploding& StructuresTest::MakeBomb(BombType type, Vec2 position,
                                        const EntityManagerSheet& sheet) {
  const auto index = static_cast<std::size_t>(type);
  const LevelTemplates templates = LevelTemplates::Make({}, sheet);
  // A type beyond the end of the list would read outside it, so it borrows the first bomb's
  // template.
  const Template& made = templates.bombs[index < templates.bombs.size() ? index : 0];
  const Template retyped = [made, type](Runtime& r) -> SceneObject& {
    SceneObject& bomb = made(r);
    // Set inside the template, so the type is in place before Instantiate returns the object.
    bomb.Get<BombExploding>()->bombType = type;
    return bomb;
  };
  return *rt->Instantiate(retyped, position).Get<BombExploding>();
}
