#include <gtest/gtest.h>

#include <vector>

#include "nav/AgentGrid.h"

namespace {

TEST(AgentGrid, SortsWalkersByCellKeepingTheirOrderWithinACell) {
  AgentGrid grid;
  grid.Configure({0.f, 0.f, 3.f, 2.f}, 1.f);  // 3 x 2 cells
  const std::vector<Vec2> at = {{2.5f, 1.5f}, {0.2f, 0.2f}, {2.9f, 1.1f}, {0.9f, 0.9f},
                                {1.5f, 0.5f}, {-4.f, 9.f},  {2.1f, 1.9f}};
  grid.Build(at.size(), [&](std::size_t i) { return at[i]; });
  // Cell 0 holds walkers 1 and 3, cell 1 walker 4, cell 5 walkers 0, 2 and 6; walker 5, off the
  // map, counts in the cell it is nearest to (cell 3).
  const std::vector<std::uint32_t> expectedOrder = {1, 3, 4, 5, 0, 2, 6};
  const std::vector<std::uint32_t> expectedStart = {0, 2, 3, 3, 4, 4, 7};
  EXPECT_EQ(grid.Order(), expectedOrder);
  EXPECT_EQ(grid.CellStart(), expectedStart);

  grid.Build(2, [&](std::size_t i) { return at[i + 3]; });  // fewer walkers: nothing left over
  EXPECT_EQ(grid.Order(), (std::vector<std::uint32_t>{0, 1}));
  EXPECT_EQ(grid.CellStart().back(), 2u);
}

}  // namespace
