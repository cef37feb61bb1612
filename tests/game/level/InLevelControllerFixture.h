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
#include "core/Event.h"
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
  EventLog() {
    using C = InLevelController;
    Text(C::OnBalanceTextChanged, "balance");
    Text(C::OnKilledNumberChanged, "killed");
    Text(C::OnPopulationNumberChanged, "population");
    Text(C::OnCountDownNumberChanged, "countdown");
    Text(C::OnCivilianNumberChanged, "civilians");
    Text(C::OnPTUNumberChanged, "ptu");
    Text(C::OnPoliceNumberChanged, "police");
    Plain(C::OnInsufficientBalance, "insufficient");
    Plain(C::OnPauseCountDown, "pause-countdown");
    Plain(C::OnResumeCountDown, "resume-countdown");
    Plain(C::OnChooseBombsClicked, "bomb-panel");
    Plain(C::OnToolsChanged, "tools-changed");
    Plain(C::OnGameWin, "win");
    Plain(C::OnGameLose, "lose");
    On(C::OnStartGameAnimation, std::function<void(int, int)>([this](int a, int b) {
         Add("start " + std::to_string(a) + "," + std::to_string(b));
       }));
    On(C::OnChooseBombAnim,
       std::function<void(int)>([this](int i) { Add("choose " + std::to_string(i)); }));
    On(C::OnPlantBombSuccessful,
       std::function<void(float)>([this](float t) { Add("planting " + Seconds(t)); }));
    On(C::OnSetBombEvent,
       std::function<void(int, Sprite, float)>([this](int id, Sprite image, float t) {
         Add("set-bomb " + std::to_string(id) + " " + image.Name() + " " + Seconds(t));
       }));
    On(C::OnThrowBombImage, std::function<void(int, SceneObject*)>([this](int i, SceneObject* to) {
         Add("throw " + std::to_string(i) + " " + (to != nullptr ? to->Name() : "none"));
       }));
    On(C::OnGiveWantedReward, std::function<void(int, int)>([this](int reward, int kind) {
         Add("reward " + std::to_string(reward) + "," + std::to_string(kind));
       }));
    On(C::OnAlertLevelChangedUI, std::function<void(int, bool)>([this](int level, bool raised) {
         Add("alert " + std::to_string(level) + "," + (raised ? "true" : "false"));
       }));
    On(C::OnAlertLevelChangedUIUnimportant, std::function<void(int)>([this](int level) {
         Add("alert-decay " + std::to_string(level));
       }));
    On(C::OnPopulationChangeValueTagAnim, std::function<void(int, int)>([this](int n, int kind) {
         Add("tag " + std::to_string(n) + "," + std::to_string(kind));
       }));
  }
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;
  ~EventLog() {
    for (const auto& off : unsubscribe_) off();
  }

  [[nodiscard]] const std::vector<std::string>& Lines() const { return lines_; }
  [[nodiscard]] int Count(const std::string& line) const {
    int n = 0;
    for (const auto& l : lines_) n += l == line ? 1 : 0;
    return n;
  }
  // Lines that start with `prefix`.
  [[nodiscard]] std::vector<std::string> Starting(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& l : lines_) {
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    }
    return out;
  }
  void Clear() { lines_.clear(); }

  // Seconds as the log writes them: "1.5", "2".
  static std::string Seconds(float t) {
    std::string s = std::to_string(t);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }

 private:
  void Add(std::string line) { lines_.push_back(std::move(line)); }
  template <class... A>
  void On(Event<A...>& event, std::function<void(A...)> fn) {
    event.Subscribe(this, std::move(fn));
    unsubscribe_.push_back([this, &event] { event.Unsubscribe(this); });
  }
  void Text(Event<std::string>& event, const std::string& name) {
    On(event, std::function<void(std::string)>(
                  [this, name](const std::string& text) { Add(name + " " + text); }));
  }
  void Plain(Event<>& event, const std::string& name) {
    On(event, std::function<void()>([this, name] { Add(name); }));
  }

  std::vector<std::string> lines_;
  std::vector<std::function<void()>> unsubscribe_;
};

