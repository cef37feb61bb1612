#include <gtest/gtest.h>

#include <filesystem>

#include "TempDataFolder.h"
#include "audio/AudioListener.h"
#include "core/Log.h"
#include "platform/AppLifecycle.h"
#include "platform/PausableClock.h"
#include "platform/PreferencesStore.h"

namespace {

class AppLifecycleTest : public testing::Test {
 protected:
  AppLifecycleTest() {
    AppLifecycle::Reset();
    AppLifecycle::OnWillEnterBackground.Subscribe(this, [this] {
      ++wentAway_;
      clockStoppedWhenTold_ = clock_.Paused();
    });
    AppLifecycle::OnDidEnterForeground.Subscribe(this, [this] { ++cameBack_; });
  }
  ~AppLifecycleTest() override {
    AppLifecycle::OnWillEnterBackground.Unsubscribe(this);
    AppLifecycle::OnDidEnterForeground.Unsubscribe(this);
    AppLifecycle::Reset();
  }

  TempDataFolder folder_;
  PausableClock clock_;
  int wentAway_ = 0;
  int cameBack_ = 0;
  bool clockStoppedWhenTold_ = false;
};

TEST_F(AppLifecycleTest, LeavingStopsTimeAndSoundAndTellsTheGameOnce) {
  AppLifecycle::GoAway(&clock_);
  AppLifecycle::GoAway(&clock_);  // focus loss, then the background: one departure
  EXPECT_EQ(wentAway_, 1);
  EXPECT_TRUE(clockStoppedWhenTold_);
  EXPECT_TRUE(AudioListener::ApplicationPaused());
  EXPECT_TRUE(AppLifecycle::Away());

  AppLifecycle::ComeBack(&clock_);
  AppLifecycle::ComeBack(&clock_);
  EXPECT_EQ(cameBack_, 1);
  EXPECT_FALSE(clock_.Paused());
  EXPECT_FALSE(AudioListener::ApplicationPaused());
  EXPECT_FALSE(AppLifecycle::Away());
  // Nothing was waiting to be written, so leaving wrote no settings file.
  EXPECT_FALSE(std::filesystem::exists(folder_.File(PreferencesStore::kFileName)));
}

// A setting whose write failed lives only in memory; a phone may end the app in the background
// without another word, so leaving writes it.
TEST_F(AppLifecycleTest, LeavingWritesASettingWhoseWriteFailed) {
  const std::string file = folder_.File(PreferencesStore::kFileName);
  std::filesystem::create_directory(file);  // in the way of the rename
  const Log::Sink before = Log::SetSink([](Log::Level, std::string_view) {});
  PreferencesStore::Instance().SetInt("Music", 1);
  ASSERT_TRUE(PreferencesStore::Instance().HasUnsavedChanges());
  std::filesystem::remove(file);

  AppLifecycle::GoAway(&clock_);
  Log::SetSink(before);
  EXPECT_FALSE(PreferencesStore::Instance().HasUnsavedChanges());
  EXPECT_EQ(PreferencesStore(file).GetInt("Music"), 1);
}

}  // namespace
