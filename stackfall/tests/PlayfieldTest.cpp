/*
 * Checks the rules of the game on the board data alone, with no canvas attached: walls, moves,
 * turns, landing, removal of full rows, failure and restart. Tests set up settled cells and a
 * piece by hand, then act through keys, move methods or direct calls of Tick, so no real time
 * passes. The kind and tile of a coming piece are scripted before the call that makes it. A
 * piece's X and Y are the top left of its 3x3 box, not of its filled cells. SetCell takes the
 * column first, while Board() is indexed by row first.
 */
#include "Fixtures.h"
#include "Keys.h"

#include <gtest/gtest.h>

#include <set>

using fixtures::Field;
using fixtures::Text;

namespace {

class Playfield : public ::testing::Test, public Field {};

TEST_F(Playfield, ConstructionBuildsWallsAndSpawnsTheFirstPiece) {
    Start(3, 11);
    TDispGroup& g = *game;
    ASSERT_EQ(g.Board().size(), 21u);
    for (int row = 0; row <= 20; ++row) {
        ASSERT_EQ(g.Board()[row].size(), 16u);
        for (int col = 0; col <= 15; ++col) {
            // Row 0 stays empty even in columns 0 and 15. Row 1 is the top wall and row 20 the
            // floor, which leaves rows 2 to 19 and columns 1 to 14 for play.
            const bool wall = row >= 1 && (col == 0 || col == 15 || row == 1 || row == 20);
            EXPECT_EQ(g.Board()[row][col], wall ? Cell::Solid : Cell::Empty) << "row " << row << " col " << col;
        }
    }
    EXPECT_EQ(piece().Kind, 3);
    EXPECT_EQ(piece().ImageIndex, 11);
    EXPECT_EQ(piece().X, 7);
    EXPECT_EQ(piece().Y, 2);
    EXPECT_EQ(piece().Falling, 1);
    EXPECT_EQ(g.Score(), 0);
    EXPECT_EQ(g.Interval(), 500u);
    EXPECT_FALSE(g.Running());
    EXPECT_FALSE(g.ShowGrid());
    EXPECT_EQ(g.TileSize(), 16);
    EXPECT_EQ(g.ImageCount(), 16);
}

TEST_F(Playfield, DrawsKindThenTileWithinTheirRanges) {
    Start(1, 4);
    // A fixed seed makes the 3000 draws the same in each run, so the sets below cannot vary by
    // chance.
    tk::Random::FixSeed(7);
    std::set<int> kinds;
    std::set<int> tiles;
    for (int i = 0; i < 3000; ++i) {
        // No piece is landed in this loop, so the board stays empty and each new one fits.
        game->NewPiece();
        ASSERT_EQ(piece().Falling, 1);
        ASSERT_EQ(piece().X, 7);
        ASSERT_EQ(piece().Y, 2);
        kinds.insert(piece().Kind);
        tiles.insert(piece().ImageIndex);
    }
    EXPECT_EQ(kinds, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(tiles, (std::set<int>{4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));

    // The first draw is the kind, the second the tile, for every later piece too.
    Put(1, 7, 17);
    Next(6, 13);
    game->Tick();
    EXPECT_EQ(piece().Kind, 6);
    EXPECT_EQ(piece().ImageIndex, 13);
    EXPECT_EQ(piece().X, 7);
    EXPECT_EQ(piece().Y, 2);
}

struct WallCase {
    int kind;
    int rotations;
    std::uint16_t key;
    // The box's X when the piece is stopped. It can be 0, on the wall column, if the box's left
    // column is empty: an upright line fills only the middle column, so X = 0 puts it in column 1
    // and X = 13 in column 14.
    int stopX;
};

TEST_F(Playfield, WallsStopSidewaysMoves) {
    const WallCase cases[] = {
        {1, 0, tk::VK_LEFT, 0}, {1, 0, tk::VK_RIGHT, 13}, {1, 1, tk::VK_LEFT, 1}, {1, 1, tk::VK_RIGHT, 12},
        {4, 0, tk::VK_LEFT, 1}, {4, 0, tk::VK_RIGHT, 12}, {2, 0, tk::VK_LEFT, 1}, {2, 0, tk::VK_RIGHT, 13},
        {6, 0, tk::VK_LEFT, 0}, {6, 0, tk::VK_RIGHT, 12}, {7, 0, tk::VK_LEFT, 1}, {7, 0, tk::VK_RIGHT, 13},
    };
    for (const WallCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " key " << c.key);
        Start(c.kind, 4);
        Put(c.kind, 7, 9);
        for (int i = 0; i < c.rotations; ++i) game->HandleKey(tk::VK_UP);
        const TMatrix cells = piece().Cells;
        // Sixteen presses are more than the seven steps at most from X = 7 to a stop, so the later
        // ones must be refused without changing anything.
        for (int i = 0; i < 16; ++i) game->HandleKey(c.key);
        EXPECT_EQ(piece().X, c.stopX);
        EXPECT_EQ(piece().Y, 9);
        EXPECT_EQ(piece().Cells, cells);
        EXPECT_EQ(piece().Falling, 1);
    }
}

TEST_F(Playfield, SettledBlocksStopSidewaysMoves) {
    Start(1, 4);
    Put(1, 5, 10);  // column 6, rows 10..12
    game->SetCell(4, 12, Cell::Solid);
    game->SetCell(9, 11, Cell::Solid);
    // This moves the line from column 6 to column 5; the next step would put its lowest cell on
    // the block at column 4, row 12.
    game->MoveLeft();
    EXPECT_EQ(piece().X, 4);
    game->MoveLeft();
    EXPECT_EQ(piece().X, 4) << "row 12 column 4 is taken";
    game->MoveRight();
    game->MoveRight();
    game->MoveRight();
    EXPECT_EQ(piece().X, 7);
    game->MoveRight();
    EXPECT_EQ(piece().X, 7) << "row 11 column 9 is taken";
}

TEST_F(Playfield, RefusedRotationsLeaveThePieceUntouched) {
    struct Case {
        const char* what;
        int kind;
        int x;
        int y;
        // Zero means that the case places no block.
        int blockRow;
        int blockCol;
        Cell blockValue;
        bool turns;
    };
    // For the T at (5, 10), the turned form ".#./.##/.#." needs column 6 of row 12, where the
    // block is. For the line at (5, 5), the block lies under the box's top left cell, which is
    // empty after the turn: Solid there does no harm, but FullRow refuses the turn.
    const Case cases[] = {
        {"vertical line in column 1 against the left wall", 1, 0, 8, 0, 0, Cell::Empty, false},
        {"vertical line in column 14 against the right wall", 1, 13, 8, 0, 0, Cell::Empty, false},
        {"T turning into a settled block", 4, 5, 10, 12, 6, Cell::Solid, false},
        {"T in the open", 4, 5, 10, 0, 0, Cell::Empty, true},
        {"settled block under an empty cell of the turned box", 1, 5, 5, 5, 5, Cell::Solid, true},
        {"a full row blocks even an empty cell of the box", 1, 5, 5, 5, 5, Cell::FullRow, false},
        {"line lying on the floor cannot stand up", 1, 5, 18, 0, 0, Cell::Empty, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.kind, 4);
        // The case with y = 18 needs a line lying in row 19; upright, its lowest cell would be in
        // the floor, row 20.
        Put(c.kind, c.x, c.y, c.y == 18 ? ".../###/..." : "");
        if (c.blockRow > 0)
            game->SetCell(c.blockCol, c.blockRow, c.blockValue);
        const TMatrix before = piece().Cells;
        game->HandleKey(tk::VK_SPACE);
        EXPECT_EQ(piece().Cells == before, !c.turns) << Text(piece().Cells);
        if (c.turns) {
            EXPECT_EQ(piece().Cells, TDiamonds::Rotated(before));
        }
        EXPECT_EQ(piece().X, c.x);
        EXPECT_EQ(piece().Y, c.y);
    }
}

TEST_F(Playfield, TheSquareNeverTurns) {
    Start(7, 4);
    for (int i = 0; i < 5; ++i) {
        // Nothing stands near the piece, so the refusal comes from its kind and not from a
        // collision.
        game->HandleKey(tk::VK_UP);
        EXPECT_EQ(Text(piece().Cells), "##./##./...");
        EXPECT_EQ(piece().X, 7);
    }
}

// Rows 17..19 all full but for column 8; a vertical line dropped into column 8
// completes the rows of the case. A marker in row 10 shows how far the rest moves.
TEST_F(Playfield, LandingClearsUpToThreeRowsAt15Each) {
    for (int full = 0; full <= 3; ++full) {
        SCOPED_TRACE(testing::Message() << full << " rows");
        Start(1, 4);
        // With full = 1 only row 19 lacks just column 8; rows 17 and 18 also lack column 2, so the
        // line cannot complete them.
        for (int row = 17; row <= 19; ++row) Row(row, row > 19 - full ? "#######.######" : "#.#####.######");
        game->SetCell(3, 10, Cell::Solid);
        // The line starts in rows 16 to 18 with one row left to fall, so the first tick only
        // lowers it and the second lands it.
        Put(1, 7, 16);
        game->SetRunning(true);
        Next(2, 6);
        game->Tick();  // falls into the gap
        EXPECT_EQ(piece().Y, 17);
        EXPECT_EQ(game->Score(), 0);
        game->Tick();  // lands
        EXPECT_EQ(game->Score(), 15 * full);
        EXPECT_EQ(game->Board()[10 + full][3], Cell::Solid);
        if (full > 0) {
            EXPECT_EQ(game->Board()[10][3], Cell::Empty);
        }
        // The rows that were not full have moved down by the number removed.
        for (int row = 17; row <= 19 - full; ++row) EXPECT_EQ(game->Board()[row + full][2], Cell::Empty) << row;
        // As many rows as were removed come in empty at the top, since row 2 was empty before and
        // is what gets copied down.
        for (int row = 2; row < 2 + full; ++row)
            for (int col = 1; col <= 14; ++col) EXPECT_EQ(game->Board()[row][col], Cell::Empty);
        EXPECT_EQ(piece().Kind, 2) << "the next piece comes in the same tick";
        EXPECT_EQ(piece().Y, 2);
        EXPECT_TRUE(game->Running());
    }
}

// Rows 17 and 19 full, 18 between them not: each full row goes, and 18
// with everything above moves down past the rows removed below it.
TEST_F(Playfield, FullRowsThatAreNotAdjacentAreBothRemoved) {
    Start(1, 4);
    Row(17, "#######.######");
    Row(18, "#.#####.######");
    Row(19, "#######.######");
    game->SetCell(5, 16, Cell::Solid);
    game->SetCell(3, 10, Cell::Solid);
    Put(1, 7, 17);  // a line in column 8, rows 17..19, on the floor
    Next(3, 9);
    game->Tick();
    EXPECT_EQ(game->Score(), 30);
    std::string row19;
    for (int col = 1; col <= 14; ++col) row19 += game->Board()[19][col] == Cell::Solid ? '#' : '.';
    EXPECT_EQ(row19, "#.############") << "row 18, with the line's cell, now at the bottom";
    // Row 18 now holds what was in row 16, two rows up because both removed rows lay below it.
    // Only the block in column 5 was there.
    for (int col = 1; col <= 14; ++col) EXPECT_EQ(game->Board()[18][col], col == 5 ? Cell::Solid : Cell::Empty) << col;
    EXPECT_EQ(game->Board()[12][3], Cell::Solid) << "the rows above moved down by two";
    EXPECT_EQ(game->Board()[10][3], Cell::Empty);
    for (int row = 2; row <= 17; ++row)
        for (int col = 1; col <= 14; ++col) {
            if (!(row == 12 && col == 3)) {
                EXPECT_EQ(game->Board()[row][col], Cell::Empty) << row << ", " << col;
            }
        }
    EXPECT_EQ(piece().Kind, 3);
}

TEST_F(Playfield, TheTopInteriorRowStaysAndIsCopiedDown) {
    Start(1, 4);
    Row(2, "#.#...........");
    // The line fills column 8 and completes this row. Its removal moves rows 2 to 18 down by one,
    // and with no interior row above to replace it, row 2 keeps its own blocks.
    Row(19, "#######.######");
    Put(1, 7, 17);
    Next(1, 4);
    game->Tick();
    EXPECT_EQ(game->Score(), 15);
    for (int row : {2, 3}) {
        EXPECT_EQ(game->Board()[row][1], Cell::Solid) << row;
        EXPECT_EQ(game->Board()[row][2], Cell::Empty) << row;
        EXPECT_EQ(game->Board()[row][3], Cell::Solid) << row;
    }
    EXPECT_EQ(piece().Falling, 1);
}

TEST_F(Playfield, AFullTopRowStaysMarkedAndTheNextPieceFails) {
    Start(1, 4);
    Row(2, "#######.######");
    game->SetCell(8, 5, Cell::Solid);
    Put(1, 7, 2);  // column 8, rows 2..4, resting on row 5
    game->SetRunning(true);
    Next(4, 9);
    // The window hears of the failure when "Fail!" is drawn.
    int failures = 0;
    game->SetOnFail([&] { ++failures; });
    game->Tick();
    EXPECT_EQ(failures, 1);
    // The top row scores like any other full row even though it stays on the board.
    EXPECT_EQ(game->Score(), 15);
    for (int col = 1; col <= 14; ++col) EXPECT_EQ(game->Board()[2][col], Cell::FullRow) << col;
    EXPECT_EQ(game->Board()[3][1], Cell::Empty) << "row 2 is not moved down: nothing lies above it";
    EXPECT_EQ(piece().Kind, 4);
    EXPECT_EQ(piece().Falling, 0);
    // The script asked for tile 9; failing replaces it with tile 1, the one a landed piece gets.
    EXPECT_EQ(piece().ImageIndex, 1);
    EXPECT_FALSE(game->Running());
    EXPECT_EQ(game->Board()[3][7], Cell::Empty) << "a failed piece is not written into the board";
}

TEST_F(Playfield, BoxRowsBelowTheFloorAreNotTested) {
    // A horizontal line in row 19: its bottom box row lies on the floor row 20,
    // and the row under that is outside the board.
    Start(1, 4);
    Put(1, 5, 18, ".../###/...");
    // One row lower the box would span rows 19 to 21, while the board ends at row 20. The line
    // itself would meet the floor, so it lands where it is.
    game->MoveDown();
    EXPECT_EQ(piece().Falling, 0);
    EXPECT_EQ(piece().Y, 18);
    EXPECT_EQ(game->Board()[19][4], Cell::Empty);
    EXPECT_EQ(game->Board()[19][5], Cell::Solid);
    EXPECT_EQ(game->Board()[19][6], Cell::Solid);
    EXPECT_EQ(game->Board()[19][7], Cell::Solid);
    EXPECT_EQ(game->Board()[19][8], Cell::Empty);
}

TEST_F(Playfield, ALandingByDownCompletesAtTheNextTick) {
    Start(1, 4);
    Row(19, "#######.######");
    Put(1, 7, 16);
    game->HandleKey(tk::VK_DOWN);
    EXPECT_EQ(piece().Y, 17);
    // Kept to show that the landed piece is still the same object after more keys; only the next
    // tick replaces it.
    const TDiamonds* landed = &game->Piece();
    // The line now stands in rows 17 to 19, so this press cannot lower it and lands it instead.
    game->HandleKey(tk::VK_DOWN);
    EXPECT_EQ(piece().Falling, 0);
    EXPECT_EQ(piece().ImageIndex, 1);
    EXPECT_EQ(game->Board()[19][8], Cell::Solid) << "fixed at once";
    EXPECT_EQ(game->Board()[18][8], Cell::Solid);
    EXPECT_EQ(game->Score(), 0) << "the full row waits for the tick";
    for (std::uint16_t key : {tk::VK_LEFT, tk::VK_RIGHT, tk::VK_UP, tk::VK_DOWN}) game->HandleKey(key);
    EXPECT_EQ(&game->Piece(), landed);
    EXPECT_EQ(piece().X, 7);
    EXPECT_EQ(piece().Y, 17);

    Next(5, 7);
    game->Tick();
    EXPECT_EQ(game->Score(), 15);
    // The line left cells in rows 17 to 19 of column 8. After row 19 goes, the one from row 18
    // takes its place, while column 1 had nothing above it.
    EXPECT_EQ(game->Board()[19][8], Cell::Solid) << "row 18 moved down";
    EXPECT_EQ(game->Board()[19][1], Cell::Empty);
    EXPECT_EQ(piece().Kind, 5);
    EXPECT_EQ(piece().Falling, 1);
}

TEST_F(Playfield, KeysActWhilePausedAndIgnoreOtherCodes) {
    struct Case {
        std::uint16_t key;
        int x;
        int y;
        const char* cells;
    };
    const Case cases[] = {
        {tk::VK_LEFT, 6, 2, ".#./###/..."}, {tk::VK_RIGHT, 8, 2, ".#./###/..."},
        {tk::VK_UP, 7, 2, ".#./.##/.#."},   {tk::VK_SPACE, 7, 2, ".#./.##/.#."},
        {tk::VK_DOWN, 7, 3, ".#./###/..."}, {tk::VK_RETURN, 7, 2, ".#./###/..."},
        {'A', 7, 2, ".#./###/..."},         {0, 7, 2, ".#./###/..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // A new game for each key, so every case begins with the T at (7, 2) and the timer off.
        Start(4, 4);
        ASSERT_FALSE(game->Running());
        game->HandleKey(c.key);
        EXPECT_EQ(piece().X, c.x);
        EXPECT_EQ(piece().Y, c.y);
        EXPECT_EQ(Text(piece().Cells), c.cells);
        EXPECT_FALSE(game->Running());
    }
}

TEST_F(Playfield, RestartEmptiesTheFieldAndKeepsScoreSpeedAndGrid) {
    Start(1, 4);
    Row(19, "#######.######");
    Put(1, 7, 17);
    Next(1, 4);
    game->Tick();
    ASSERT_EQ(game->Score(), 15);
    // Differs from the starting 500, so a restart that reset the speed would be noticed.
    game->SetInterval(200);
    game->SetShowGrid(true);
    Row(19, "##############");
    Row(2, "#.............");
    Next(6, 12);
    game->Restart();
    EXPECT_EQ(game->Score(), 15);
    EXPECT_EQ(game->Interval(), 200u);
    EXPECT_TRUE(game->ShowGrid());
    // The test never switched the timer on, so it is Restart that sets it running.
    EXPECT_TRUE(game->Running());
    for (int row = 2; row <= 19; ++row)
        for (int col = 1; col <= 14; ++col) EXPECT_EQ(game->Board()[row][col], Cell::Empty);
    EXPECT_EQ(game->Board()[20][5], Cell::Solid);
    EXPECT_EQ(piece().Kind, 6);
    EXPECT_EQ(piece().ImageIndex, 12);
    EXPECT_EQ(piece().Y, 2);
}

// After a failure nothing is locked: ticks running again treat the failed
// piece as landed. It is written into the board only when it is blocked below.
TEST_F(Playfield, PlayGoesOnWhenTheTimerRunsAgainAfterAFailure) {
    struct Case {
        const char* what;
        int blockRow;
        int blockCol;
        int failingKind;
        bool writtenIn;
        bool nextFits;
    };
    // In the first case kind 2 hits the block with its top left cell, but one row lower it would
    // be free, so it is not written in. In the second the line covers rows 2 to 4 of column 8 and
    // still meets the block at row 3 when lowered, so it is written in and the next line fails on
    // it.
    const Case cases[] = {
        {"nothing below the failed piece", 2, 7, 2, false, true},
        {"the failed piece rests on a block", 3, 8, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(1, 4);
        game->SetCell(c.blockCol, c.blockRow, Cell::Solid);
        game->SetRunning(true);
        Next(c.failingKind, 8);
        game->NewPiece();
        ASSERT_EQ(piece().Falling, 0);
        ASSERT_FALSE(game->Running());
        for (std::uint16_t key : {tk::VK_LEFT, tk::VK_DOWN, tk::VK_UP}) game->HandleKey(key);
        EXPECT_EQ(piece().X, 7);
        EXPECT_EQ(piece().Y, 2);
        game->MoveDown();
        EXPECT_EQ(piece().Y, 2) << "a piece that is done never moves";

        // The failure switched the timer off. The landing handled by the next tick is that of the
        // failed piece, after which a new one is made.
        game->SetRunning(true);
        Next(1, 5);
        game->Tick();
        // Both failing shapes have cells at rows 2 and 4 of column 8, and neither case places a
        // block there, so these two cells show whether the piece was written in.
        EXPECT_EQ(game->Board()[2][8], c.writtenIn ? Cell::Solid : Cell::Empty);
        EXPECT_EQ(game->Board()[4][8], c.writtenIn ? Cell::Solid : Cell::Empty);
        EXPECT_EQ(piece().Kind, 1);
        EXPECT_EQ(piece().Falling, c.nextFits ? 1 : 0);
        EXPECT_EQ(game->Running(), c.nextFits);
        if (c.nextFits) {
            game->Tick();
            EXPECT_EQ(piece().Y, 3);
        }
    }
}

TEST_F(Playfield, IntervalAndRunningReadBackTheTimer) {
    Start(1, 4);
    game->SetInterval(1);
    EXPECT_EQ(game->Interval(), 1u);
    game->SetRunning(true);
    EXPECT_TRUE(game->Running());
    game->SetRunning(false);
    EXPECT_FALSE(game->Running());
}

}  // namespace
