/*
 * Runs a real level scene for a test and checks afterwards that nothing stays subscribed. SetUp
 * resets the program-wide state and counts the event handlers; Load registers an empty scene and
 * the level, then steps the runtime twice; TearDown destroys the runtime and compares the count.
 */
#include "game/support/LevelSceneFixture.h"

#include "core/Event.h"
#include "core/Random.h"
#include "core/SceneObject.h"
#include "level/InLevelController.h"
#include "level/LoadLevelManager.h"
#include "platform/AdService.h"
#include "platform/HouseAdService.h"
#include "player/RayTest.h"
#include "scenes/LevelSceneBuilder.h"

void LevelSceneTest::SetUp() {
  Random::ClearScript();
  Random::Seed(1);
  InLevelController::isInTransition = true;
  InLevelController::isToolsSelected = false;
  InLevelController::SetAlertLevel(0);
  RayTest::isFound = false;
  LoadLevelManager::SetTargetLevel(-1);
  handlersBefore_ = EventBase::HandlersOnAllEvents();
}

void LevelSceneTest::TearDown() {
  // The scene must be gone before the count, since its live components still hold their handlers.
  runtime_.reset();
  EXPECT_EQ(EventBase::HandlersOnAllEvents(), handlersBefore_)
      << "a component left a handler on an event:\n"
      << testing::PrintToString(EventBase::EventsWithHandlers());
  Random::ClearScript();
}

LevelFile LevelSceneTest::Shipped(const std::string& file) {
  return LevelFile::Load(file);
}

Runtime& LevelSceneTest::Load(const LevelFile& level, const LevelInput& input) {
  runtime_ = std::make_unique<Runtime>();
  runtime_->Scenes().Add({"Empty", [](Runtime&) {}, {}});
  // Level and input are copied because the scene is built in a later Step and could be built again
  // after Load has returned.
  runtime_->Scenes().Add({level.name,
                          [level, input](Runtime& rt) {
                            LevelSceneBuilder::Build(rt, level, [&](Runtime& r) {
                              if (input) input(r, level);
                            });
                          },
                          {}});
  runtime_->LoadScene(1);
  runtime_->Step();  // built at the end of this frame
  runtime_->Step();  // first frame: the level starts
  return *runtime_;
}

void LevelSceneTest::Unload() {
  // Index 0 is the empty scene Load adds first; the change takes effect in the step.
  runtime_->LoadScene(0);
  runtime_->Step();
}

InLevelController& LevelSceneTest::Controller() {
  SceneObject* main = runtime_->Find("MainController");
  EXPECT_NE(main, nullptr);
  return *main->Get<InLevelController>();
}

void InstallInstantAds() {
  HouseAdService::Options ads;
  ads.mode = HouseAdService::Mode::Instant;
  AdService::Install(std::make_unique<HouseAdService>(ads));
}
