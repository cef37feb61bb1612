#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "audio/SoundPlayer.h"
#include "common/LevelLayers.h"
#include "core/Random.h"
#include "core/Runtime.h"
#include "crowds/IndividualCrowd.h"
#include "crowds/IndividualSpeechBubbleController.h"
#include "crowds/PTUSpecialCrowd.h"
#include "crowds/PoliceSpecialCrowd.h"
#include "crowds/TargetCrowd.h"
#include "level/InLevelController.h"
#include "nav/PathAgent.h"
#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "player/RayTest.h"
#include "render/Animator.h"
#include "render/LineRenderer.h"
#include "render/SpriteRenderer.h"
#include "structures/BombExploding.h"

// A headless level with just what the people of a city need around them: the level controller
// (with its own timers stopped, so every random draw a test scripts goes to the crowd), the shared
// death sound, an HP bar and a speech bubble template, and templates for the four kinds of people.
class CrowdTestScene : public ::testing::Test {
 protected:
  void SetUp() override {
    handlersBefore = HandlerCounts();  // the test's own event logs
    Random::ClearScript();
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
    controller->hpBarParent = hpBars->Handle();
    controller->hpBarTemplate = [](Runtime& r) -> SceneObject& {
      SceneObject& bar = r.CreateObject("HPbar");
      r.CreateObject("HPbarFiller", &bar);
      return bar;
    };
    controller->speechBubbleParent = bubbles->Handle();
    controller->speechBubbleTemplate = BubbleTemplate();
    SceneObject& beep = rt->CreateObject("C4Beep");
    auto& beepPlayer = beep.Add<SoundPlayer>(SoundClip("sounds/c4beep"));
    beepPlayer.loop = true;
    controller->c4BeepPlayer = beepPlayer.HandleAs<SoundPlayer>();

    // The controller's first frame, then silence its timers: the tests drive the crowd alone.
    rt->StepFrames(1);
    controller->CancelAllSchedules();
    controller->StopAllSequences();
  }

  void TearDown() override {
    rt.reset();
    // Every member let go of the program-wide events when its scene went away: only the test's
    // own listeners are left.
    EXPECT_EQ(HandlerCounts(), handlersBefore);
    EXPECT_EQ(Random::ScriptedLeft(), 0u) << "a scripted draw was never made";
    Random::ClearScript();
  }

  static std::vector<std::size_t> HandlerCounts() {
    return {PoliceSpecialCrowd::OnTurnOnSearchLightEvent.HandlerCount(),
            PTUSpecialCrowd::OnDetectedBombs.HandlerCount(),
            PTUSpecialCrowd::OnDriveAwayCrowdEvent.HandlerCount(),
            PTUSpecialCrowd::OnAlertLevelChanged.HandlerCount(),
            TargetCrowd::OnRefreshTargetPhoto.HandlerCount(),
            TargetCrowd::OnTargetDeath.HandlerCount(),
            TargetCrowd::OnWatchCountDownRefresh.HandlerCount()};
  }

  // --- people

  // A look child: a sprite named `sprite` and an animator.
  static SceneObject& AddLook(Runtime& r, SceneObject& member, const std::string& name,
                              const std::string& sprite) {
    SceneObject& look = r.CreateObject(name, &member);
    look.Add<SpriteRenderer>(Sprite(sprite));
    look.Add<Animator>();
    return look;
  }

  static SceneObject& MemberRoot(Runtime& r, const std::string& name) {
    SceneObject& member = r.CreateObject(name);
    member.SetTag("Crowd");
    member.SetLayer(LevelLayers::kCrowds);
    member.Add<CircleCollider2D>(0.2f);
    member.Add<PathAgent>();
    return member;
  }

  template <class Kind>
  static Kind& Finish(Runtime& r, SceneObject& member, const CrowdDataSheet& sheet) {
    SceneObject& effect = r.CreateObject("DeathEffect", &member);
    effect.SetActive(false);
    auto& crowd = member.Add<Kind>();
    crowd.crowdData = sheet;
    crowd.deathEffect = effect.Handle();
    return crowd;
  }

  Template CivilianTemplate(int skins = 3) const {
    return [sheet = data, skins](Runtime& r) -> SceneObject& {
      SceneObject& member = MemberRoot(r, "Civilian");
      for (int i = 0; i < skins; ++i) {
        AddLook(r, member, "Skin" + std::to_string(i), "crowd/skin" + std::to_string(i));
      }
      Finish<IndividualCrowd>(r, member, sheet);
      return member;
    };
  }

