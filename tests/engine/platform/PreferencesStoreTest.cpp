/*
 * Checks that PreferencesStore puts each change on disk, gives defaults for missing or mistyped
 * keys, and copes with damaged files and failed writes. The fixture gives each test a fresh data
 * folder and swaps the log sink for one that gathers messages in g_logged, so a test can count the
 * reports. What reached the disk is checked by opening a second store on the same path, not by
 * asking the first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Log.h"
#include "engine/platform/TempDataFolder.h"
#include "platform/AtomicFile.h"
#include "platform/PreferencesStore.h"

namespace {

// Global because Capture is a free function with no object to hold state. SetUp empties it so one
// test's messages don't count in the next.
std::vector<std::string> g_logged;

// Keeps messages of every level, so an empty g_logged means that nothing at all was logged.
void Capture(Log::Level, std::string_view message) {
  g_logged.emplace_back(message);
}

class PreferencesStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    g_logged.clear();
    previousSink_ = Log::SetSink(&Capture);
  }
  void TearDown() override { Log::SetSink(previousSink_); }

  [[nodiscard]] std::string FilePath() const { return folder_.File(PreferencesStore::kFileName); }

  // Built before SetUp runs, so its folder is already the data folder when a test body starts.
  TempDataFolder folder_;
  Log::Sink previousSink_ = nullptr;
};

TEST_F(PreferencesStoreTest, EveryChangeIsOnDiskWithoutAnExplicitSave) {
  {
    PreferencesStore store(FilePath());
    store.SetInt("Volume", 1);
    // The smallest int, written as a subtraction because 2147483648 does not fit in an int and so
    // cannot simply be negated as one.
    store.SetInt("EnterTimes", -2147483647 - 1);
    store.SetString("tick", "638400000000000000");
    store.SetString("IsRated", "true");
    store.SetString("lastInterstitialTime", "");
    store.SetInt("Music", 1);
    store.DeleteKey("Music");
  }
  const PreferencesStore reloaded(FilePath());
  EXPECT_EQ(reloaded.GetInt("Volume"), 1);
  EXPECT_EQ(reloaded.GetInt("EnterTimes"), -2147483647 - 1);
  EXPECT_EQ(reloaded.GetString("tick"), "638400000000000000");
  EXPECT_EQ(reloaded.GetString("IsRated"), "true");
  // An empty string is still a stored value, so the key must exist after reloading.
  EXPECT_TRUE(reloaded.HasKey("lastInterstitialTime"));
  EXPECT_FALSE(reloaded.HasKey("Music"));
  EXPECT_TRUE(g_logged.empty());
}

TEST_F(PreferencesStoreTest, AbsentKeysAndKeysOfTheOtherTypeGiveTheDefault) {
  PreferencesStore store(FilePath());
  store.SetString("IsRated", "true");
  store.SetInt("Move", 1);
  EXPECT_EQ(store.GetInt("IsRated"), 0);
  EXPECT_EQ(store.GetInt("IsRated", 7), 7);
  EXPECT_EQ(store.GetString("Move"), "");
  EXPECT_EQ(store.GetString("Move", "x"), "x");
  EXPECT_EQ(store.GetInt("Volume", 3), 3);
  EXPECT_TRUE(store.HasKey("Move"));  // still there, whatever type is asked for

  // Setting a key with the other type replaces it.
  store.SetInt("IsRated", 5);
  EXPECT_EQ(store.GetInt("IsRated"), 5);
  EXPECT_EQ(store.GetString("IsRated", "gone"), "gone");
}

TEST_F(PreferencesStoreTest, DeleteAllForgetsEverythingForGood) {
  PreferencesStore store(FilePath());
  store.SetInt("EnterTimes", 5);
  store.SetString("IsRated", "true");
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("EnterTimes"));
  const PreferencesStore reloaded(FilePath());
  EXPECT_FALSE(reloaded.HasKey("EnterTimes"));
  EXPECT_FALSE(reloaded.HasKey("IsRated"));
}

TEST_F(PreferencesStoreTest, InstanceFollowsTheDataFolder) {
  PreferencesStore::Instance().SetInt("Move", 1);
  EXPECT_EQ(PreferencesStore::Instance().FilePath(), FilePath());
  {
    TempDataFolder other;  // becomes the data folder
    EXPECT_FALSE(PreferencesStore::Instance().HasKey("Move"));
    PreferencesStore::Instance().SetInt("Move", 2);
    // Switches back while the other folder still exists. Reading 1 and not 2 shows that the two
    // folders' values were never mixed.
    DataFolder::SetOverride(folder_.Path());
    EXPECT_EQ(PreferencesStore::Instance().GetInt("Move"), 1);
  }
}

// Each case is a file the game might find after a crash, a bad edit or a disk fault.
TEST_F(PreferencesStoreTest, ADamagedFileIsReportedKeptAsideAndReplacedByAnEmptyStore) {
  // The two large numbers lie just one past either end of the int range. The text that starts with
  // a zero byte needs its length of 10 given, or the string would end up empty.
  const std::vector<std::string> damaged = {
      "{\"Volume\": 1",                  // cut short
      "",                                // empty
      std::string("\0\1\2garbage", 10),  // not text
      "[1, 2]",                          // not an object
      "{\"Volume\": 1.5}",               // not an integer
      "{\"Volume\": 2147483648}",        // too large
      "{\"Volume\": -2147483649}",       // too small
      "{\"Volume\": [1]}",               // neither integer nor string
      "{\"IsRated\": true}",             // a JSON boolean is not a setting type
  };
  for (const std::string& text : damaged) {
    SCOPED_TRACE(text);
    g_logged.clear();
    // A copy left by the previous case could otherwise pass for this one's. Removing a file that
    // is not there is no error, so the first round is fine too.
    std::filesystem::remove(FilePath() + ".corrupt");
    TempDataFolder::WriteText(FilePath(), text);

    PreferencesStore store(FilePath());
    EXPECT_FALSE(store.HasKey("Volume"));
    EXPECT_FALSE(store.HasKey("IsRated"));
    ASSERT_EQ(g_logged.size(), 1u);
    EXPECT_NE(g_logged[0].find(FilePath()), std::string::npos) << g_logged[0];
    EXPECT_NE(g_logged[0].find(".corrupt"), std::string::npos) << g_logged[0];
    const auto kept = TempDataFolder::ReadBytes(FilePath() + ".corrupt");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), text);
    // The bad file has been moved, not copied: nothing is at the old path until the next change
    // writes a new one.
    EXPECT_FALSE(AtomicFile::Exists(FilePath()));

    // The store works normally afterwards.
    store.SetInt("Volume", 1);
    EXPECT_EQ(PreferencesStore(FilePath()).GetInt("Volume"), 1);
  }
}

TEST_F(PreferencesStoreTest, AFailedWriteIsReportedAndTheValueKept) {
  // Nothing creates the subfolder, so each write to this path fails.
  PreferencesStore store(folder_.File("no-such-folder/preferences.json"));
  store.SetInt("Volume", 1);
  EXPECT_EQ(store.GetInt("Volume"), 1);
  ASSERT_EQ(g_logged.size(), 1u);
  EXPECT_NE(g_logged[0].find("no-such-folder"), std::string::npos) << g_logged[0];
  // A setter only logs the failure and keeps the value in memory; an explicit Save throws it to
  // the caller.
  EXPECT_THROW(store.Save(), FileError);
}

}  // namespace