// Queues exact draws, ints and floats in the order the game makes them.
using Draw = std::variant<int, float>;
inline void Script(std::initializer_list<Draw> draws) {
  for (const Draw& d : draws) {
    if (std::holds_alternative<int>(d)) {
      Random::ScriptInt(std::get<int>(d));
    } else {
      Random::ScriptFloat(std::get<float>(d));
    }
  }
}

struct BuildingSpec {
  std::string name;
  std::string tag;
  Vec2 position;
  int hp = 1000;
};

// A level scene small enough to read in a test: "MainController" with its controller, the
// canvas with the interface, the spy, the parents and templates the controller uses, and the
// buildings. The controller's fields are those a level file would give; `configure` may change
// them before the controller wakes.
class LevelTest : public testing::Test {
 protected:
  void SetUp() override {
    InLevelController::SetAlertLevel(0);
    InLevelController::isInTransition = true;
    InLevelController::isToolsSelected = false;
    RayTest::isFound = false;
    LoadLevelManager::SetTargetLevel(-1);
    Random::ClearScript();
    Random::Seed(7);
    level.defaultMoney = 1000;
    level.countdownTime = 60;
    level.killRestriction = 3;
    level.wantedReward = 300;
  }

  void TearDown() override {
    Random::ClearScript();
    log.reset();
    rt.reset();
    ExpectNoHandlersLeft();
  }

  // Builds the scene; the first frame has not run yet.
  void Build(const std::vector<BuildingSpec>& buildingSpecs = DefaultBuildings(),
             const std::function<void(InLevelController&)>& configure = {}) {
    log = std::make_unique<EventLog>();
    rt = std::make_unique<Runtime>();
    Runtime& r = *rt;

    crowdBackground = &r.CreateObject("Crowds");
    bombBackground = &r.CreateObject("Bombs");
    hpBarParent = &r.CreateObject("HPBars");
    bubbleParent = &r.CreateObject("Bubbles");
    camRig = &r.CreateObject("CameraRig");
    camRig->GetTransform().SetZ(-3.f);
    camera = &r.CreateObject("Main Camera", camRig);
    healingSmoke = &r.CreateObject("HealingSmoke");
    healingSmoke->SetActive(false);
    toxicSmoke = &r.CreateObject("ToxicSmoke");
    toxicSmoke->SetActive(false);

    SceneObject& sounds = r.CreateObject("Sounds");
    cash = &r.CreateObject("Cash", &sounds).Add<SoundPlayer>(SoundClip("sounds/cash"));
    cashError =
        &r.CreateObject("CashError", &sounds).Add<SoundPlayer>(SoundClip("sounds/cash_error"));
    siren = &r.CreateObject("Siren", &sounds).Add<SoundPlayer>();

    controllerObject = &Make("MainController", [&](SceneObject& o) {
      auto& c = o.Add<InLevelController>();
      c.levelData = level;
      c.mainCam = camera->Handle();
      c.mainCamParent = camRig->Handle();
      c.crowdBackground = crowdBackground->Handle();
      c.setBombBackground = bombBackground->Handle();
      c.hpBarParent = hpBarParent->Handle();
      c.speechBubbleParent = bubbleParent->Handle();
      c.healingSmoke = healingSmoke->Handle();
      c.toxicSmoke = toxicSmoke->Handle();
      c.crowdsMask = LevelLayers::kCrowdsMask;
      c.cashPlayer = cash->HandleAs<SoundPlayer>();
      c.cashErrorPlayer = cashError->HandleAs<SoundPlayer>();
      c.sirenPlayer = siren->HandleAs<SoundPlayer>();
      c.policeSounds = {"sounds/police0", "sounds/police1"};
      c.policeSiren = "sounds/siren";
      c.randomSpawnPoints = {{-20.f, 0.f}};
      c.speechBubbleTemplate = BubbleTemplate();
      c.hpBarTemplate = [](Runtime& rr) -> SceneObject& {
        SceneObject& bar = rr.CreateObject("HPBar");
        rr.CreateObject("HPBarFiller", &bar);
        return bar;
      };
      for (int i = 0; i < 8; ++i) {
        c.bombs.push_back(BombTemplate(i));
        c.bombImages.emplace_back("bombs/bomb" + std::to_string(i));
      }
      if (configure) configure(c);
    });
    controller = controllerObject->Get<InLevelController>();

    spy = &Make("PlayerSpy", [](SceneObject& o) {
      r_CreateChild(o, "Picture");
      o.Add<SpyPlayer>();
      o.GetTransform().SetPosition({-40.f, -40.f});  // out of reach of every building
    });
    controller->playerSpy = spy->Handle();

    Make("Canvas", [](SceneObject& o) { o.Add<InGameUIManager>(); });
    ui = rt->Find("Canvas")->Get<InGameUIManager>();

    SceneObject& objectives = r.CreateObject("Objectives", &r.CreateObject("Scene"));
    for (const BuildingSpec& spec : buildingSpecs) {
      SceneObject& b = Make(
          spec.name,
          [&](SceneObject& o) {
            o.SetTag(spec.tag);
            o.SetLayer(LevelLayers::kBuildings);
            o.GetTransform().SetPosition(spec.position);
            auto& box = o.Add<BoxCollider2D>(Vec2{1.f, 1.f});
            box.SetStatic(true);
            o.Add<BuildingHealth>().hp = spec.hp;
            auto& smoke = r_CreateChild(o, "SmokeParticle").Add<ParticleEffect>();
            smoke.playOnAwake = false;
            smoke.loop = true;
          },
          &objectives);
      buildings.push_back(&b);
      controller->attractiveObjective.push_back(b.Handle());
    }
  }

