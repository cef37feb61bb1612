#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ads/OzmirAds.h"
#include "audio/AudioListener.h"
#include "core/Event.h"
#include "core/Random.h"
#include "core/Runtime.h"
#include "engine/platform/TempDataFolder.h"
#include "frontend/MainInterfaceController.h"
#include "frontend/TickClock.h"
#include "level/InLevelController.h"
#include "level/LoadLevelManager.h"
#include "level/SaveSystem.h"
#include "platform/AdService.h"
#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/PreferencesStore.h"
#include "scenes/SceneListFile.h"
#include "scenes/SceneRegistry.h"
#include "ui/Button.h"
#include "ui/LocalizationStore.h"
#include "ui/TextLabel.h"

using SaveLoadSystem::SaveSystem;

// The game's own scenes (menu, story, loading scene, levels) headless on the virtual clock, in a
// fresh data folder, with the heart timer's clock in the test's hands.
class FrontEndTest : public ::testing::Test {
 protected:
  // Some local time: 24 December 2026, noon.
  static constexpr std::int64_t kNoon = 639'337'104'000'000'000;

  void SetUp() override {
    Random::ClearScript();
    Random::Seed(1);
    LoadLevelManager::SetTargetLevel(-1);
    InLevelController::isInTransition = true;
    InLevelController::isToolsSelected = false;
    InLevelController::SetAlertLevel(0);
    Application::Reset();
    Application::SetAddressOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    Application::SetTextSharer([this](const std::string& text) { shared.push_back(text); });
    AudioListener::Reset();
    LocalizationStore::Instance().Reset();
    Input::Get().Reset();
    now = kNoon;
    TickClock::SetSource([this] { return now; });
    handlersBefore_ = EventBase::HandlersOnAllEvents();
  }

  void TearDown() override {
    runtime_.reset();
    EXPECT_EQ(EventBase::HandlersOnAllEvents(), handlersBefore_)
        << "a component left a handler on an event:\n"
        << testing::PrintToString(EventBase::EventsWithHandlers());
    TickClock::SetSource({});
    AdService::Install(nullptr);
    Application::Reset();
    AudioListener::Reset();
    LocalizationStore::Instance().Reset();
    Input::Get().Reset();
  }

  // A new run of the game: the scenes of assets/scenes.json, from the main menu.
  Runtime& Launch(int buildIndex = 0) {
    runtime_.reset();
    runtime_ = std::make_unique<Runtime>();
    RegisterScenes(*runtime_, SceneListFile::Load(), levelHooks);
    runtime_->LoadScene(buildIndex);
    runtime_->Step();  // built at the end of this frame
    runtime_->Step();  // its first frame
    return *runtime_;
  }

  [[nodiscard]] Runtime& Rt() { return *runtime_; }
  // Ends the run as closing the window does.
  void CloseGame() { runtime_.reset(); }

  [[nodiscard]] MainInterfaceController& Menu() {
    SceneObject* canvas = runtime_->Find("Canvas");
    EXPECT_NE(canvas, nullptr);
    auto* menu = canvas != nullptr ? canvas->Get<MainInterfaceController>() : nullptr;
    EXPECT_NE(menu, nullptr) << "not in the main menu but in " << runtime_->ActiveSceneName();
    return *menu;
  }

  // The text of a label found by path ("Canvas/MainMenuPanel/HeartCounter/Number").
  [[nodiscard]] std::string TextAt(const std::string& path) {
    SceneObject* object = runtime_->Find(path);
    if (object == nullptr) return "<no " + path + ">";
    auto* label = object->Get<TextLabel>();
    return label != nullptr ? label->Text() : "<no label at " + path + ">";
  }

  // Presses a shown button as a player would, by its path; fails when it is not there or not
  // usable.
  void Press(const std::string& path) {
    SceneObject* object = runtime_->Find(path);
    ASSERT_NE(object, nullptr) << path << " is not shown";
    auto* button = object->Get<Button>();
    ASSERT_NE(button, nullptr) << path << " is no button";
    ASSERT_TRUE(button->Click()) << path << " is not usable";
  }

  void PressKey(Key key) {
    Input::Get().SetKey(key, true);
    runtime_->Step();
    Input::Get().EndFrame();
    Input::Get().SetKey(key, false);
  }

  void Tap() {
    Input::Get().PressPointer({5.f, 5.f});
    runtime_->Step();
    Input::Get().EndFrame();
    Input::Get().ReleasePointer();
    runtime_->Step();
    Input::Get().EndFrame();
  }

  void Seconds(double seconds) { runtime_->StepSeconds(seconds); }
  void Frames(int frames) { runtime_->StepFrames(frames); }

  // Runs frames until the scene `name` is active (at most `seconds` of game time).
  bool RunUntilScene(const std::string& name, double seconds = 5.0) {
    const double end = runtime_->GameTimeExact() + seconds;
    while (runtime_->ActiveSceneName() != name && runtime_->GameTimeExact() < end) {
      runtime_->Step();
    }
    return runtime_->ActiveSceneName() == name;
  }

  [[nodiscard]] std::vector<std::uint8_t> Bytes(const std::string& name) const {
    std::ifstream in(data_.File(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  [[nodiscard]] bool Exists(const std::string& name) const {
    return std::ifstream(data_.File(name)).good();
  }

  // The [MS-NRBF] bytes of a one-value save file holding `value`'s decimal text.
  static std::vector<std::uint8_t> IntegerFile(std::int32_t value) {
    std::vector<std::uint8_t> bytes{0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0,
                                    0, 0, 0, 0, 0, 0,    6,    1,    0,    0, 0};
    const std::string text = std::to_string(value);
    bytes.push_back(static_cast<std::uint8_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(11);
    return bytes;
  }
  static std::vector<std::uint8_t> ToolsFile(const std::vector<std::int32_t>& tools) {
    std::vector<std::uint8_t> bytes{0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0,
                                    0, 0, 0, 0, 0, 0,    15,   1,    0,    0, 0};
    auto put = [&bytes](std::int32_t v) {
      const auto u = static_cast<std::uint32_t>(v);
      for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
    };
    put(static_cast<std::int32_t>(tools.size()));
    bytes.push_back(8);
    for (std::int32_t t : tools) put(t);
    bytes.push_back(11);
    return bytes;
  }

  [[nodiscard]] PreferencesStore& Prefs() { return PreferencesStore::Instance(); }
  [[nodiscard]] const TempDataFolder& Data() const { return data_; }

  std::int64_t now = kNoon;
  // How the level scenes are made (what steers the spy); nothing steers by default.
  LevelSceneHooks levelHooks;
  std::vector<std::string> opened;
  std::vector<std::string> shared;

 private:
  TempDataFolder data_;
  std::unique_ptr<Runtime> runtime_;
  std::size_t handlersBefore_ = 0;
};
