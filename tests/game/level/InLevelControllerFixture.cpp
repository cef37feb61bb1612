/*
 * Builds a small level around a real controller and turns its events into text lines that tests
 * can compare. A test adjusts the level sheet, calls Build, then steps the runtime and reads the
 * log. Build creates the log before the runtime, so announcements from waking and from the first
 * frame are caught. Static state and the random source outlive a runtime, so SetUp resets them,
 * and TearDown drops log and runtime before it checks that no handler is left.
 */
#include "InLevelControllerFixture.h"

#include "core/Event.h"
#include "scenes/BuildingObject.h"
#include "scenes/LevelTemplates.h"

namespace level_test {

EventLog::EventLog() {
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
  // The explicit std::function is needed: On deduces its argument types from both parameters, and
  // a bare lambda would make that fail.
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
  // Shares the prefix "alert" with the event above, so Starting("alert") returns both kinds; tests
  // of the decay ask for "alert-decay".
  On(C::OnAlertLevelChangedUIUnimportant,
     std::function<void(int)>([this](int level) { Add("alert-decay " + std::to_string(level)); }));
  On(C::OnPopulationChangeValueTagAnim, std::function<void(int, int)>([this](int n, int kind) {
       Add("tag " + std::to_string(n) + "," + std::to_string(kind));
     }));
}

// Matches whole lines: "balance $40" does not count "balance $400", while Starting would return
// both.
int EventLog::Count(const std::string& line) const {
  int n = 0;
  for (const auto& l : lines_) n += l == line ? 1 : 0;
  return n;
}

std::vector<std::string> EventLog::Starting(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const auto& l : lines_) {
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  }
  return out;
}

// 1.5 arrives as "1.500000" and 2 as "2.000000". Trimming zeros leaves "1.5" and "2.", then the
// point goes. The point must go last, since it keeps the zero of "10." from being trimmed.
std::string EventLog::Seconds(float t) {
  std::string s = std::to_string(t);
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

void EventLog::Text(Event<std::string>& event, const std::string& name) {
  // The name is captured by value because the handler outlives this call.
  On(event, std::function<void(std::string)>(
                [this, name](const std::string& text) { Add(name + " " + text); }));
}

void EventLog::Plain(Event<>& event, const std::string& name) {
  On(event, std::function<void()>([this, name] { Add(name); }));
}

void Script(std::initializer_list<Draw> draws) {
  for (const Draw& d : draws) {
    // The literal's type picks the queue: 2 scripts an int draw, 2.f a float draw.
    if (std::holds_alternative<int>(d)) {
      Random::ScriptInt(std::get<int>(d));
    } else {
      Random::ScriptFloat(std::get<float>(d));
    }
  }
}

void LevelTest::SetUp() {
  InLevelController::SetAlertLevel(0);
  InLevelController::isInTransition = true;
  InLevelController::isToolsSelected = false;
  RayTest::isFound = false;
  LoadLevelManager::SetTargetLevel(-1);
  Random::ClearScript();
  // A fixed seed makes draws that no script covers repeat from run to run.
  Random::Seed(7);
  level.defaultMoney = 1000;
  level.countdownTime = 60;
  level.killRestriction = 3;
  level.wantedReward = 300;
}

void LevelTest::TearDown() {
  Random::ClearScript();
  // The log goes first, so it records nothing while the scene is torn down. The runtime follows,
  // because handlers of live components would count as left behind. Both resets do nothing when a
  // test has already released them.
  log.reset();
  rt.reset();
  ExpectNoHandlersLeft();
}

// Objects the controller's fields refer to are made first, then the controller. The spy and the
// buildings are handed to it after it has woken but before any frame. A test may build again once
// it has reset the log and the runtime.
void LevelTest::Build(const std::vector<BuildingSpec>& buildingSpecs,
                      const std::function<void(InLevelController&)>& configure) {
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
    c.policeSounds = {"sounds/police_shout0", "sounds/police_shout1"};
    c.policeSiren = "sounds/siren";
    c.randomSpawnPoints = {{-20.f, 0.f}};
    const LevelTemplates templates = LevelTemplates::Make({}, c.entityData);
    c.speechBubbleTemplate = templates.speechBubble;
    c.hpBarTemplate = templates.hpBar;
    c.bombs = templates.bombs;
    c.bombImages = templates.bombImages;
    c.bombRadiusVisualiser = templates.rangeFlash;
    // Runs last, so a test's values win over the ones above.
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
  const LevelTemplates buildingTemplates = LevelTemplates::Make({}, controller->entityData);
  for (const BuildingSpec& spec : buildingSpecs) {
    // A building of the level, one unit across.
    const LevelBuilding building{spec.name, spec.tag, spec.position, {1.f, 1.f}, spec.hp};
    SceneObject& b = rt->Instantiate(
        [&](Runtime& rr) -> SceneObject& {
          return BuildBuilding(rr, nullptr, building, buildingTemplates);
        },
        &objectives);
    // Keeps the order of the specs, so buildings[0] is the first one. Build appends without
    // clearing: a test that builds again must empty the list, or it keeps pointers into a
    // destroyed runtime.
    buildings.push_back(&b);
    controller->attractiveObjective.push_back(b.Handle());
  }
}

SceneObject& LevelTest::Make(const std::string& name, const std::function<void(SceneObject&)>& fill,
                             SceneObject* parent) {
  return rt->Instantiate(
      [&](Runtime& rr) -> SceneObject& {
        SceneObject& o = rr.CreateObject(name);
        fill(o);
        return o;
      },
      parent);
}

// Takes the runtime from the parent, so a lambda without captures can call it.
SceneObject& LevelTest::r_CreateChild(SceneObject& parent, const std::string& name) {
  return parent.GetRuntime().CreateObject(name, &parent);
}

std::vector<BuildingSpec> LevelTest::DefaultBuildings() {
  return {{"Market", "Supermarket", {0.f, 0.f}},
          {"Corner", "Shop", {10.f, 0.f}},
          {"Station", "PoliceStation", {20.f, 0.f}}};
}

// Meant as Build's configure argument, since the templates must be set before the controller
// creates its first crowd.
void LevelTest::UseRecordingCrowd(InLevelController& c) {
  c.crowdsTemplate = CrowdTemplate<RecordingCivilian>("Civilian");
  c.policeTemplate = CrowdTemplate<RecordingPolice>("Police");
  c.crowdEquippedTemplate = CrowdTemplate<RecordingPTU>("PTU");
  c.targetCrowdTemplate = CrowdTemplate<RecordingTarget>("Target");
}

// Call it after the first frame, because the decay begins there and could not be stopped earlier.
// Arrivals are schedules and the decay is a sequence, so both calls are needed.
void LevelTest::QuietBackground() {
  controller->CancelAllSchedules();
  controller->StopAllSequences();
}

void LevelTest::SyncPhysics() {
  rt->GetOrAddSystem<PhysicsWorld2D>().SyncTransforms();
}

// Events register themselves: this covers every static event of the engine and the game.
void LevelTest::ExpectNoHandlersLeft() {
  // ADD_FAILURE does not stop the loop, so one run names each event that still has a handler.
  for (const std::string& left : EventBase::EventsWithHandlers())
    ADD_FAILURE() << "a handler was left behind on " << left;
}

}  // namespace level_test
