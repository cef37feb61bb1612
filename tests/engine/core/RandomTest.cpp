/*
 * Checks that queued scripted values are drawn before seeded ones, that bounds are inclusive, and
 * that a scripted value outside them aborts. Script and seed are static state that outlasts a
 * test, so each test clears the script first.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/Random.h"

TEST(Random, ScriptedDrawsComeFirstThenTheSeededSource) {
  Random::ClearScript();
  Random::ScriptInts({3, 0});
  Random::ScriptFloat(0.25f);
  EXPECT_EQ(Random::Int(0, 5), 3);
  EXPECT_EQ(Random::Int(0, 5), 0);
  EXPECT_FLOAT_EQ(Random::Float(0.f, 1.f), 0.25f);
  EXPECT_EQ(Random::ScriptedLeft(), 0u);

  Random::Seed(42);
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(Random::Int(1, 5));
  Random::Seed(42);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Int(1, 5), first[static_cast<size_t>(i)]);
}

TEST(Random, IntegerDrawsCoverBothEndsAndStayInRange) {
  Random::ClearScript();
  Random::Seed(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = Random::Int(-2, 2);
    ASSERT_GE(v, -2);
    ASSERT_LE(v, 2);
    seen.insert(v);
    const float f = Random::Float(1.5f, 2.5f);
    ASSERT_GE(f, 1.5f);
    ASSERT_LE(f, 2.5f);
  }
  // -2, -1, 0, 1 and 2 make five values, so both ends must have turned up.
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(Random::Int(4, 4), 4);
}

TEST(RandomDeathTest, AScriptedValueOutsideTheDrawIsATestFault) {
  Random::ClearScript();
  Random::ScriptInt(9);
  EXPECT_DEATH(Random::Int(0, 5), "scripted draw");
  // The death statement runs in a child process, so the 9 is still queued here and would reach a
  // later test.
  Random::ClearScript();
}