  // Creates an object tree the way a template does, so every field is set before it wakes.
  SceneObject& Make(const std::string& name, const std::function<void(SceneObject&)>& fill,
                    SceneObject* parent = nullptr) {
    return rt->Instantiate(
        [&](Runtime& rr) -> SceneObject& {
          SceneObject& o = rr.CreateObject(name);
          fill(o);
          return o;
        },
        parent);
  }

  static SceneObject& r_CreateChild(SceneObject& parent, const std::string& name) {
    return parent.GetRuntime().CreateObject(name, &parent);
  }

  static std::vector<BuildingSpec> DefaultBuildings() {
    return {{"Market", "Supermarket", {0.f, 0.f}},
            {"Corner", "Shop", {10.f, 0.f}},
            {"Station", "PoliceStation", {20.f, 0.f}}};
  }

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
  static void UseRecordingCrowd(InLevelController& c) {
    c.crowdsTemplate = CrowdTemplate<RecordingCivilian>("Civilian");
    c.policeTemplate = CrowdTemplate<RecordingPolice>("Police");
    c.crowdEquippedTemplate = CrowdTemplate<RecordingPTU>("PTU");
    c.targetCrowdTemplate = CrowdTemplate<RecordingTarget>("Target");
  }

  static Template BubbleTemplate() {
    return [](Runtime& rr) -> SceneObject& {
      SceneObject& o = rr.CreateObject("SpeechBubble");
      o.SetLayer(LevelLayers::kBubbles);
      o.Add<IndividualSpeechBubbleController>();
      return o;
    };
  }

  static Template BombTemplate(int index) {
    return [index](Runtime& rr) -> SceneObject& {
      SceneObject& o = rr.CreateObject("BombTemplate");
      o.SetLayer(LevelLayers::kBombs);
      o.Add<CircleCollider2D>(0.3f);
      o.Add<BombExploding>().bombType = static_cast<BombType>(index % 7);
      return o;
    };
  }

  // A crowd member placed at `at`, listed among the controller's members.
  template <class Kind>
  Kind& AddMember(Vec2 at, const std::string& name = "Member") {
    SceneObject& o = rt->Instantiate(CrowdTemplate<Kind>(name), at, 0.f, crowdBackground);
    controller->crowds.push_back(o.Handle());
    return *o.Get<Kind>();
  }

  // Stops the controller's own timed draws (the half-second redirect, the three-second
  // arrivals, the alert decay), so scripted draws reach only what the test drives.
  void QuietBackground() {
    controller->CancelAllSchedules();
    controller->StopAllSequences();
  }

  void SyncPhysics() { rt->GetOrAddSystem<PhysicsWorld2D>().SyncTransforms(); }

  // Events register themselves: this covers every static event of the engine and the game.
  static void ExpectNoHandlersLeft() {
    for (const std::string& left : EventBase::EventsWithHandlers())
      ADD_FAILURE() << "a handler was left behind on " << left;
  }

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
