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
#include "scenes/LevelTemplates.h"
#include "structures/BombExploding.h"

// A headless level with just what the people of a city need around them: the level controller
// (with its own timers stopped, so every random draw a test scripts goes to the crowd), the shared
// death sound, and the level's own templates for the HP bar, the speech bubble and the four kinds
// of people, made with the test's crowd data sheet `data`.
class CrowdTestScene : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  static std::vector<std::size_t> HandlerCounts();

  // --- people, as the level makes them

  Template CivilianTemplate() const;
  Template PoliceTemplate() const;
  Template PTUTemplate() const;
  // The wanted person, with its photo taken at intervals from `minInterval` up to (not
  // including) `maxInterval` seconds.
  Template TargetTemplate(int minInterval = 10, int maxInterval = 30) const;
  // `made` with its one look replaced by `count` looks, "Skin0" wearing "crowd/skin0" and so on,
  // before the children that follow the look: for the tests of how a look is chosen.
  static Template WithLooks(Template made, int count);

  template <class Kind = IndividualCrowd>
  Kind& Spawn(const Template& tmpl, Vec2 at = {}) {
    SceneObject& member = rt->Instantiate(tmpl, at);
    return *member.Get<Kind>();
  }

  // --- bombs

  // A planted bomb as the bomb squad sees it: the level's bomb of `type`, not launched.
  BombExploding& PlaceBomb(Vec2 at, BombType type = BombType::Bomb0);

  // --- speech bubbles

  [[nodiscard]] Template BubbleTemplate() const;

  std::vector<std::size_t> handlersBefore;
  std::unique_ptr<Runtime> rt;
  CrowdDataSheet data;
  InLevelController* controller = nullptr;
  SoundPlayer* deathSound = nullptr;
  SceneObject* hpBars = nullptr;
  SceneObject* bubbles = nullptr;

 private:
  [[nodiscard]] LevelTemplates Templates() const;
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
