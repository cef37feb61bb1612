#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "assets/Assets.h"
#include "audio/AudioDevice.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Runtime.h"
#include "frontend/FrontEndPages.h"
#include "level/DataError.h"
#include "platform/AppLifecycle.h"
#include "platform/Application.h"
#include "platform/DataFolder.h"
#include "platform/GameWindow.h"
#include "platform/HouseAdService.h"
#include "platform/Input.h"
#include "platform/PausableClock.h"
#include "platform/PhoneShape.h"
#include "render/FirstPicture.h"
#include "render/RenderSystem.h"
#include "render/Screen.h"
#include "render/SdlRenderDevice.h"
#include "scenes/Autoplay.h"
#include "scenes/ContactSheet.h"
#include "scenes/ErrorScreen.h"
#include "scenes/LevelFile.h"
#include "scenes/LevelValidator.h"
#include "scenes/MenuAutoplay.h"
#include "scenes/SceneListFile.h"
#include "scenes/SceneRegistry.h"

namespace {

constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 720;

// The scenes, and the first one: the one asked for on the command line, else the first of the
// build order (the main menu, or the gallery's one scene).
// Anything that cannot start is shown on the error screen (and counted, for the exit status).
void StartGame(Runtime& runtime, const CommandLine& cl) {
  std::string problem;
  if (cl.gallery) {
    RegisterGallery(runtime);
  } else if (!RegisterScenes(runtime, &problem)) {
    ErrorScreen::Show(runtime, problem);
    return;
  }
  const int first = cl.level >= 0 ? cl.level : 0;
  if (first < runtime.Scenes().Count()) {
    runtime.LoadScene(first);
  } else {
    const std::string message = "there is no scene with build index " + std::to_string(first) +
                                " (the game has 0 to " +
                                std::to_string(runtime.Scenes().Count() - 1) + ")";
    Log::Error(message);
    ErrorScreen::Show(runtime, message);
  }
  if (cl.show) ShowFrontEndPage(runtime, *cl.show);
}

// --phone: the interface keeps to the phone's safe area (set again after every resize), and the
// notch and rounded corners are drawn over the finished picture.
void ApplyPhoneShape(const CommandLine& cl) {
  if (cl.phone) Screen::SetSafeAreaInsets(PhoneShape::ForScreen(Screen::Size()).SafeAreaInsets());
}
void MaskPhoneShape(const CommandLine& cl, RenderDevice& device) {
  if (cl.phone) PhoneShape::ForScreen(device.OutputSize()).DrawMask(device);
}
Vec2 WindowSize(const CommandLine& cl) {
  if (cl.width > 0) return {static_cast<float>(cl.width), static_cast<float>(cl.height)};
  if (cl.phone) return {static_cast<float>(cl.phoneWidth), static_cast<float>(cl.phoneHeight)};
  return {kWindowWidth, kWindowHeight};
}

// A scene's first frame ends its loading: the frame's updates run (a level's people are placed),
// then every picture its view shows is rasterised at once, side by side, and the device makes what
// it keeps of them (PrepareFirstPicture); only then is the frame drawn. The clock stands
// still while the pictures are made, so the next frame's step is a frame's, not the rasterising.
void DrawFirstFrameOfScene(Runtime& runtime, RenderSystem& render, PausableClock& clock) {
  render.SetStageDrawing(false);
  runtime.Frame();
  render.SetStageDrawing(true);
  const bool paused = clock.Paused();
  clock.Pause();
  (void)PrepareFirstPicture(runtime, render);
  render.Draw();
  if (!paused) clock.Resume();
}

// With --frames, the window's frame rate and the frames' own work (the game's frame and
// presenting it, without the wait for the next one) are printed at the end, so a run says whether
// the machine holds the target rate at this size and on this renderer. The rate is counted from
// the first scene's first picture on: the frame that loads the scene and the scene's first frame,
// which rasterises what its view shows (DrawFirstFrameOfScene), are its loading, not frames the
// player waits for at the frame rate (their own time is the load benchmark's).
class FrameRateReport {
 public:
  explicit FrameRateReport(bool on) : on_(on) {}
  void Frame(double workSeconds) {
    if (!on_) return;
    const auto now = std::chrono::steady_clock::now();
    if (!started_) {
      started_ = true;
      start_ = now;
      end_ = now;
      return;
    }
    work_.push_back(workSeconds);
    const double sinceLast = std::chrono::duration<double>(now - end_).count();
    end_ = now;
    // The steady rate leaves out the first second as well, where pictures coming into view or
    // drawn at a new size are rasterised the first time they are drawn; the first second's own
    // line says whether one of its frames missed the schedule.
    if (now - start_ >= std::chrono::seconds(1)) {
      if (steadyFrames_ == 0) steadyStart_ = now;
      ++steadyFrames_;
    } else {
      ++firstSecond_.frames;
      firstSecond_.slowestWork = std::max(firstSecond_.slowestWork, workSeconds);
      firstSecond_.longestGap = std::max(firstSecond_.longestGap, sinceLast);
    }
  }
  void Print(std::ostream& out) const {
    if (!on_ || work_.size() < 2) return;
    const double seconds = std::chrono::duration<double>(end_ - start_).count();
    std::vector<double> sorted = work_;
    std::sort(sorted.begin(), sorted.end());
    const double p95 =
        sorted[static_cast<std::size_t>(0.95 * static_cast<double>(sorted.size() - 1))];
    out << "cindervale: " << work_.size() << " frames in " << seconds << " s ("
        << static_cast<double>(work_.size()) / seconds << " per second), work per frame "
        << sorted[sorted.size() / 2] * 1e3 << " ms median, " << p95 * 1e3 << " ms p95\n";
    out << "cindervale: the first second " << firstSecond_.frames << " frames, the slowest's work "
        << firstSecond_.slowestWork * 1e3 << " ms, the longest time between two frames "
        << firstSecond_.longestGap * 1e3 << " ms\n";
    if (steadyFrames_ < 2) return;
    const double steadySeconds = std::chrono::duration<double>(end_ - steadyStart_).count();
    out << "cindervale: after the first second " << steadyFrames_ - 1 << " frames in "
        << steadySeconds << " s (" << static_cast<double>(steadyFrames_ - 1) / steadySeconds
        << " per second)\n";
  }

