// One frame of a level scene against the bare engine frame of the same walkers.
//
//   BM_LevelFrame/people:N/busy:0   N people in a level scene built by the game (the 48 x 30
//                     benchmark city, 60 buildings of every kind, watch posts, police and bomb
//                     squad): every component of the level runs its rules, people walk into and
//                     out of buildings, the controller sends walkers off, the squad searches for
//                     bombs. No one plants a bomb.
//   BM_LevelFrame/people:N/busy:1   the same level played: the autoplay bot, with money to
//                     spare, starts on a watch post (the watcher sees it) and plants bomb after
//                     bomb (blasts, people fleeing with speech bubbles, the squad defusing), and
//                     every two seconds the healing potion or a dirty bomb's poison cloud goes
//                     off in turn.
//                     The reported time is the level's mean frame. In the same run, in blocks of
//                     frames taken in turn with the level's, the same number of bare walkers (a
//                     path agent, a collider on the crowd layer and one animated sprite each,
//                     the buildings' trigger areas, and the queries the level makes per frame
//                     and per second) is timed the same way, the same for both variants; the
//                     counters give the mean and the 95th percentile of each side's frames and
//                     their ratios (see bench/README.md).
//
// The bare walkers start where the level's walkers stood when its timing began, bound for the
// same places at the same speeds, and both sides keep everyone walking the same way: whoever has
// arrived is sent to a building drawn from the same seeded sequence.
//
// Profiling one side alone: CG_SIDE=level (or bare) valgrind --tool=callgrind
// --instr-atstart=no bench/level_frame --benchmark_filter=people:2000/busy:0 (only the timed frames
// of that side are recorded).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchLevel.h"
#include "CallgrindMarks.h"
#include "CityFixture.h"
#include "common/LevelLayers.h"
#include "core/Random.h"
#include "core/Runtime.h"
#include "core/SceneObject.h"
#include "crowds/PTUSpecialCrowd.h"
#include "level/InLevelController.h"
#include "nav/NavigationSystem.h"
#include "nav/PathAgent.h"
#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "physics/PhysicsWorld2D.h"
#include "player/RayTest.h"
#include "render/AnimationController.h"
#include "render/Animator.h"
#include "render/SpriteRenderer.h"
#include "scenes/AutoplayBot.h"
#include "scenes/LevelFile.h"
#include "scenes/LevelSceneBuilder.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmUpFrames = 300;
constexpr int kBlocks = 10;
constexpr int kBlockFrames = 60;  // timed frames per block and side: 600 in all per side
// Where the level's walkers were when its frames began to be timed: the bare walkers start
// from the same spots, bound for the same places, at the same speeds.
struct WalkerStart {
  Vec2 position;
  bool walking = false;
  Vec2 destination;
  float maxSpeed = 1.5f;
};

// Sends every walker that has arrived to a building drawn from `rng`.
void KeepWalking(const std::vector<Ref<PathAgent>>& agents, const CityFixture& city,
                 std::mt19937& rng) {
  for (const Ref<PathAgent>& ref : agents) {
    PathAgent* agent = ref.Get();
    if (agent == nullptr || (agent->HasDestination() && !agent->HasArrived())) continue;
    const Rect& b = city.buildings[rng() % city.buildings.size()];
    agent->SetDestination(b.Center());
  }
}

// Times `frames` frames one by one into `seconds`.
template <class Frame>
[[gnu::noinline]] void TimeFrames(const char* side, int frames, Frame&& frame,
                                  std::vector<double>& seconds) {
  const char* want = std::getenv("CG_SIDE");
  const bool on = want != nullptr && std::string(want) == side;
  if (on) CALLGRIND_START_INSTRUMENTATION;
  for (int i = 0; i < frames; ++i) {
    const auto start = std::chrono::steady_clock::now();
    frame();
    const auto end = std::chrono::steady_clock::now();
    seconds.push_back(std::chrono::duration<double>(end - start).count());
  }
  if (on) CALLGRIND_STOP_INSTRUMENTATION;
}

