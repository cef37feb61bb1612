/*
 * Checks the application's services without reaching the real system: addresses to open and texts
 * to share go to hooks that record them. The functions are static and take no runtime, yet notices
 * run on the time of the runtime a test creates, and quitting reaches that runtime. State
 * therefore outlives a single call, and the fixture resets it after each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/Runtime.h"
#include "platform/Application.h"

namespace {

class ApplicationTest : public testing::Test {
 protected:
  ApplicationTest() {
    // The hooks capture this fixture. Returning true reports the address as opened, which OpenURL
    // passes on as its own result.
    Application::SetAddressOpener([this](const std::string& url) {
      opened_.push_back(url);
      return true;
    });
    Application::SetTextSharer([this](const std::string& text) { shared_.push_back(text); });
  }
  // Runs before the two vectors are destroyed, so no hook is left pointing at them.
  ~ApplicationTest() override { Application::Reset(); }

  std::vector<std::string> opened_;
  std::vector<std::string> shared_;
};

TEST_F(ApplicationTest, OnlyTheGamesOwnAddressesAreOpened) {
  // Several entries are an accepted address with one small change, such as another scheme, an
  // extra parameter, a leading space or a final newline. Matching only the beginning, or looking
  // for the address anywhere in the text, would let some of them through.
  const char* refused[] = {
      "",
      "http://play.google.com/store/apps/details?id=com.Fernwick.Cindervale",
      "https://play.google.com/store/apps/details?id=com.Fernwick.Cindervale&x=1",
      "https://play.google.com/store/apps/details?id=com.Fernwick.Cindervale; rm -rf ~",
      "https://play.google.com/store/apps/details?id=com.other.Game",
      " https://play.google.com/store/apps/details?id=com.Fernwick.Cindervale",
      "file:///etc/passwd",
      "javascript:alert(1)",
      "market://details?id=com.Fernwick.Cindervale\n",
  };
  for (const char* url : refused) {
    EXPECT_FALSE(Application::OpenURL(url)) << url;
  }
  // A refused address must never reach the opener; a false result alone would not show that.
  EXPECT_TRUE(opened_.empty());

  EXPECT_TRUE(Application::OpenURL(Application::kStorePage));
  EXPECT_TRUE(Application::OpenURL("market://details?id=com.Fernwick.Cindervale"));
  EXPECT_EQ(opened_, (std::vector<std::string>{
                         "https://play.google.com/store/apps/details?id=com.Fernwick.Cindervale",
                         "market://details?id=com.Fernwick.Cindervale"}));
}

TEST_F(ApplicationTest, SharingHandsOverTheTextAndShowsANoticeForAWhile) {
  Runtime runtime;
  EXPECT_FALSE(Application::CurrentNotice().has_value());
  const std::string text = std::string(Application::kStorePage) + "Cindervale";
  Application::Share(text);
  EXPECT_EQ(shared_, std::vector<std::string>{text});
  EXPECT_TRUE(Application::CurrentNotice().has_value());
  // Stops 0.1 seconds before the notice ends, then goes 0.1 seconds past it. That leaves two steps
  // of 0.05 on either side, so rounding in the summed time cannot decide the result.
  runtime.StepSeconds(Application::kNoticeSeconds - 0.1, 0.05);
  EXPECT_TRUE(Application::CurrentNotice().has_value());
  runtime.StepSeconds(0.2, 0.05);
  EXPECT_FALSE(Application::CurrentNotice().has_value());
}

TEST_F(ApplicationTest, QuitAsksTheRuntimeToStop) {
  Runtime runtime;
  EXPECT_FALSE(runtime.QuitRequested());
  Application::Quit();
  EXPECT_TRUE(runtime.QuitRequested());
  EXPECT_TRUE(Application::QuitRequested());
}

TEST_F(ApplicationTest, VersionAndNameComeFromTheBuild) {
  EXPECT_EQ(Application::Version(), CINDERVALE_VERSION);
  EXPECT_EQ(Application::ProductName(), "Cindervale");
  EXPECT_FALSE(Application::PlatformName().empty());
}

TEST_F(ApplicationTest, SystemSettingsComeFromTheEnvironmentOrASettingsFile) {
  std::string value = "untouched";
  ::unsetenv("CINDERVALE_SETTING_FIREBASE_TEST_LAB");
  ::unsetenv("CINDERVALE_SYSTEM_SETTINGS");
  EXPECT_FALSE(Application::ReadSystemSetting("firebase.test.lab", value));
  // A failed read leaves the caller's value as it was, so a default can be put there beforehand.
  EXPECT_EQ(value, "untouched");

  // The process id in the name keeps test runs going on at the same time from sharing a file.
  const std::string file = (std::filesystem::temp_directory_path() /
                            ("cindervale-system-settings-" + std::to_string(::getpid()) + ".txt"))
                               .string();
  {
    // The inner block closes the stream, so the text is on disk before it is read.
    std::ofstream out(file);
    out << "# device settings\nother = 1\nfirebase.test.lab = true\n";
  }
  ::setenv("CINDERVALE_SYSTEM_SETTINGS", file.c_str(), 1);
  EXPECT_TRUE(Application::ReadSystemSetting("firebase.test.lab", value));
  EXPECT_EQ(value, "true");
  // The name must match in full; the beginning of a listed name finds nothing.
  EXPECT_FALSE(Application::ReadSystemSetting("firebase.test", value));

  ::setenv("CINDERVALE_SETTING_FIREBASE_TEST_LAB", "false", 1);  // the environment wins
  EXPECT_TRUE(Application::ReadSystemSetting("firebase.test.lab", value));
  EXPECT_EQ(value, "false");

  ::unsetenv("CINDERVALE_SETTING_FIREBASE_TEST_LAB");
  ::unsetenv("CINDERVALE_SYSTEM_SETTINGS");
  std::filesystem::remove(file);
  // With both sources gone the setting is gone too, so the earlier answer was not remembered.
  EXPECT_FALSE(Application::ReadSystemSetting("firebase.test.lab", value));
}

}  // namespace
