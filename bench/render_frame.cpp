// Drawing one frame of a busy level.
//
//   BM_RenderFrame/<renderer>/N   the benchmark city of CityFixture.h as a level built by the game
//                                 (LevelSceneBuilder) with N people, played by the autoplay bot
//                                 with money to spare: it walks the spy from building to building
//                                 and plants bomb after bomb, so the view holds walking people,
//                                 bombs counting down and going off (blasts, smoke, shaking),
//                                 people fleeing with their speech bubbles, the bomb squad
//                                 searching, and the level's interface on top. The camera follows
//                                 the spy, as in the game.
//
// Each timed frame first runs the frame's updates with the render stage held back, then draws it
// (RenderSystem::Draw) and, in a window, presents it; only the drawing and presenting are timed.
// Renderers: 0 SDL's software renderer on a memory surface (what the smoke test, the headless
// screenshots and a machine without a GPU use); 1 the window's default renderer, when SDL can
// open a window with one that is not the software renderer (run under a display, such as
// xvfb-run, for OpenGL through Mesa). Without one, that benchmark reports an error and the
// others run.
//
// Counters: p50_ms and p95_ms of the wall time per frame, cpu_p50_ms and cpu_p95_ms of this
// thread's CPU time (on a busy machine the wall time also holds the waits for a core; with a GPU
// the drawing itself happens elsewhere), cpu_draw_* and cpu_present_* the same CPU time split
// into drawing and presenting, present_p50_ms presenting's wall time, uploads and mpx_upload
// (texture uploads per frame and their megapixels), rasters (pictures rasterised per frame: a
// sprite at a new size, the target's photo; rasters_aside those of them made on the worker
// thread while another size was drawn), n_culled (batched pictures wholly outside
// the target, not sent), atlas_pages (held at the end), drawn (renderers drawn per frame, mean),
// load_ms (the level loading: its scene built from the level file and its people placed),
// first_picture_ms (drawing the first frame after that as the game's window does: every picture
// in view rasterised at once, side by side, then the frame drawn),
// rss_mb (resident memory after the frames) and peak_mb (the process's peak so far).
//
// Size: 1920 x 1080 unless RENDER_SIZE=WxH is set; 600 timed frames unless RENDER_FRAMES=N;
// new sizes are made aside as the game's window makes them unless RENDER_NEW_SIZES=at-once;
// RENDER_SHOT=PATH writes the last frame to PATH-<people>.png; RENDER_TRACE=PATH writes a line a
// timed frame (its times and its draws by kind) to PATH as CSV.
//
// Instructions of the drawing alone: CG_DRAW=1 valgrind --tool=callgrind --instr-atstart=no
// bench/render_frame --benchmark_filter=renderer:0/people:2000/ (only the timed drawing is
// recorded).
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchLevel.h"
#include "CallgrindMarks.h"
#include "CityFixture.h"
#include "assets/Assets.h"
#include "core/Random.h"
#include "core/Runtime.h"
#include "core/SceneObject.h"
#include "level/InLevelController.h"
#include "platform/GameWindow.h"
#include "platform/Input.h"
#include "player/RayTest.h"
#include "render/FirstPicture.h"
#include "render/RenderSystem.h"
#include "render/SdlRenderDevice.h"
#include "scenes/AutoplayBot.h"
#include "scenes/LevelSceneBuilder.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmUpFrames = 600;  // 10 s: the crowd has come out of the buildings

// 600 timed frames (10 s of play) unless RENDER_FRAMES=N is set.
int TimedFrames() {
  const char* text = std::getenv("RENDER_FRAMES");
  const int n = text != nullptr ? std::atoi(text) : 0;
  return n > 0 ? n : 600;
}

struct Size {
  int width = 1920;
  int height = 1080;
};