 private:
  bool on_;
  bool started_ = false;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point end_;  // the last frame's, not the picture's writing
  std::chrono::steady_clock::time_point steadyStart_;
  long steadyFrames_ = 0;
  struct {
    long frames = 0;
    double slowestWork = 0.0;
    double longestGap = 0.0;  // from one frame shown to the next
  } firstSecond_;
  std::vector<double> work_;
};

bool WriteScreenshot(RenderDevice& device, const std::string& path) {
  if (!device.SaveScreenshot(path)) return false;
  std::cout << "cindervale: wrote " << path << "\n";
  return true;
}

// No window, no sound, the virtual clock: the same frames, as fast as the machine goes. A picture
// is drawn only when one is asked for.
int RunHeadless(const CommandLine& cl) {
  Runtime runtime;
  std::unique_ptr<SdlRenderDevice> device;
  if (cl.screenshot) {
    const Vec2 size = WindowSize(cl);
    device = SdlRenderDevice::CreateHeadless(static_cast<int>(size.x), static_cast<int>(size.y));
    if (!device) return 1;
    runtime.GetOrAddSystem<RenderSystem>().SetDevice(device.get());
    Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
  }
  ApplyPhoneShape(cl);
  Application::SetAddressOpener([](const std::string& url) {
    Log::Info("would open " + url);
    return true;
  });
  StartGame(runtime, cl);
  const int frames = cl.frames >= 0 ? cl.frames : 1;
  for (int i = 0; i < frames && !runtime.QuitRequested(); ++i) {
    runtime.Step();
    Input::Get().EndFrame();
  }
  int status = 0;
  if (device) {
    runtime.Step();  // the frame after the last one is the picture
    MaskPhoneShape(cl, *device);
    status = WriteScreenshot(*device, *cl.screenshot) ? 0 : 1;
    runtime.GetOrAddSystem<RenderSystem>().SetDevice(nullptr);
  }
  // A scene that could not be built is a failed run, whatever else went well.
  if (ErrorScreen::ShownCount() > 0) status = 1;
  return status;
}

// The window, sound and the real clock, until the player quits (or --frames frames have run).
int RunWindowed(const CommandLine& cl) {
  GameWindow::Options options;
  options.width = static_cast<int>(WindowSize(cl).x);
  options.height = static_cast<int>(WindowSize(cl).y);
  if (const char* driver = SDL_getenv("SDL_RENDER_DRIVER");
      driver && std::string(driver) == "software") {
    options.software = true;
  }
  std::unique_ptr<GameWindow> window = GameWindow::Open(options);
  if (!window) return 1;
  AudioDevice::Open();

  auto clock = std::make_shared<PausableClock>();
  int status = 0;
  {
    Runtime runtime(clock);
    RenderSystem& render = runtime.GetOrAddSystem<RenderSystem>();
    render.SetDevice(&window->Device());
    // New sizes of a picture on screen are rasterised off the frame; the headless game keeps
    // making them at once, so its screenshots are the same from the same frames.
    Assets::Get().SetNewSizes(Assets::NewSizes::Aside);
    StartGame(runtime, cl);
    // The scene whose first frame was drawn last (none yet).
    int shownScene = -1;

    Input& input = Input::Get();
    long frame = 0;
    Uint64 nextFrame = SDL_GetPerformanceCounter();
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    FrameRateReport rate(cl.frames >= 0);
    for (;;) {
      // 1. Events into Input; leaving and coming back stop and start the clocks and the sound.
      const GameWindow::Events events = window->Pump(input, window->Away() ? 100 : 0);
      if (events.wentAway || events.quit) AppLifecycle::GoAway(clock.get());
      if (events.quit) break;
      if (events.cameBack) {
        AppLifecycle::ComeBack(clock.get());
        nextFrame = SDL_GetPerformanceCounter();
      }
      if (window->Away()) continue;
      ApplyPhoneShape(cl);

      // 2. One frame of the game, drawn by the render stage.
      const Uint64 work = SDL_GetPerformanceCounter();
      const bool firstOfScene = runtime.ActiveSceneIndex() != shownScene;
      if (firstOfScene) {
        shownScene = runtime.ActiveSceneIndex();
        DrawFirstFrameOfScene(runtime, render, *clock);
      } else {
        runtime.Frame();
      }
      MaskPhoneShape(cl, window->Device());
      ++frame;
      if (cl.screenshot && frame == static_cast<long>(std::max(0, cl.frames)) + 1) {
        status = WriteScreenshot(window->Device(), *cl.screenshot) ? 0 : 1;
        break;
      }
      // 3. Show it, forget this frame's presses.
      window->Device().Present();
      // The first frame loads the first scene, the second is that scene's first (see
      // FrameRateReport).
      if (frame >= 2) {
        rate.Frame(static_cast<double>(SDL_GetPerformanceCounter() - work) / ticksPerSecond);
      }
      input.EndFrame();
      if (runtime.QuitRequested()) break;
      if (!cl.screenshot && cl.frames >= 0 && frame >= cl.frames) break;

      // 4. Wait for the next frame's moment at the target frame rate. The moments are kept on a
      // fixed schedule, so a sleep cut to whole milliseconds or woken a little late is made up by
      // the next one; a frame that overran by more than an eighth of a frame starts the schedule
      // again from now (frames are never hurried to catch up a slow one).
      const int targetRate = std::max(1, runtime.GetTime().targetFrameRate);
      const auto period = static_cast<Uint64>(ticksPerSecond / targetRate);
      nextFrame += period;
      const Uint64 now = SDL_GetPerformanceCounter();
      if (now + period < nextFrame || now > nextFrame + period / 8) {
        nextFrame = now;
      } else if (now < nextFrame) {
        const double left = static_cast<double>(nextFrame - now) / ticksPerSecond;
        SDL_Delay(static_cast<Uint32>(left * 1000.0));
      }
    }
    rate.Print(std::cout);
    render.SetDevice(nullptr);
  }
  AudioDevice::Close();
  return status;
}

// The levels this build's scene list holds, for --help; nothing when the list cannot be read
// (the error is the game's to report when it starts).
std::string LevelRange() {
  try {
    const SceneListFile list = SceneListFile::Load();
    const auto last = static_cast<int>(list.scenes.size()) - 1;
    if (last < 3) return {};
    return "  This build has levels 3 (" + list.scenes[3].name + ") to " + std::to_string(last) +
           " (" + list.scenes.back().name + ").\n";
  } catch (const DataError&) {
    return {};
  }
}

}  // namespace

