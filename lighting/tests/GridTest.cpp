/*
 * Checks the grid rules without a window: what a click switches, when the board counts as won and
 * that the known solution wins. The tests read the board back through IsBlack or CheckWin, and
 * each starts from a fresh all-white grid.
 */
#include "GridCases.h"
#include "LightGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using lightingtest::kClickCases;
using lightingtest::kSolution;

std::vector<int> BlackCells(const TLightGrid& grid) {
    std::vector<int> black;
    for (int n = 1; n <= TLightGrid::CellCount; ++n)
        if (grid.IsBlack(n))
            black.push_back(n);
    return black;
}

TEST(LightGrid, AClickSwitchesTheCellAndItsOrthogonalNeighboursWithoutWrapping) {
    for (const auto& c : kClickCases) {
        SCOPED_TRACE(testing::Message() << "cell " << c.cell);
        TLightGrid grid;
        EXPECT_EQ(grid.Click(c.cell), c.switched);
        std::vector<int> expected = c.switched;
        // Click reports the order of switching, while the board is read by number: cell 1 gives 1,
        // 6, 2 and then 1, 2, 6.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(BlackCells(grid), expected);
        grid.Click(c.cell);
        EXPECT_TRUE(BlackCells(grid).empty()) << "a second click restores the board";
    }
}

TEST(LightGrid, ChangeSwitchesOneCellAndWinningNeedsEveryCellBlack) {
    TLightGrid grid;
    for (int n = 1; n <= TLightGrid::CellCount; ++n) {
        EXPECT_FALSE(grid.CheckWin()) << "before cell " << n;
        grid.Change(n);
        EXPECT_EQ(BlackCells(grid).size(), std::size_t(n));
    }
    EXPECT_TRUE(grid.CheckWin());
    // Each cell in turn is the only white one, then goes black again before the next.
    for (int n = 1; n <= TLightGrid::CellCount; ++n) {
        grid.Change(n);
        EXPECT_FALSE(grid.CheckWin()) << "cell " << n << " white";
        grid.Change(n);
    }
    EXPECT_TRUE(grid.CheckWin());
    grid.Clear();
    EXPECT_TRUE(BlackCells(grid).empty());
}

TEST(LightGrid, TheKnownSolutionWinsAtItsLastClickInAnyOrder) {
    std::vector<int> order = kSolution;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        TLightGrid grid;
        for (std::size_t i = 0; i < order.size(); ++i) {
            // Asked before each of the 15 clicks, so a win that came early would show.
            EXPECT_FALSE(grid.CheckWin()) << "before click " << i + 1;
            grid.Click(order[i]);
        }
        EXPECT_TRUE(grid.CheckWin());
        std::reverse(order.begin(), order.end());
        std::rotate(order.begin(), order.begin() + 4, order.end());
    }
}

}  // namespace
