/*
 * Builds and clears away the scene that crowd tests run in: a level controller, its parents for
 * bars and bubbles, and sounds that loop so they stay audible to the tests. SetUp resets the state
 * that outlives a single test before creating the runtime, and TearDown destroys the runtime
 * before checking that no event handler or scripted random draw is left over. The remaining
 * functions hand out templates, some wrapped to adjust each member they create.
 */
#include "CrowdTestScene.h"

#include <utility>

namespace {
constexpr int kPlainLooks = 1;  // a person of the level's templates wears one look
}  // namespace

void CrowdTestScene::SetUp() {
  // Counted before any object exists, so TearDown can compare against it once the runtime is gone.
  handlersBefore = HandlerCounts();  // the test's own event logs
  Random::ClearScript();
  // A fixed seed makes the unscripted draws repeat from run to run.
  Random::Seed(7);
  InLevelController::SetAlertLevel(0);
  InLevelController::isInTransition = true;
  InLevelController::isToolsSelected = false;
  RayTest::isFound = false;

  rt = std::make_unique<Runtime>();
  data.normalCrowdFullHP = 100;
  data.policeFullHP = 200;
  data.ptuFullHP = 300;
  data.ptuDetectIndex = 20;

  SceneObject& death = rt->CreateObject("DeathPlayer");
  deathSound = &death.Add<SoundPlayer>(SoundClip("sounds/death"));
  deathSound->loop = true;  // headless sounds have no length; a loop keeps it heard
  hpBars = &rt->CreateObject("HPBars");
  bubbles = &rt->CreateObject("Bubbles");

  SceneObject& main = rt->CreateObject("MainController");
  controller = &main.Add<InLevelController>();
  // Templates() passes data on, so the hit points above have to be filled in first.
  const LevelTemplates templates = Templates();
  controller->hpBarParent = hpBars->Handle();
  controller->hpBarTemplate = templates.hpBar;
  controller->speechBubbleParent = bubbles->Handle();
  controller->speechBubbleTemplate = templates.speechBubble;
  SceneObject& beep = rt->CreateObject("C4Beep");
  auto& beepPlayer = beep.Add<SoundPlayer>(SoundClip("sounds/c4_beep"));
  beepPlayer.loop = true;
  controller->c4BeepPlayer = beepPlayer.HandleAs<SoundPlayer>();

  // The controller's first frame, then silence its timers: the tests drive the crowd alone.
  rt->StepFrames(1);
  controller->CancelAllSchedules();
  controller->StopAllSequences();
}

void CrowdTestScene::TearDown() {
  rt.reset();
  // Every member let go of the program-wide events when its scene went away: only the test's
  // own listeners are left.
  EXPECT_EQ(HandlerCounts(), handlersBefore);
  EXPECT_EQ(Random::ScriptedLeft(), 0u) << "a scripted draw was never made";
  Random::ClearScript();
}

// The order is fixed because the two lists are compared position by position.
std::vector<std::size_t> CrowdTestScene::HandlerCounts() {
  return {PoliceSpecialCrowd::OnTurnOnSearchLightEvent.HandlerCount(),
          PTUSpecialCrowd::OnDetectedBombs.HandlerCount(),
          PTUSpecialCrowd::OnDriveAwayCrowdEvent.HandlerCount(),
          PTUSpecialCrowd::OnAlertLevelChanged.HandlerCount(),
          TargetCrowd::OnRefreshTargetPhoto.HandlerCount(),
          TargetCrowd::OnTargetDeath.HandlerCount(),
          TargetCrowd::OnWatchCountDownRefresh.HandlerCount()};
}

// Built anew from data at each call, so a test can change data before asking for a template.
LevelTemplates CrowdTestScene::Templates() const {
  return LevelTemplates::Make(data, EntityManagerSheet{});
}

Template CrowdTestScene::CivilianTemplate() const {
  return Templates().civilian;
}

Template CrowdTestScene::PoliceTemplate() const {
  return Templates().police;
}

Template CrowdTestScene::PTUTemplate() const {
  return Templates().ptu;
}

Template CrowdTestScene::TargetTemplate(int minInterval, int maxInterval) const {
  // The captures are copies, so the template stays usable after this call; the intervals are set
  // on each member it creates.
  return [made = Templates().target, minInterval, maxInterval](Runtime& r) -> SceneObject& {
    SceneObject& member = made(r);
    auto* target = member.Get<TargetCrowd>();
    target->minRefreshInterval = minInterval;
    target->maxRefreshInterval = maxInterval;
    return member;
  };
}

// Expects the plain look as child 0. The result has count looks in all, at the front: with 3,
// Skin0 to Skin2 are children 0 to 2.
Template CrowdTestScene::WithLooks(Template made, int count) {
  return [made = std::move(made), count](Runtime& r) -> SceneObject& {
    SceneObject& member = made(r);
    SceneObject& look = *member.Child(0);
    std::vector<SceneObject*> after;
    // Gathered before the new skins are added, which would otherwise be caught in the list as
    // well.
    for (std::size_t i = kPlainLooks; i < member.ChildCount(); ++i)
      after.push_back(member.Child(i));
    look.SetName("Skin0");
    look.Get<SpriteRenderer>()->sprite = Sprite("crowd/skin0");
    for (int i = 1; i < count; ++i) {
      SceneObject& skin = r.CreateObject("Skin" + std::to_string(i), &member);
      skin.SetLayer(look.Layer());
      skin.Add<SpriteRenderer>(Sprite("crowd/skin" + std::to_string(i)));
      skin.Add<Animator>();
    }
    // The children that follow the looks keep their places behind them.
    for (SceneObject* child : after) {
      // Detaching and attaching again puts the child last. With count 3, Skin0, A, B, Skin1, Skin2
      // becomes Skin0, Skin1, Skin2, A, B.
      child->SetParent(nullptr, false);
      child->SetParent(&member, false);
    }
    return member;
  };
}

BombExploding& CrowdTestScene::PlaceBomb(Vec2 at, BombType type) {
  // The enum value is the index, so the bomb templates must stand in the order of BombType.
  const auto index = static_cast<std::size_t>(type);
  Template made = Templates().bombs.at(index);
  return *rt->Instantiate(made, at).Get<BombExploding>();
}

Template CrowdTestScene::BubbleTemplate() const {
  return Templates().speechBubble;
}
