#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "nav/FieldCache.h"
#include "nav/NavigationField.h"
#include "nav/WalkableArea.h"

namespace {

// A 40 x 20 town of eight buildings in two rows; the goals are the points just outside them.
struct Row {
  WalkableArea area{Def()};

  static WalkableAreaDef Def() {
    WalkableAreaDef def;
    def.map = {0.f, 0.f, 40.f, 20.f};
    for (int i = 0; i < 8; ++i) {
      const float x = 2.f + 9.f * static_cast<float>(i % 4);
      const float y = i < 4 ? 3.f : 12.f;
      def.obstacles.push_back({{x, y, 5.f, 4.f}, static_cast<std::uint32_t>(i + 1)});
    }
    return def;
  }
  std::vector<Vec2> Goals() const {
    std::vector<Vec2> goals;
    for (const NavObstacle& o : area.Obstacles()) {
      goals.push_back(area.NearestWalkable(o.rect.Center()));
    }
    goals.push_back(goals[2]);  // asked for twice
    return goals;
  }
};

// Every cell's distance and way downhill, read through the field's public face.
void ExpectSameField(const NavigationField& a, const NavigationField& b, const WalkableArea& area) {
  for (int r = 0; r < area.Rows(); ++r) {
    for (int c = 0; c < area.Columns(); ++c) {
      const Vec2 p = area.CellCenter(c, r);
      ASSERT_EQ(a.Distance(p), b.Distance(p)) << c << ", " << r;
      ASSERT_EQ(a.DirectionOfNearestCell(p), b.DirectionOfNearestCell(p)) << c << ", " << r;
    }
  }
}

TEST(FieldCache, PreparingGoalsTogetherKeepsTheFieldsThatPreparingThemInTurnKeeps) {
  // Below, at and above the number of goals: beyond the idle limit the fields prepared last
  // are dropped again, and the ones kept must be the same whichever way they were prepared.
  const Row town;
  const std::vector<Vec2> goals = town.Goals();
  for (const int limit : {0, 3, 8, 20}) {
    SCOPED_TRACE(limit);
    FieldCache inTurn(town.area, limit, false);
    FieldCache together(town.area, limit, false);
    for (const Vec2 goal : goals) inTurn.Prepare(goal);
    together.PrepareAll(goals);
    ASSERT_EQ(together.FieldCount(), inTurn.FieldCount());
    EXPECT_EQ(together.FieldCount(), std::min(limit, 8));
    for (const Vec2 goal : goals) {
      const int slot = inTurn.Acquire(goal);
      ASSERT_EQ(together.Acquire(goal), slot);
      const NavigationField* expected = inTurn.Ready(slot);
      const NavigationField* field = together.Ready(slot);
      ASSERT_EQ(field != nullptr, expected != nullptr);
      if (field == nullptr) continue;
      // Built on another thread, the field is the one built here.
      ExpectSameField(*field, NavigationField::Build(town.area, goal), town.area);
    }
  }
}

}  // namespace