Size OutputSize() {
  Size size;
  if (const char* text = std::getenv("RENDER_SIZE")) {
    int w = 0, h = 0;
    if (std::sscanf(text, "%dx%d", &w, &h) == 2 && w > 0 && h > 0) size = {w, h};
  }
  return size;
}

// Kilobytes of a /proc/self/status line ("VmRSS", "VmHWM").
double StatusMegabytes(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string want = std::string(key) + ":";
  while (std::getline(in, line)) {
    if (line.rfind(want, 0) == 0) return std::strtod(line.c_str() + want.size(), nullptr) / 1024.0;
  }
  return 0.0;
}

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

struct Output {
  std::unique_ptr<SdlRenderDevice> headless;
  std::unique_ptr<GameWindow> window;
  SdlRenderDevice* device = nullptr;
  std::string error;
};

Output MakeOutput(int renderer, Size size) {
  Output made;
  if (renderer == 0) {
    made.headless = SdlRenderDevice::CreateHeadless(size.width, size.height);
    made.device = made.headless.get();
    if (made.device == nullptr) made.error = "no software renderer";
    return made;
  }
  GameWindow::Options options;
  options.width = size.width;
  options.height = size.height;
  options.vsync = false;
  made.window = GameWindow::Open(options);
  if (!made.window) {
    made.error = "no window could be opened (no display)";
  } else if (made.window->Device().RendererName() == "software") {
    made.error = "the window's renderer is SDL's software renderer: no GPU renderer here";
    made.window.reset();
  } else {
    made.device = &made.window->Device();
  }
  return made;
}