int main(int argc, char** argv) {
  const CommandLine cl = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
  if (!cl.error.empty()) {
    std::cerr << "cindervale: " << cl.error << "\n\n" << CommandLine::Usage();
    return 2;
  }
  if (cl.help) {
    std::cout << CommandLine::Usage(LevelRange());
    return 0;
  }
  if (cl.version) {
    std::cout << Application::ProductName() << " " << Application::Version() << "\n";
    return 0;
  }
  if (cl.seed) Random::Seed(*cl.seed);
  if (cl.dataDir) DataFolder::SetOverride(*cl.dataDir);
  if (cl.ads) {
    HouseAdService::Options ads;
    ads.mode = *cl.ads == "offline"   ? HouseAdService::Mode::Offline
               : *cl.ads == "instant" ? HouseAdService::Mode::Instant
                                      : HouseAdService::Mode::Normal;
    AdService::Install(std::make_unique<HouseAdService>(ads));
  }
  if (cl.validateLevels) return LevelValidator::ValidateAll(std::cout);
  if (cl.contactSheet) return ContactSheet::Write(*cl.contactSheet, std::cout, std::cerr);
  if (cl.autoplay && cl.fromMenu) {
    MenuAutoplayOptions run;
    run.levels = cl.levels;
    run.seed = cl.seed.value_or(1);
    return RunMenuAutoplay(run, std::cout, std::cerr);
  }
  if (cl.autoplay) {
    AutoplayOptions autoplay;
    autoplay.level = cl.level;
    autoplay.seed = cl.seed.value_or(1);
    autoplay.idle = cl.idle;
    if (cl.potions)
      autoplay.potions = std::vector<std::int32_t>(cl.potions->begin(), cl.potions->end());
    autoplay.goesOnAfterTheEnd = cl.autoplayNext;
    if (cl.autoplayPause) autoplay.pauseAfter = *cl.autoplayPause;
    if (cl.countdown) {
      autoplay.adjust = [seconds = *cl.countdown](LevelFile& level) {
        level.levelData.countdownTime = seconds;
      };
    }
    if (cl.screenshot) {
      const Vec2 size = WindowSize(cl);
      autoplay.picture =
          AutoplayOptions::Picture{*cl.screenshot, std::max(0, cl.frames), static_cast<int>(size.x),
                                   static_cast<int>(size.y)};
    }
    return RunAutoplay(autoplay, std::cout, std::cerr);
  }

  return cl.headless ? RunHeadless(cl) : RunWindowed(cl);
}
