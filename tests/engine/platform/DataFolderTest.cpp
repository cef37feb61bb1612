/*
 * Checks how the data folder is chosen and that it exists once its path has been asked for. The
 * choice is static and depends on environment variables, so the tests reset it around each case
 * and restore the variables through a scoped helper. The folders under test lie inside a temporary
 * root.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform/TempDataFolder.h"
#include "platform/DataFolder.h"
#include "platform/FileError.h"

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  // No value means the variable is unset for the scope. The old value is copied before the change,
  // because setenv can invalidate the text getenv returned.
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    Apply(value);
  }
  // A copy would put the old value back a second time, perhaps in the middle of another scope.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  // If the variable did not exist before, old_ holds nothing and the variable is removed again.
  ~ScopedEnv() { Apply(old_); }

 private:
  void Apply(const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name_, value->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // Not owned: the text must outlive this object, as the literals and constants passed here do.
  const char* name_;
  std::optional<std::string> old_;
};

class DataFolderTest : public testing::Test {
 protected:
  void SetUp() override { DataFolder::Reset(); }
  void TearDown() override { DataFolder::Reset(); }
  TempDataFolder root_;  // somewhere to put the folders under test
};

TEST_F(DataFolderTest, OverrideBeatsEnvironmentWhichBeatsThePreferenceFolder) {
  const std::string fromOverride = root_.File("override");
  const std::string fromEnv = root_.File("env");
  // SDL puts the per-user preference folder under XDG_DATA_HOME.
  ScopedEnv xdg("XDG_DATA_HOME", root_.File("xdg"));

  {
    ScopedEnv env(DataFolder::kEnvironmentVariable, std::nullopt);
    DataFolder::Reset();
    EXPECT_EQ(DataFolder::Path(), root_.File("xdg/Fernwick/Cindervale"));
  }
  {
    ScopedEnv env(DataFolder::kEnvironmentVariable, fromEnv);
    // The reset comes after the environment has changed, so the choice is made afresh from the new
    // values.
    DataFolder::Reset();
    EXPECT_EQ(DataFolder::Path(), fromEnv);
    DataFolder::SetOverride(fromOverride);
    EXPECT_EQ(DataFolder::Path(), fromOverride);
    DataFolder::SetOverride("");
    EXPECT_EQ(DataFolder::Path(), fromEnv);
  }
  {
    ScopedEnv env(DataFolder::kEnvironmentVariable, "");  // set but empty: not a choice
    DataFolder::Reset();
    EXPECT_EQ(DataFolder::Path(), root_.File("xdg/Fernwick/Cindervale"));
  }
  // The test creates none of these folders itself, so asking for the path must have done it,
  // nested levels included.
  for (const char* name : {"override", "env", "xdg/Fernwick/Cindervale"}) {
    EXPECT_TRUE(std::filesystem::is_directory(root_.File(name))) << name;
  }
}

TEST_F(DataFolderTest, CreatesMissingFoldersAndDropsTrailingSeparators) {
  DataFolder::SetOverride(root_.File("a/b/c/"));
  EXPECT_EQ(DataFolder::Path(), root_.File("a/b/c"));
  EXPECT_TRUE(std::filesystem::is_directory(root_.File("a/b/c")));
}

TEST_F(DataFolderTest, AFileInTheWayIsAnError) {
  TempDataFolder::WriteText(root_.File("plain-file"), "x");
  // Setting the override does not throw, even with a file there; the error comes when the path is
  // asked for.
  DataFolder::SetOverride(root_.File("plain-file"));
  EXPECT_THROW((void)DataFolder::Path(), FileError);
}

}  // namespace