double Mean(const std::vector<double>& v) {
  double sum = 0.0;
  for (double x : v) sum += x;
  return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const auto at = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(at, v.size() - 1)];
}

// The level as the game builds and plays it.
struct LevelRun {
  std::unique_ptr<Runtime> rt = std::make_unique<Runtime>();
  std::vector<Ref<PathAgent>> agents;

  LevelRun(const CityFixture& city, int people, bool busy) {
    LevelFile level = BenchCityLevel(city, people);
    std::function<void(Runtime&)> input;
    if (busy) {
      // The autoplay bot with money to spare plants bomb after bomb, starting on a watch post.
      level.levelData.defaultMoney = 1000000;
      level.spyStart = level.watchers[2].position;
      input = [](Runtime& r) { r.CreateObject("AutoplayBot").Add<AutoplayBot>().seed = 3; };
    }
    rt->Scenes().Add({"Bench City",
                      [level, input](Runtime& r) { LevelSceneBuilder::Build(r, level, input); },
                      {}});
    rt->LoadScene(0);
    rt->Step(kFrame);
    rt->Step(kFrame);
  }
  void CollectAgents() {
    agents.clear();
    SceneObject* main = rt->Find("MainController");
    for (const Ref<SceneObject>& member : main->Get<InLevelController>()->crowds) {
      if (SceneObject* o = member.Get())
        agents.push_back(o->Get<PathAgent>()->HandleAs<PathAgent>());
    }
  }
};

// The same walkers and queries with nothing of the game's rules.
struct BareRun {
  std::unique_ptr<Runtime> rt = std::make_unique<Runtime>();
  std::vector<Ref<PathAgent>> agents;
  std::vector<SceneObject*> squad;
  Vec2 spy{0.5f, 0.5f};
  double nextSquadSearch = 1.0;

  BareRun(const CityFixture& city, const LevelFile& level, const std::vector<WalkerStart>& walkers,
          int squadMembers) {
    std::vector<std::uint32_t> ids;
    auto& world = rt->GetOrAddSystem<PhysicsWorld2D>();
    world.SetLayerCollisionMatrix(LevelLayers::CollisionMatrix());
    for (const Rect& b : city.buildings) {
      SceneObject& o = rt->CreateObject("Building");
      o.SetLayer(LevelLayers::kBuildings);
      o.GetTransform().SetPosition(b.Center());
      auto& area = o.Add<BoxCollider2D>(Vec2{b.width, b.height});
      area.SetTrigger(true);
      area.SetStatic(true);
      ids.push_back(static_cast<std::uint32_t>(o.InstanceId()));
    }
    auto& nav = rt->GetOrAddSystem<NavigationSystem>();
    nav.SetArea(LevelSceneBuilder::WalkableAreaOf(level, ids));
    for (const Rect& b : city.buildings) nav.Crowd().PrepareDestination(b.Center());
    const auto walk = AnimationController::WalkCycle({Sprite("people/civilian0")},
                                                     {Sprite("people/civilian0_step")});
    for (std::size_t i = 0; i < walkers.size(); ++i) {
      SceneObject& o = rt->CreateObject("Walker");
      o.SetLayer(LevelLayers::kCrowds);
      o.GetTransform().SetPosition(walkers[i].position);
      o.Add<CircleCollider2D>(0.2f);
      auto& agent = o.Add<PathAgent>(walkers[i].maxSpeed, 0.2f);
      if (walkers[i].walking) agent.SetDestination(walkers[i].destination);
      agents.push_back(agent.HandleAs<PathAgent>());
      SceneObject& look = rt->CreateObject("Look", &o);
      look.Add<SpriteRenderer>(Sprite("people/civilian0")).size = {0.7f, 0.7f};
      look.Add<Animator>(walk);
      if (static_cast<int>(i) < squadMembers) squad.push_back(&o);
    }
    rt->Step(kFrame);
  }

