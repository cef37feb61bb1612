/*
 * Holds what the render tests share: a Runtime whose RenderSystem draws into an in-memory picture,
 * a temporary assets folder, and a collector of logged errors. A test derives from
 * HeadlessRenderTest, writes its art through assets_, adds a camera and objects, and calls Frame
 * to step once and read the pixels back. The assets root and the log sink are global, so the
 * helpers set them in their constructors and undo that in their destructors.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assets/Assets.h"
#include "core/Log.h"
#include "core/Runtime.h"
#include "render/Camera.h"
#include "render/RenderSystem.h"
#include "render/Screen.h"
#include "render/SdlRenderDevice.h"

// Errors logged while a test runs, so a test can check that a fault was reported, and once.
class LogCapture {
 public:
  LogCapture() { previous_ = Log::SetSink(&LogCapture::Collect); }
  // The list is static and outlives the object, so it is emptied here for the next test.
  ~LogCapture() {
    Log::SetSink(previous_);
    Errors().clear();
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  static std::vector<std::string>& Errors() {
    static std::vector<std::string> errors;
    return errors;
  }
  // Counts messages, not matches: an error that contains the text twice adds one.
  [[nodiscard]] static int CountContaining(std::string_view text) {
    int n = 0;
    for (const std::string& e : Errors()) n += e.find(text) != std::string::npos ? 1 : 0;
    return n;
  }

 private:
  // Lower levels are dropped, and nothing is passed on to the previous sink.
  static void Collect(Log::Level level, std::string_view message) {
    if (level == Log::Level::Error) Errors().emplace_back(message);
  }
  Log::Sink previous_ = nullptr;
};

// An assets folder of its own for one test, with the files the test writes into it.
class TempAssets {
 public:
  TempAssets() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "cindervale-assets-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot create a temporary folder";
    root_ = pattern;
    Assets::Get().SetRoot(root_);
  }
  ~TempAssets() {
    Assets::Get().SetRoot("");
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;

  void Write(const std::string& relative, std::string_view bytes) const {
    const std::filesystem::path path = std::filesystem::path(root_) / relative;
    // Makes the missing parent folders, so a name such as "test/red" needs no setup.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // A flat square image of one colour ("#rrggbb"), `pixels` wide, under art/.
  void Square(const std::string& name, const std::string& fill, int pixels = 100) const {
    const std::string n = std::to_string(pixels);
    Write("art/" + name + ".svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + n +
                                      "\" height=\"" + n + "\"><rect width=\"" + n +
                                      "\" height=\"" + n + "\" fill=\"" + fill + "\"/></svg>");
  }
  [[nodiscard]] const std::string& Root() const { return root_; }

 private:
  std::string root_;
};

// A runtime drawing headless onto a small software-rendered picture.
class HeadlessRenderTest : public testing::Test {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 180;

  HeadlessRenderTest() : device_(SdlRenderDevice::CreateHeadless(kWidth, kHeight)) {
    render_ = &runtime_.GetOrAddSystem<RenderSystem>();
    render_->SetDevice(device_.get());
  }
  ~HeadlessRenderTest() override {
    // device_ is declared after runtime_ and so is destroyed first; without this the render system
    // would be left with a dangling pointer.
    render_->SetDevice(nullptr);
    Screen::Reset();
  }

  // A camera at the origin that shows 10 world units from top to bottom: 18 pixels per unit.
  Camera& AddCamera(std::string name = "Main Camera") {
    SceneObject& object = runtime_.CreateObject(std::move(name));
    object.SetTag("MainCamera");
    Camera& camera = object.Add<Camera>();
    // This is half the visible height: 2 x 5 = 10 units over 180 pixels gives 18 pixels per unit.
    camera.orthographicSize = 5.f;
    camera.backgroundColor = Color::Black();
    return camera;
  }

  PixelImage Frame() {
    runtime_.Step();
    return device_->Capture();
  }

  // The default tolerance of 0.02 is about 5 steps of an 8-bit channel, which allows for rounding
  // but not for a different colour. Alpha is compared too.
  static bool Near(Color a, Color b, float tolerance = 0.02f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
  }

  // The order matters: members are destroyed in reverse, so the assets folder and the log capture
  // are still there while the runtime is torn down.
  TempAssets assets_;
  LogCapture log_;
  Runtime runtime_;
  std::unique_ptr<SdlRenderDevice> device_;
  RenderSystem* render_ = nullptr;
};
