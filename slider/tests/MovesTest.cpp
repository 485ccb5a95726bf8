/*
 * Checks the board type against tables of positions written as text, which Cells and Text convert
 * to and from arrays. One table fixes the goal test, the distance estimate, the blank's index and
 * the order of the moves; the other fixes which tiles slide when chosen by cell. Separate tests
 * cover boards that no game produces, such as those with no blank or two. The order of moves
 * matters because callers pick a move by its index alone.
 */
#include "Positions.h"
#include "moves.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A board and what TMove must report for it. The distance sums each tile's rows and columns from
// home and leaves out the blank: in "1 2 3 / 4 _ 5 / 6 7 8" tiles 5, 7 and 8 are one step away and
// tile 6 is three, which makes 6.
struct PositionCase {
    const char* cells;
    bool goal;
    int distance;
    int blank;
    std::vector<const char*> successors;  // in order
};

class PositionTable : public ::testing::TestWithParam<PositionCase> {};

TEST_P(PositionTable, FiguresAndMovesInOrder) {
    const PositionCase& c = GetParam();
    const TMove m(Cells(c.cells));
    EXPECT_EQ(m.IsGoal(), c.goal);
    EXPECT_EQ(m.Distance(), c.distance);
    EXPECT_EQ(m.BlankIndex(), c.blank);
    // Fatal, because the loop uses the move index to read the expected successors and must not run
    // past their end.
    ASSERT_EQ(m.SuccessorCount(), static_cast<int>(c.successors.size()));
    for (int i = 0; i < m.SuccessorCount(); ++i) {
        // Slide changes the board in place, so each move starts from a fresh copy.
        TMove board(m.Cells);
        EXPECT_TRUE(board.Slide(i));
        EXPECT_EQ(Text(board.Cells), c.successors[i]) << "slide " << i;
        // One move changes the estimate by exactly one.
        EXPECT_EQ(std::abs(board.Distance() - m.Distance()), 1);
    }
    // These are the nearest invalid indexes on either side of the valid range; a refused slide
    // must leave the cells untouched.
    for (int outside : {-1, m.SuccessorCount()}) {
        TMove board(m.Cells);
        EXPECT_FALSE(board.Slide(outside));
        EXPECT_EQ(board.Cells, m.Cells) << "slide " << outside;
    }
}

// The blank stands in each of the nine cells at least once, so every set of missing directions
// occurs. Missing directions close up the numbering: in the centre index 0 is up, but in the
// top-left corner index 0 is right and index 1 is down.
INSTANTIATE_TEST_SUITE_P(
    Positions, PositionTable,
    ::testing::Values(
        PositionCase{"1 2 3 / 4 5 6 / 7 8 _", true, 0, 8, {"1 2 3 / 4 5 _ / 7 8 6", "1 2 3 / 4 5 6 / 7 _ 8"}},
        PositionCase{"8 7 6 / 5 4 3 / 2 1 _", false, 16, 8, {"8 7 6 / 5 4 _ / 2 1 3", "8 7 6 / 5 4 3 / 2 _ 1"}},
        PositionCase{"1 2 3 / 4 5 6 / 7 _ 8",
                     false,
                     1,
                     7,
                     {"1 2 3 / 4 _ 6 / 7 5 8", "1 2 3 / 4 5 6 / _ 7 8", "1 2 3 / 4 5 6 / 7 8 _"}},
        PositionCase{"1 2 3 / 4 5 6 / 8 7 _", false, 2, 8, {"1 2 3 / 4 5 _ / 8 7 6", "1 2 3 / 4 5 6 / 8 _ 7"}},
        // Blank in the centre: up, left, right, down.
        PositionCase{
            "1 2 3 / 4 _ 5 / 6 7 8",
            false,
            6,
            4,
            {"1 _ 3 / 4 2 5 / 6 7 8", "1 2 3 / _ 4 5 / 6 7 8", "1 2 3 / 4 5 _ / 6 7 8", "1 2 3 / 4 7 5 / 6 _ 8"}},
        // Blank top-left and top-middle: no move up.
        PositionCase{"_ 1 2 / 3 4 5 / 6 7 8", false, 12, 0, {"1 _ 2 / 3 4 5 / 6 7 8", "3 1 2 / _ 4 5 / 6 7 8"}},
        PositionCase{"1 _ 2 / 3 4 5 / 6 7 8",
                     false,
                     11,
                     1,
                     {"_ 1 2 / 3 4 5 / 6 7 8", "1 2 _ / 3 4 5 / 6 7 8", "1 4 2 / 3 _ 5 / 6 7 8"}},
        PositionCase{"1 2 _ / 3 4 5 / 6 7 8", false, 10, 2, {"1 _ 2 / 3 4 5 / 6 7 8", "1 2 5 / 3 4 _ / 6 7 8"}},
        PositionCase{"1 2 3 / _ 4 5 / 6 7 8",
                     false,
                     7,
                     3,
                     {"_ 2 3 / 1 4 5 / 6 7 8", "1 2 3 / 4 _ 5 / 6 7 8", "1 2 3 / 6 4 5 / _ 7 8"}},
        PositionCase{"1 2 3 / 4 5 _ / 6 7 8",
                     false,
                     5,
                     5,
                     {"1 2 _ / 4 5 3 / 6 7 8", "1 2 3 / 4 _ 5 / 6 7 8", "1 2 3 / 4 5 8 / 6 7 _"}},
        PositionCase{"1 2 3 / 4 5 6 / _ 7 8", false, 2, 6, {"1 2 3 / _ 5 6 / 4 7 8", "1 2 3 / 4 5 6 / 7 _ 8"}}));