void BM_RenderFrame(benchmark::State& state) {
  const int renderer = static_cast<int>(state.range(0));
  const int people = static_cast<int>(state.range(1));
  const Size size = OutputSize();
  Output made = MakeOutput(renderer, size);
  if (made.device == nullptr) {
    state.SkipWithError(made.error.c_str());
    for (auto _ : state) {
    }
    return;
  }
  SdlRenderDevice& device = *made.device;
  const char* newSizes = std::getenv("RENDER_NEW_SIZES");
  Assets::Get().SetNewSizes(newSizes != nullptr && std::string(newSizes) == "at-once"
                                ? Assets::NewSizes::AtOnce
                                : Assets::NewSizes::Aside);
  Input& input = Input::Get();

  const int timedFrames = TimedFrames();
  const bool profile = std::getenv("CG_DRAW") != nullptr;
  std::vector<double> wall, cpu, drawCpu, presentCpu, presentWall;
  double drawn = 0.0;
  double rasters = 0.0;
  double rastersAside = 0.0;
  double load = 0.0;
  double firstPicture = 0.0;
  SdlRenderDevice::DrawStats stats;
  for (auto _ : state) {
    Random::Seed(5);
    InLevelController::isInTransition = true;
    RayTest::isFound = false;
    const CityFixture city = CityFixture::Make();
    LevelFile level = BenchCityLevel(city, people);
    level.levelData.defaultMoney = 1000000;  // the bot never runs short of bombs
    level.spyStart = city.map.Center();      // a crossing in the middle of the city
    auto rt = std::make_unique<Runtime>();
    rt->Scenes().Add({"Bench City",
                      [level](Runtime& r) {
                        LevelSceneBuilder::Build(r, level, [](Runtime& rr) {
                          rr.CreateObject("AutoplayBot").Add<AutoplayBot>().seed = 3;
                        });
                      },
                      {}});
    RenderSystem& render = rt->GetOrAddSystem<RenderSystem>();
    render.SetDevice(&device);
    // Loading: the scene built from its file (at the end of the first frame) and its people
    // placed (the controller's first frame); then the first picture of it, which rasterises
    // everything in view.
    const auto loadStart = std::chrono::steady_clock::now();
    rt->LoadScene(0);
    rt->Step(kFrame);
    render.SetStageDrawing(false);
    rt->Step(kFrame);
    const auto loaded = std::chrono::steady_clock::now();
    (void)PrepareFirstPicture(*rt, render);  // as the game's window makes its first picture
    render.Draw();
    device.Present();
    render.SetStageDrawing(true);
    load = std::chrono::duration<double>(loaded - loadStart).count();
    firstPicture = std::chrono::duration<double>(std::chrono::steady_clock::now() - loaded).count();
    // The warm-up is played and drawn as the game would.
    for (int i = 0; i < kWarmUpFrames; ++i) {
      if (made.window) made.window->Pump(input);
      rt->Step(kFrame);
      device.Present();
    }

    render.SetStageDrawing(false);
    device.ResetStats();
    wall.clear();
    cpu.clear();
    drawCpu.clear();
    presentCpu.clear();
    presentWall.clear();
    std::size_t drawnTotal = 0;
    const char* tracePath = std::getenv("RENDER_TRACE");
    std::FILE* trace = tracePath != nullptr ? std::fopen(tracePath, "w") : nullptr;
    if (trace != nullptr) {
      std::fprintf(trace,
                   "frame,wall_ms,cpu_ms,drawn,n_copy,mpx_copy,n_blend,mpx_blend,n_scaled,"
                   "mpx_scaled,n_turned,mpx_turned,n_fill,mpx_fill,n_geometry,targets,draw_cpu_ms,"
                   "present_cpu_ms,uploads\n");
    }
    SdlRenderDevice::DrawStats before = device.Stats();
    const std::uint64_t rastersBefore = Assets::Get().RastersMade();
    const std::uint64_t asideBefore = Assets::Get().RastersMadeAside();
    for (int i = 0; i < timedFrames; ++i) {
      if (made.window) made.window->Pump(input);
      rt->Step(kFrame);
      const double cpuStart = ThreadCpuSeconds();
      const auto start = std::chrono::steady_clock::now();
      if (profile) CALLGRIND_START_INSTRUMENTATION;
      render.Draw();
      const double cpuDrawn = ThreadCpuSeconds();
      const auto drawnAt = std::chrono::steady_clock::now();
      device.Present();
      if (profile) CALLGRIND_STOP_INSTRUMENTATION;
      const auto end = std::chrono::steady_clock::now();
      const double cpuEnd = ThreadCpuSeconds();
      cpu.push_back(cpuEnd - cpuStart);
      drawCpu.push_back(cpuDrawn - cpuStart);
      presentCpu.push_back(cpuEnd - cpuDrawn);
      presentWall.push_back(std::chrono::duration<double>(end - drawnAt).count());
      wall.push_back(std::chrono::duration<double>(end - start).count());
      drawnTotal += render.LastDrawCount();
      if (trace != nullptr) {
        // One line a frame: what the slow frames drew that the others did not.
        const SdlRenderDevice::DrawStats& now = device.Stats();
        std::fprintf(trace, "%d,%.3f,%.3f,%zu", i, wall.back() * 1e3, cpu.back() * 1e3,
                     render.LastDrawCount());
        for (int k = 0; k < SdlRenderDevice::DrawStats::kKinds; ++k) {
          std::fprintf(trace, ",%lld", now.count[k] - before.count[k]);
          if (k != SdlRenderDevice::DrawStats::kGeometry) {
            std::fprintf(trace, ",%.4f", (now.pixels[k] - before.pixels[k]) / 1e6);
          }
        }
        std::fprintf(trace, ",%lld,%.3f,%.3f,%lld\n", now.targetSwitches - before.targetSwitches,
                     drawCpu.back() * 1e3, presentCpu.back() * 1e3, now.uploads - before.uploads);
        before = now;
      }
    }
    if (trace != nullptr) std::fclose(trace);
    drawn = static_cast<double>(drawnTotal) / timedFrames;
    rasters = static_cast<double>(Assets::Get().RastersMade() - rastersBefore) / timedFrames;
    rastersAside =
        static_cast<double>(Assets::Get().RastersMadeAside() - asideBefore) / timedFrames;
    stats = device.Stats();
    if (const char* shot = std::getenv("RENDER_SHOT")) {
      (void)device.SaveScreenshot(std::string(shot) + "-" + std::to_string(people) + ".png");
    }
    double sum = 0.0;
    for (double w : wall) sum += w;
    state.SetIterationTime(sum / timedFrames);
    render.SetDevice(nullptr);
    rt.reset();
  }
  state.SetLabel(device.RendererName() + " " + std::to_string(size.width) + "x" +
                 std::to_string(size.height));
  state.counters["p50_ms"] = Percentile(wall, 0.50) * 1e3;
  state.counters["p95_ms"] = Percentile(wall, 0.95) * 1e3;
  state.counters["cpu_p50_ms"] = Percentile(cpu, 0.50) * 1e3;
  state.counters["cpu_p95_ms"] = Percentile(cpu, 0.95) * 1e3;
  // The two parts of a frame on this thread: drawing (our code, SDL queueing the draws, and the
  // driver's work for what SDL sends before the end: target switches, uploads) and presenting
  // (SDL sending the rest of the frame to the driver, the driver's vertex work and the swap).
  state.counters["cpu_draw_p50_ms"] = Percentile(drawCpu, 0.50) * 1e3;
  state.counters["cpu_draw_p95_ms"] = Percentile(drawCpu, 0.95) * 1e3;
  state.counters["cpu_present_p50_ms"] = Percentile(presentCpu, 0.50) * 1e3;
  state.counters["cpu_present_p95_ms"] = Percentile(presentCpu, 0.95) * 1e3;
  state.counters["present_p50_ms"] = Percentile(presentWall, 0.50) * 1e3;
  state.counters["drawn"] = drawn;
  state.counters["rasters"] = rasters;
  state.counters["rasters_aside"] = rastersAside;
  state.counters["load_ms"] = load * 1e3;
  state.counters["first_picture_ms"] = firstPicture * 1e3;
  // Draws per frame by kind, and the megapixels they covered (on the software renderer the time
  // goes with the pixels): copies, blended copies, stretched, turned, flat fills, geometry.
  static constexpr const char* kKindNames[SdlRenderDevice::DrawStats::kKinds] = {
      "copy", "blend", "scaled", "turned", "fill", "geometry"};
  for (int k = 0; k < SdlRenderDevice::DrawStats::kKinds; ++k) {
    state.counters[std::string("n_") + kKindNames[k]] =
        static_cast<double>(stats.count[k]) / timedFrames;
    if (k != SdlRenderDevice::DrawStats::kGeometry) {
      state.counters[std::string("mpx_") + kKindNames[k]] = stats.pixels[k] / timedFrames / 1e6;
    }
  }
  state.counters["n_prepared"] = static_cast<double>(stats.prepared) / timedFrames;
  state.counters["n_mixed"] = static_cast<double>(stats.mixed) / timedFrames;
  state.counters["batches"] = static_cast<double>(stats.batches) / timedFrames;
  state.counters["targets"] = static_cast<double>(stats.targetSwitches) / timedFrames;
  state.counters["atlas_pages"] = stats.atlasPages;
  state.counters["n_culled"] = static_cast<double>(stats.culled) / timedFrames;
  state.counters["uploads"] = static_cast<double>(stats.uploads) / timedFrames;
  state.counters["mpx_upload"] = stats.uploadPixels / timedFrames / 1e6;
  state.counters["rss_mb"] = StatusMegabytes("VmRSS");
  state.counters["peak_mb"] = StatusMegabytes("VmHWM");
  made.window.reset();
  made.headless.reset();
  Assets::Get().Clear();
}

BENCHMARK(BM_RenderFrame)
    ->ArgsProduct({{0, 1}, {200, 2000, 5000}})
    ->ArgNames({"renderer", "people"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
