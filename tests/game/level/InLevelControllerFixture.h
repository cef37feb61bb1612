#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "audio/SoundPlayer.h"
#include "common/LevelLayers.h"
#include "core/Random.h"
#include "core/Runtime.h"
#include "core/SceneObject.h"
#include "crowds/IndividualCrowd.h"
#include "crowds/IndividualSpeechBubbleController.h"
#include "crowds/PTUSpecialCrowd.h"
#include "crowds/PoliceSpecialCrowd.h"
#include "crowds/TargetCrowd.h"
#include "engine/platform/TempDataFolder.h"
#include "level/InLevelController.h"
#include "level/LoadLevelManager.h"
#include "nav/PathAgent.h"
#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "physics/PhysicsWorld2D.h"
#include "player/RayTest.h"
#include "player/SpyPlayer.h"
#include "render/ParticleEffect.h"
#include "structures/BombExploding.h"
#include "structures/BuildingHealth.h"
#include "ui/InGameUIManager.h"

namespace level_test {

// Crowd members whose hurts and heals are only recorded: the level's own rules are under test
// here, not how a member takes them. They draw nothing at creation, so scripted draws reach the
// controller alone.
template <class Base>
class Recording : public Base {
 public:
  std::vector<std::pair<int, int>> hurts;
  std::vector<std::pair<int, int>> heals;

  void SetUp() override {}
  void PerFrameStep() override {}
  void FixedUpdate() override {}
  void HPController(int hurtValue, int timeToDestroy) override {
    hurts.emplace_back(hurtValue, timeToDestroy);
  }
  void HPAddingController(int healValue, int timeToDestroy) override {
    heals.emplace_back(healValue, timeToDestroy);
  }
};
using RecordingCivilian = Recording<IndividualCrowd>;
using RecordingPolice = Recording<PoliceSpecialCrowd>;
using RecordingPTU = Recording<PTUSpecialCrowd>;
using RecordingTarget = Recording<TargetCrowd>;

// Everything the controller announces, as "event payload" lines in the order raised.
class EventLog {
 public:
  EventLog();
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;
  ~EventLog() {
    for (const auto& off : unsubscribe_) off();
  }

  [[nodiscard]] const std::vector<std::string>& Lines() const { return lines_; }
  [[nodiscard]] int Count(const std::string& line) const;
  // Lines that start with `prefix`.
  [[nodiscard]] std::vector<std::string> Starting(const std::string& prefix) const;
  void Clear() { lines_.clear(); }

  // Seconds as the log writes them: "1.5", "2".
  static std::string Seconds(float t);

 private:
  void Add(std::string line) { lines_.push_back(std::move(line)); }
  template <class... A>
  void On(Event<A...>& event, std::function<void(A...)> fn) {
    event.Subscribe(this, std::move(fn));
    unsubscribe_.push_back([this, &event] { event.Unsubscribe(this); });
  }
  void Text(Event<std::string>& event, const std::string& name);
  void Plain(Event<>& event, const std::string& name);

  std::vector<std::string> lines_;
  std::vector<std::function<void()>> unsubscribe_;
};

// Queues exact draws, ints and floats in the order the game makes them.
using Draw = std::variant<int, float>;
void Script(std::initializer_list<Draw> draws);

struct BuildingSpec {
  std::string name;
  std::string tag;
  Vec2 position;
  int hp = 1000;
};

// A level scene small enough to read in a test: "MainController" with its controller, the
// canvas with the interface, the spy, the parents and templates the controller uses, and the
// buildings. The controller's fields are those a level file would give, its templates the
// level's own (the bombs, their images and range flash, HP bars, speech bubbles); `configure`
// may change them before the controller wakes.
class LevelTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Builds the scene; the first frame has not run yet.
  void Build(const std::vector<BuildingSpec>& buildingSpecs = DefaultBuildings(),
             const std::function<void(InLevelController&)>& configure = {});

  // Creates an object tree the way a template does, so every field is set before it wakes.
  SceneObject& Make(const std::string& name, const std::function<void(SceneObject&)>& fill,
                    SceneObject* parent = nullptr);

  static SceneObject& r_CreateChild(SceneObject& parent, const std::string& name);

  static std::vector<BuildingSpec> DefaultBuildings();

  // A person of kind `Kind` as the tests need one: tagged, on the crowd layer, with a collider
  // and a path agent, and nothing else (the recording kinds need no look).
  template <class Kind>
  static Template CrowdTemplate(const std::string& name) {
    return [name](Runtime& rr) -> SceneObject& {
      SceneObject& o = rr.CreateObject(name);
      o.SetTag("Crowd");
      o.SetLayer(LevelLayers::kCrowds);
      o.Add<CircleCollider2D>(0.2f);
      o.Add<PathAgent>(1.f);
      o.Add<Kind>();
      return o;
    };
  }

  // The four crowd kinds as members that only record what happens to them.
  static void UseRecordingCrowd(InLevelController& c);

  // A crowd member placed at `at`, listed among the controller's members.
  template <class Kind>
  Kind& AddMember(Vec2 at, const std::string& name = "Member") {
    SceneObject& o = rt->Instantiate(CrowdTemplate<Kind>(name), at, 0.f, crowdBackground);
    controller->crowds.push_back(o.Handle());
    return *o.Get<Kind>();
  }

  // Stops the controller's own timed draws (the half-second redirect, the three-second
  // arrivals, the alert decay), so scripted draws reach only what the test drives.
  void QuietBackground();

  void SyncPhysics();

  static void ExpectNoHandlersLeft();

  LevelDataSheet level;
  std::unique_ptr<EventLog> log;
  std::unique_ptr<Runtime> rt;
  SceneObject* controllerObject = nullptr;
  InLevelController* controller = nullptr;
  InGameUIManager* ui = nullptr;
  SceneObject* spy = nullptr;
  SceneObject* crowdBackground = nullptr;
  SceneObject* bombBackground = nullptr;
  SceneObject* hpBarParent = nullptr;
  SceneObject* bubbleParent = nullptr;
  SceneObject* camRig = nullptr;
  SceneObject* camera = nullptr;
  SceneObject* healingSmoke = nullptr;
  SceneObject* toxicSmoke = nullptr;
  SoundPlayer* cash = nullptr;
  SoundPlayer* cashError = nullptr;
  SoundPlayer* siren = nullptr;
  std::vector<SceneObject*> buildings;
};

}  // namespace level_test