TEST(Positions, GoalTestIgnoresTheLastCellAndBoardsWithoutBlankHaveNoMoves) {
    // IsGoal looks at cells 0 to 7 only.
    EXPECT_TRUE(TMove(TMove::TCells{1, 2, 3, 4, 5, 6, 7, 8, 8}).IsGoal());
    // Tiles 1 to 7 are at home here, so the result hangs on cell 7, the last one the goal test
    // reads.
    EXPECT_FALSE(TMove(Cells("1 2 3 / 4 5 6 / 7 _ 8")).IsGoal());
    EXPECT_EQ(Text(GoalCells), "1 2 3 / 4 5 6 / 7 8 _");
    EXPECT_EQ(Text(SwappedGoalCells), "1 2 3 / 4 5 6 / 8 7 _");
    // No blank: index 9, and no move that would reach past the cells.
    TMove noBlank(TMove::TCells{1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(noBlank.BlankIndex(), 9);
    EXPECT_EQ(noBlank.SuccessorCount(), 0);
    EXPECT_FALSE(noBlank.Slide(0));
    // Two blanks: the lowest index counts.
    EXPECT_EQ(TMove(TMove::TCells{1, 0, 3, 4, 0, 6, 7, 8, 2}).BlankIndex(), 1);
}

// A click on a cell and the board it must leave. SlideTile takes a cell where Slide takes a move
// index: with the blank in cell 7 of "1 2 3 / 4 5 6 / 7 _ 8", SlideTile(4) gives the same board as
// Slide(0).
struct SlideCase {
    const char* before;
    int cell;
    const char* after;  // the same board when the tile does not move
};

class TileSlides : public ::testing::TestWithParam<SlideCase> {};

TEST_P(TileSlides, OnlyANeighbourOfTheBlankSlidesIntoIt) {
    const SlideCase& c = GetParam();
    TMove m(Cells(c.before));
    // The expected return value follows from the two texts. Making one a std::string compares
    // characters; two plain pointers would compare addresses.
    const bool moved = std::string(c.before) != c.after;
    EXPECT_EQ(m.SlideTile(c.cell), moved);
    EXPECT_EQ(Text(m.Cells), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Slides, TileSlides,
    ::testing::Values(SlideCase{"1 2 3 / 4 5 6 / 7 _ 8", 4, "1 2 3 / 4 _ 6 / 7 5 8"},  // from above
                      SlideCase{"1 2 3 / 4 5 6 / 7 _ 8", 6, "1 2 3 / 4 5 6 / _ 7 8"},  // from the left
                      SlideCase{"1 2 3 / 4 5 6 / 7 _ 8", 8, "1 2 3 / 4 5 6 / 7 8 _"},  // from the right
                      SlideCase{"1 2 3 / 4 _ 6 / 7 5 8", 7, "1 2 3 / 4 5 6 / 7 _ 8"},  // from below
                      SlideCase{"1 2 3 / 4 5 6 / 7 _ 8", 3, "1 2 3 / 4 5 6 / 7 _ 8"},  // diagonal
                      SlideCase{"1 2 3 / 4 5 6 / 7 _ 8", 1, "1 2 3 / 4 5 6 / 7 _ 8"},  // two cells away
                      SlideCase{"1 2 3 / 4 5 6 / 7 _ 8", 7, "1 2 3 / 4 5 6 / 7 _ 8"},  // the blank itself
                      // Row ends do not wrap: cell 2 and cell 3 are not neighbours.
                      SlideCase{"1 2 3 / _ 4 5 / 6 7 8", 2, "1 2 3 / _ 4 5 / 6 7 8"},
                      SlideCase{"1 2 3 / 4 5 6 / 7 8 _", 9, "1 2 3 / 4 5 6 / 7 8 _"},  // past the board
                      SlideCase{"_ 1 2 / 3 4 5 / 6 7 8", -1, "_ 1 2 / 3 4 5 / 6 7 8"}));

// The 9 fills the last cell with something other than 0, so there is nowhere to slide to. The loop
// tries every cell and one index beyond each end, and the final comparison shows that none of the
// refused slides changed the board.
TEST(Positions, ABoardWithoutBlankSlidesNothing) {
    TMove noBlank(TMove::TCells{1, 2, 3, 4, 5, 6, 7, 8, 9});
    for (int cell = -1; cell <= 9; ++cell) EXPECT_FALSE(noBlank.SlideTile(cell)) << cell;
    EXPECT_EQ(noBlank.Cells, (TMove::TCells{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

}  // namespace
