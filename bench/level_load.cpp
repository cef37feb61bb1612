// Loading a level: from the level file to its people placed.
//
//   BM_LevelLoad/people:N   the benchmark city of CityFixture.h as a level (BenchLevel.h) with N
//                           people, loaded as bench/render_frame loads it: the scene is asked
//                           for, the first frame builds it at its end (LevelSceneBuilder: the
//                           city, the buildings, the walking fields, the interface), the second
//                           frame, undrawn, runs the controller's first frame, which places the
//                           level's people. The drawing device is the software renderer at
//                           1920 x 1080, as in render_frame (the first frame draws the empty
//                           screen before the scene exists).
//   BM_LevelLoad/file:K     the same for the shipped level K (assets/levels), timed from reading
//                           and parsing its file.
//
// Each benchmark loads its level 15 times in one process (LOAD_REPEATS=N changes it), each in a
// fresh runtime, with the asset cache emptied before each load (as every render_frame run starts
// with one). Counters: min_ms, p50_ms, max_ms of the whole load, and first_ms, the first load of
// the benchmark (the memory it fills is new to the process only in the first benchmark run: run
// one benchmark alone to see a player's first load); build_ms (the first frame, the scene built)
// and place_ms (the second frame, the people placed), both medians; picture_ms, the median of
// the first picture drawn after each load as the game's window draws it (everything in view
// rasterised at its size, side by side: PrepareFirstPicture); ready_ms, the median of the two
// together (from asking for the level to its first picture); next_ms, the median of the frame
// drawn right after the first picture, unchanged (what the first picture left for the next
// frame to make).
//
// Instructions of the loading alone: CG_LOAD=1 valgrind --tool=callgrind --instr-atstart=no
// bench/level_load --benchmark_filter=people:5000 (only the timed loads are recorded); of the
// first picture alone: CG_PICTURE=1 instead.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BenchLevel.h"
#include "CallgrindMarks.h"
#include "CityFixture.h"
#include "assets/Assets.h"
#include "core/Random.h"
#include "core/Runtime.h"
#include "level/InLevelController.h"
#include "player/RayTest.h"
#include "render/FirstPicture.h"
#include "render/RenderSystem.h"
#include "render/SdlRenderDevice.h"
#include "scenes/LevelFile.h"
#include "scenes/LevelSceneBuilder.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

int Repeats() {
  const char* text = std::getenv("LOAD_REPEATS");
  const int n = text != nullptr ? std::atoi(text) : 0;
  return n > 0 ? n : 15;
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Timings {
  std::vector<double> total, build, place, picture, ready, next;
};

enum class Profile { None, Load, Picture };

Profile ProfileAsked() {
  if (std::getenv("CG_LOAD") != nullptr) return Profile::Load;
  if (std::getenv("CG_PICTURE") != nullptr) return Profile::Picture;
  return Profile::None;
}

// One load: `makeLevel` gives the level (reading its file, if it has one), inside the timing.
template <class MakeLevel>
void LoadOnce(SdlRenderDevice& device, const MakeLevel& makeLevel, Timings& out, Profile profile) {
  Assets::Get().Clear();
  Random::Seed(5);
  InLevelController::isInTransition = true;
  RayTest::isFound = false;
  auto rt = std::make_unique<Runtime>();
  RenderSystem& render = rt->GetOrAddSystem<RenderSystem>();
  render.SetDevice(&device);
  if (profile == Profile::Load) CALLGRIND_START_INSTRUMENTATION;
  const auto start = std::chrono::steady_clock::now();
  rt->Scenes().Add(
      {"Level", [&](Runtime& r) { LevelSceneBuilder::Build(r, makeLevel(), {}); }, {}});
  rt->LoadScene(0);
  rt->Step(kFrame);
  const double built = Since(start);
  render.SetStageDrawing(false);
  rt->Step(kFrame);
  const double total = Since(start);
  if (profile == Profile::Load) CALLGRIND_STOP_INSTRUMENTATION;
  // The first picture, as the game's window makes it: what it shows rasterised at once
  // (PrepareFirstPicture), then drawn.
  if (profile == Profile::Picture) CALLGRIND_START_INSTRUMENTATION;
  const auto drawStart = std::chrono::steady_clock::now();
  (void)PrepareFirstPicture(*rt, render);
  render.Draw();
  device.Present();
  out.picture.push_back(Since(drawStart));
  out.ready.push_back(Since(start));
  // The frame after it, drawn again as it stands: what the first picture left to the next one.
  const auto nextStart = std::chrono::steady_clock::now();
  render.Draw();
  device.Present();
  out.next.push_back(Since(nextStart));
  if (profile == Profile::Picture) CALLGRIND_STOP_INSTRUMENTATION;
  out.total.push_back(total);
  out.build.push_back(built);
  out.place.push_back(total - built);
  render.SetDevice(nullptr);
  rt.reset();
}

template <class MakeLevel>
void Run(benchmark::State& state, const MakeLevel& makeLevel) {
  auto device = SdlRenderDevice::CreateHeadless(1920, 1080);
  if (!device) {
    state.SkipWithError("no software renderer");
    for (auto _ : state) {
    }
    return;
  }
  const Profile profile = ProfileAsked();
  Timings t;
  for (auto _ : state) {
    for (int i = 0; i < Repeats(); ++i) LoadOnce(*device, makeLevel, t, profile);
    state.SetIterationTime(Percentile(t.total, 0.5));
  }
  state.counters["first_ms"] = t.total.empty() ? 0.0 : t.total.front() * 1e3;
  state.counters["min_ms"] = Percentile(t.total, 0.0) * 1e3;
  state.counters["p50_ms"] = Percentile(t.total, 0.5) * 1e3;
  state.counters["max_ms"] = Percentile(t.total, 1.0) * 1e3;
  state.counters["build_ms"] = Percentile(t.build, 0.5) * 1e3;
  state.counters["place_ms"] = Percentile(t.place, 0.5) * 1e3;
  state.counters["picture_ms"] = Percentile(t.picture, 0.5) * 1e3;
  state.counters["next_ms"] = Percentile(t.next, 0.5) * 1e3;
  state.counters["ready_ms"] = Percentile(t.ready, 0.5) * 1e3;
  Assets::Get().Clear();
}

void BM_LevelLoad(benchmark::State& state) {
  const int people = static_cast<int>(state.range(0));
  const CityFixture city = CityFixture::Make();
  LevelFile level = BenchCityLevel(city, people);
  level.spyStart = city.map.Center();
  Run(state, [&] { return level; });
}

void BM_LevelFileLoad(benchmark::State& state) {
  const std::string file = "levels/level" + std::to_string(state.range(0)) + ".json";
  Run(state, [&] { return LevelFile::Load(file); });
}

BENCHMARK(BM_LevelLoad)
    ->ArgName("people")
    ->Arg(200)
    ->Arg(2000)
    ->Arg(5000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_LevelFileLoad)
    ->ArgName("file")
    ->Arg(1)
    ->Arg(13)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