  Template PoliceTemplate() const {
    return [sheet = data](Runtime& r) -> SceneObject& {
      SceneObject& member = MemberRoot(r, "Police");
      AddLook(r, member, "Look", "crowd/police");
      r.CreateObject("SearchLight", &member);
      Finish<PoliceSpecialCrowd>(r, member, sheet);
      return member;
    };
  }

  Template PTUTemplate() const {
    return [sheet = data](Runtime& r) -> SceneObject& {
      SceneObject& member = MemberRoot(r, "PTU");
      AddLook(r, member, "Look", "crowd/ptu");
      Finish<PTUSpecialCrowd>(r, member, sheet);
      return member;
    };
  }

  Template TargetTemplate(int minInterval = 10, int maxInterval = 30) const {
    return [sheet = data, minInterval, maxInterval](Runtime& r) -> SceneObject& {
      SceneObject& member = MemberRoot(r, "Target");
      AddLook(r, member, "Skin0", "crowd/skin0");
      AddLook(r, member, "Skin1", "crowd/skin1");
      SceneObject& camera = r.CreateObject("TargetCamera", &member);
      camera.SetActive(false);
      r.CreateObject("MinimapIcon", &member);
      auto& target = Finish<TargetCrowd>(r, member, sheet);
      target.targetCamera = camera.Handle();
      target.minRefreshInterval = minInterval;
      target.maxRefreshInterval = maxInterval;
      return member;
    };
  }

  template <class Kind = IndividualCrowd>
  Kind& Spawn(const Template& tmpl, Vec2 at = {}) {
    SceneObject& member = rt->Instantiate(tmpl, at);
    return *member.Get<Kind>();
  }

  // --- bombs

  // A planted bomb as the bomb squad sees it: a circle on the bomb layer with its BombExploding.
  BombExploding& PlaceBomb(Vec2 at, BombType type = BombType::Bomb0) {
    Template tmpl = [type](Runtime& r) -> SceneObject& {
      SceneObject& bomb = r.CreateObject("Bomb" + std::to_string(static_cast<int>(type)));
      bomb.SetLayer(LevelLayers::kBombs);
      bomb.Add<CircleCollider2D>(0.3f);
      bomb.Add<BombExploding>().bombType = type;
      return bomb;
    };
    return *rt->Instantiate(tmpl, at).Get<BombExploding>();
  }

  // --- speech bubbles

  static Template BubbleTemplate() {
    return [](Runtime& r) -> SceneObject& {
      SceneObject& bubble = r.CreateObject("SpeechBubble");
      bubble.SetLayer(LevelLayers::kBubbles);
      bubble.Add<BoxCollider2D>(Vec2{1.f, 0.6f}).SetTrigger(true);
      auto& line = bubble.Add<LineRenderer>();
      line.useWorldSpace = false;
      line.points = {{0.f, 0.f}, {-0.6f, -0.8f}};
      auto picture = [&](const char* name) {
        SceneObject& p = r.CreateObject(name, &bubble);
        p.SetActive(false);
        return p.Handle();
      };
      auto& controller = bubble.Add<IndividualSpeechBubbleController>();
      controller.arrow = line.HandleAs<LineRenderer>();
      controller.questionImage = picture("Question");
      controller.exclaminationImage = picture("Exclamation");
      controller.defuseImage = picture("Defuse");
      controller.happyImage = picture("Happy");
      controller.defuseFailedImage = picture("DefuseFailed");
      controller.defuseSuccessImage = picture("DefuseSuccess");
      return bubble;
    };
  }

  std::vector<std::size_t> handlersBefore;
  std::unique_ptr<Runtime> rt;
  CrowdDataSheet data;
  InLevelController* controller = nullptr;
  SoundPlayer* deathSound = nullptr;
  SceneObject* hpBars = nullptr;
  SceneObject* bubbles = nullptr;
};

// Records every raise of a program-wide event, and the game time of it, while it lives.
template <class... Args>
class EventLog {
 public:
  explicit EventLog(Event<Args...>& event) : event_(&event) {
    event_->Subscribe(this, [this](Args... args) {
      calls.emplace_back(args...);
      times.push_back(Runtime::Current().GetTime().time);
    });
  }
  ~EventLog() { event_->Unsubscribe(this); }
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  std::vector<std::tuple<Args...>> calls;
  std::vector<float> times;

 private:
  Event<Args...>* event_;
};