  void Frame() {
    rt->Step(kFrame);
    // What the level asks of the physics world: the spy's building search every frame, each
    // squad member's bomb search once a second.
    auto& world = *rt->GetSystem<PhysicsWorld2D>();
    benchmark::DoNotOptimize(world.OverlapCircleAll(spy, 1.f, LevelLayers::kBuildingsMask));
    if (rt->GameTimeExact() >= nextSquadSearch) {
      nextSquadSearch += 1.0;
      for (SceneObject* member : squad) {
        benchmark::DoNotOptimize(
            world.OverlapCircle(member->GetTransform().Position(), 1.5f, LevelLayers::kBombsMask));
      }
    }
  }
};

struct Measured {
  std::vector<double> level;  // seconds per timed frame
  std::vector<double> bare;
  std::size_t walkers = 0;
};

// Both sides in turn, a block of frames each, so that whatever else the machine is doing
// meanwhile weighs on both alike. Each block begins with one frame that is not timed: the first
// frame after the other side ran finds its memory out of the caches.
[[gnu::noinline]] Measured MeasureBoth(const CityFixture& city, int people, bool busy) {
  Random::Seed(5);
  InLevelController::isInTransition = true;
  RayTest::isFound = false;
  LevelRun level(city, people, busy);
  std::mt19937 levelRng(3);
  for (int i = 0; i < kWarmUpFrames; ++i) {
    level.CollectAgents();
    KeepWalking(level.agents, city, levelRng);
    level.rt->Step(kFrame);
  }
  level.CollectAgents();
  std::vector<WalkerStart> walkers;
  for (const Ref<PathAgent>& ref : level.agents) {
    const PathAgent& a = *ref.Get();
    walkers.push_back(
        {a.GetTransform().Position(), a.HasDestination(), a.Destination(), a.MaxSpeed()});
  }
  const LevelFile levelFile = BenchCityLevel(city, people);
  BareRun bare(city, levelFile, walkers, levelFile.levelData.equippedNumber);
  std::mt19937 bareRng(3);

  InLevelController* controller = level.rt->Find("MainController")->Get<InLevelController>();
  int levelFrame = 0;
  const auto levelStep = [&] {
    // People who walked out of the level leave the list now and then.
    if (++levelFrame % 60 == 0) level.CollectAgents();
    // Busy: the healing potion and a dirty bomb's poison cloud in turn every two seconds.
    if (busy && levelFrame % 120 == 0) {
      if (levelFrame % 240 == 0) {
        controller->StartSequence(controller->Healing());
      } else {
        controller->StartToxic();
      }
    }
    KeepWalking(level.agents, city, levelRng);
    level.rt->Step(kFrame);
  };
  const auto bareStep = [&] {
    KeepWalking(bare.agents, city, bareRng);
    bare.Frame();
  };
  Measured m;
  m.walkers = walkers.size();
  for (int block = 0; block < kBlocks; ++block) {
    levelStep();
    TimeFrames("level", kBlockFrames, levelStep, m.level);
    bareStep();
    TimeFrames("bare", kBlockFrames, bareStep, m.bare);
  }
  return m;
}

void BM_LevelFrame(benchmark::State& state) {
  const int people = static_cast<int>(state.range(0));
  const bool busy = state.range(1) != 0;
  const CityFixture city = CityFixture::Make();
  Measured m;
  for (auto _ : state) {
    m = MeasureBoth(city, people, busy);
    state.SetIterationTime(Mean(m.level));
  }
  state.counters["walkers"] = static_cast<double>(m.walkers);
  state.counters["level_ms"] = Mean(m.level) * 1e3;
  state.counters["level_p95_ms"] = Percentile(m.level, 0.95) * 1e3;
  state.counters["bare_ms"] = Mean(m.bare) * 1e3;
  state.counters["bare_p95_ms"] = Percentile(m.bare, 0.95) * 1e3;
  state.counters["ratio"] = Mean(m.level) / Mean(m.bare);
  state.counters["p95_ratio"] = Percentile(m.level, 0.95) / Percentile(m.bare, 0.95);
}

BENCHMARK(BM_LevelFrame)
    ->ArgsProduct({{500, 2000, 5000}, {0, 1}})
    ->ArgNames({"people", "busy"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
