#include "Positions.h"
#include "moves.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct PositionCase {
    const char* cells;
    bool goal;
    std::int32_t key;
    int distance;
    int blank;
    std::vector<const char*> successors;  // in order
};

class PositionTable : public ::testing::TestWithParam<PositionCase> {};

TEST_P(PositionTable, FiguresAndSuccessorsInOrder) {
    const PositionCase& c = GetParam();
    const TMove m(Cells(c.cells));
    EXPECT_EQ(m.IsGoal(), c.goal);
    EXPECT_EQ(m.Key(), c.key);
    EXPECT_EQ(m.Distance(), c.distance);
    EXPECT_EQ(m.BlankIndex(), c.blank);
    ASSERT_EQ(m.SuccessorCount(), static_cast<int>(c.successors.size()));
    for (int i = 0; i < m.SuccessorCount(); ++i) {
        const auto s = m.Successor(i);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(Text(s->Cells), c.successors[i]) << "successor " << i;
        EXPECT_EQ(s->Parent, &m);
        EXPECT_EQ(s->Depth, 1);
        // One move changes the estimate by exactly one.
        EXPECT_EQ(std::abs(s->Distance() - m.Distance()), 1);
    }
    EXPECT_EQ(m.Successor(m.SuccessorCount()), nullptr);
    EXPECT_EQ(m.Successor(-1), nullptr);

    // The same moves made on the board itself.
    for (int i = 0; i < m.SuccessorCount(); ++i) {
        TMove board(m.Cells);
        EXPECT_TRUE(board.Slide(i));
        EXPECT_EQ(Text(board.Cells), c.successors[i]) << "slide " << i;
    }
    for (int outside : {-1, m.SuccessorCount()}) {
        TMove board(m.Cells);
        EXPECT_FALSE(board.Slide(outside));
        EXPECT_EQ(board.Cells, m.Cells) << "slide " << outside;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Positions, PositionTable,
    ::testing::Values(
        PositionCase{
            "1 2 3 / 4 5 6 / 7 8 _", true, 123456780, 0, 8, {"1 2 3 / 4 5 _ / 7 8 6", "1 2 3 / 4 5 6 / 7 _ 8"}},
        PositionCase{
            "8 7 6 / 5 4 3 / 2 1 _", false, 876543210, 16, 8, {"8 7 6 / 5 4 _ / 2 1 3", "8 7 6 / 5 4 3 / 2 _ 1"}},
        PositionCase{"1 2 3 / 4 5 6 / 7 _ 8",
                     false,
                     123456708,
                     1,
                     7,
                     {"1 2 3 / 4 _ 6 / 7 5 8", "1 2 3 / 4 5 6 / _ 7 8", "1 2 3 / 4 5 6 / 7 8 _"}},
        PositionCase{
            "1 2 3 / 4 5 6 / 8 7 _", false, SwappedGoalKey, 2, 8, {"1 2 3 / 4 5 _ / 8 7 6", "1 2 3 / 4 5 6 / 8 _ 7"}},
        // Blank in the centre: up, left, right, down.
        PositionCase{
            "1 2 3 / 4 _ 5 / 6 7 8",
            false,
            123405678,
            6,
            4,
            {"1 _ 3 / 4 2 5 / 6 7 8", "1 2 3 / _ 4 5 / 6 7 8", "1 2 3 / 4 5 _ / 6 7 8", "1 2 3 / 4 7 5 / 6 _ 8"}},
        // Blank top-left and top-middle: no move up.
        PositionCase{
            "_ 1 2 / 3 4 5 / 6 7 8", false, 12345678, 12, 0, {"1 _ 2 / 3 4 5 / 6 7 8", "3 1 2 / _ 4 5 / 6 7 8"}},
        PositionCase{"1 _ 2 / 3 4 5 / 6 7 8",
                     false,
                     102345678,
                     11,
                     1,
                     {"_ 1 2 / 3 4 5 / 6 7 8", "1 2 _ / 3 4 5 / 6 7 8", "1 4 2 / 3 _ 5 / 6 7 8"}},
        PositionCase{
            "1 2 _ / 3 4 5 / 6 7 8", false, 120345678, 10, 2, {"1 _ 2 / 3 4 5 / 6 7 8", "1 2 5 / 3 4 _ / 6 7 8"}},
        PositionCase{"1 2 3 / _ 4 5 / 6 7 8",
                     false,
                     123045678,
                     7,
                     3,
                     {"_ 2 3 / 1 4 5 / 6 7 8", "1 2 3 / 4 _ 5 / 6 7 8", "1 2 3 / 6 4 5 / _ 7 8"}},
        PositionCase{"1 2 3 / 4 5 _ / 6 7 8",
                     false,
                     123450678,
                     5,
                     5,
                     {"1 2 _ / 4 5 3 / 6 7 8", "1 2 3 / 4 _ 5 / 6 7 8", "1 2 3 / 4 5 8 / 6 7 _"}},
        PositionCase{
            "1 2 3 / 4 5 6 / _ 7 8", false, 123456078, 2, 6, {"1 2 3 / _ 5 6 / 4 7 8", "1 2 3 / 4 5 6 / 7 _ 8"}}));

TEST(Positions, SuccessorChainsAndCopies) {
    const TMove start(Cells("8 7 6 / 5 4 3 / 2 1 _"));
    const auto child = start.Successor(0);  // blank up
    // The blank moves back down: index 2 of the three moves of a blank at 5.
    const auto back = child->Successor(2);
    EXPECT_EQ(back->Cells, start.Cells);
    EXPECT_EQ(back->Key(), start.Key());
    EXPECT_EQ(back->Depth, start.Depth + 2);
    EXPECT_EQ(back->Parent, child.get());

    // A copy built from cells forgets parent and depth; its successor starts again at 1.
    const TMove copy(back->Cells);
    EXPECT_EQ(copy.Parent, nullptr);
    EXPECT_EQ(copy.Depth, 0);
    const auto s = copy.Successor(1);
    EXPECT_EQ(s->Depth, 1);
    EXPECT_EQ(s->Parent, &copy);
}

TEST(Positions, GoalTestIgnoresTheLastCellAndBoardsWithoutBlankHaveNoMoves) {
    // IsGoal looks at cells 0 to 7 only.
    EXPECT_TRUE(TMove(TMove::TCells{1, 2, 3, 4, 5, 6, 7, 8, 8}).IsGoal());
    EXPECT_FALSE(TMove(Cells("1 2 3 / 4 5 6 / 7 _ 8")).IsGoal());
    // No blank: index 9, and no move that would reach past the cells.
    const TMove noBlank(TMove::TCells{1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(noBlank.BlankIndex(), 9);
    EXPECT_EQ(noBlank.SuccessorCount(), 0);
    EXPECT_EQ(noBlank.Successor(0), nullptr);
    // Two blanks: the lowest index counts.
    EXPECT_EQ(TMove(TMove::TCells{1, 0, 3, 4, 0, 6, 7, 8, 2}).BlankIndex(), 1);
}

struct SlideCase {
    const char* before;
    int cell;
    const char* after;  // the same board when the tile does not move
};

class TileSlides : public ::testing::TestWithParam<SlideCase> {};

TEST_P(TileSlides, OnlyANeighbourOfTheBlankSlidesIntoIt) {
    const SlideCase& c = GetParam();
    TMove m(Cells(c.before));
    const bool moved = std::string(c.before) != c.after;
    EXPECT_EQ(m.SlideTile(c.cell), moved);
    EXPECT_EQ(Text(m.Cells), c.after);
    EXPECT_EQ(m.Depth, 0) << "a slide is the player's move, not a step of a search";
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

TEST(Positions, ABoardWithoutBlankSlidesNothing) {
    TMove noBlank(TMove::TCells{1, 2, 3, 4, 5, 6, 7, 8, 9});
    for (int cell = -1; cell <= 9; ++cell) EXPECT_FALSE(noBlank.SlideTile(cell)) << cell;
    EXPECT_EQ(noBlank.Cells, (TMove::TCells{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

}  // namespace
