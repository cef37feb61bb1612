/*
 * Checks that the static target level starts at -1 and keeps the last number set; it needs a
 * process where nothing set it before.
 */
#include <gtest/gtest.h>

#include "level/LoadLevelManager.h"

namespace {

TEST(LoadLevelManagerTest, StartsWithNoTargetAndRemembersTheLastOneSet) {
  EXPECT_EQ(LoadLevelManager::targetLevel(), -1);
  LoadLevelManager::SetTargetLevel(3);
  EXPECT_EQ(LoadLevelManager::targetLevel(), 3);
  LoadLevelManager::SetTargetLevel(0);
  EXPECT_EQ(LoadLevelManager::targetlevel, 0);
  LoadLevelManager::targetlevel = -1;  // static state outlives the test
}

}  // namespace
