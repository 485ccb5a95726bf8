#include "Random.h"
#include "SnakeTestSupport.h"

#include <tuple>
#include <vector>

using snaketest::Board;

namespace {

struct CellState {
    int x, y, row, direction;
    bool operator==(const CellState&) const = default;
};

std::vector<CellState> Cells(TSnakeList& list) {
    std::vector<CellState> cells;
    for (int i = 0; i < list.Count(); ++i) {
        const TSnake& c = list.Items(i);
        cells.push_back({c.X, c.Y, c.SpriteRow, c.Direction});
    }
    return cells;
}

void PrintTo(const CellState& c, std::ostream* os) {
    *os << "(" << c.x << "," << c.y << " row " << c.row << " dir " << c.direction << ")";
}

}  // namespace

TEST(SnakeModel, NewBoardHasTwoCellSnakeMovedOnceAndFoodDrawnRowFirst) {
    // Row first in a new board: 7 + top 2 = row 9, then 4 + left 1 = column 5.
    tk::Random::Script({7, 4});
    Board board(false);
    EXPECT_EQ(board->TileSize(), 10);
    EXPECT_EQ(board->CrashCount(), 0);
    EXPECT_TRUE(board->ShowGrid());
    EXPECT_FALSE(board->Running());
    EXPECT_EQ(board->Interval(), 1000u);
    EXPECT_EQ(Cells(*board), (std::vector<CellState>{{19, 18, 0, 1}, {19, 19, 3, 1}, {5, 9, 5, 0}}));

    // The window's first step at a new game moves the snake once more.
    board->Step();
    EXPECT_EQ(Cells(*board), (std::vector<CellState>{{19, 17, 0, 1}, {19, 18, 3, 1}, {5, 9, 5, 0}}));
}

TEST(SnakeModel, FoodOnTheHeadsOwnCellIsNotEatenUntilTheHeadComesBack) {
    tk::Random::Script({16, 18});  // row 18, column 19: the head's cell after Reset
    Board board(false);
    ASSERT_EQ(board.Food().X, 19);
    ASSERT_EQ(board.Food().Y, 18);
    board.Tick();
    EXPECT_EQ(board->Count(), 3);
    EXPECT_EQ(board.Head().Y, 17);
}

TEST(SnakeModel, EatingGrowsTheTailWithAlternatingStripesAndDrawsColumnBeforeRow) {
    Board board(false);
    board->SetInterval(500);
    board.Food().X = 19;
    board.Food().Y = 17;
    // Column first in the tick: 4 + left 1 = column 5, then 7 + top 2 = row 9.
    tk::Random::Script({4, 7});
    board.Tick();
    EXPECT_EQ(Cells(*board), (std::vector<CellState>{{19, 17, 0, 1}, {19, 18, 1, 1}, {19, 18, 3, 1}, {5, 9, 5, 0}}));
    EXPECT_EQ(board->Interval(), 480u);

    // The new tail waits one move on the old tail's cell.
    board.Food().X = 38;
    board.Food().Y = 28;
    board.Tick();
    EXPECT_EQ(Cells(*board), (std::vector<CellState>{{19, 16, 0, 1}, {19, 17, 1, 1}, {19, 18, 3, 1}, {38, 28, 5, 0}}));

    board.Feed();
    board.Tick();
    // Rows stay with the list slots: head, stripe 1, stripe 2, tail.
    std::vector<int> rows;
    for (int i = 0; i + 1 < board->Count(); ++i) rows.push_back(board->Items(i).SpriteRow);
    EXPECT_EQ(rows, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(board->Items(3).Y, 17);
    board.Feed();
    board.Tick();
    rows.clear();
    for (int i = 0; i + 1 < board->Count(); ++i) rows.push_back(board->Items(i).SpriteRow);
    EXPECT_EQ(rows, (std::vector<int>{0, 1, 2, 1, 3}));
}

TEST(SnakeModel, EatingSpeedsUpBy20MsDownTo100) {
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> cases = {{500, 480}, {120, 100}, {110, 90}, {101, 81},
                                                                        {100, 100}, {60, 60},   {1, 1}};
    for (const auto& [before, after] : cases) {
        SCOPED_TRACE(before);
        Board board(false);
        board->SetInterval(before);
        board.Feed();
        EXPECT_EQ(board->Count(), 4);
        EXPECT_EQ(board->Interval(), after);
    }
}

TEST(SnakeModel, TurnByKeyRefusesOnlyTheOppositeOfTheCurrentHeading) {
    struct Case {
        int heading;
        std::uint16_t key;
        int expected;
    };
    const Case cases[] = {
        {1, 37, 0}, {1, 39, 2}, {1, 38, 1}, {1, 40, 1},  // heading up: down refused
        {0, 39, 0}, {2, 37, 2}, {3, 38, 3},              // each opposite refused
        {0, 38, 1}, {2, 40, 3}, {3, 37, 0}, {1, 13, 1}, {1, 36, 1}, {1, 41, 1}, {1, 65, 1}, {1, 32, 1},  // not arrows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "heading " << c.heading << " key " << c.key);
        Board board(false);
        board.Head().Direction = std::uint8_t(c.heading);
        board->TurnByKey(c.key);
        EXPECT_EQ(board.Head().Direction, c.expected);
        EXPECT_EQ(board.Head().Y, 18);  // the turn waits for the next move
    }
}

TEST(SnakeModel, TwoQuickTurnsReverseTheSnake) {
    // Head and tail only: the snake simply turns back.
    Board pair(false);
    pair.Head().Direction = 2;
    pair->TurnByKey(38);
    pair->TurnByKey(37);
    EXPECT_EQ(pair.Head().Direction, 0);
    pair.Tick();
    pair.Tick();
    EXPECT_EQ(pair->CrashCount(), 0);
    EXPECT_EQ(pair.Head().X, 17);

    // Longer: the head moves onto its own body, counted at the following tick.
    Board board(false);
    board.Feed();
    board.Tick();  // head (19,16), body (19,17), tail (19,18)
    ASSERT_EQ(board->Count(), 4);
    board->TurnByKey(37);
    board->TurnByKey(40);
    board.Tick();
    EXPECT_EQ(board->CrashCount(), 0);
    EXPECT_EQ(board.Head().Y, 17);
    board.Tick();
    EXPECT_EQ(board->CrashCount(), 1);
    EXPECT_EQ(board.Head().Y, 17);  // no move once a collision is counted
}

TEST(SnakeModel, WallCollisionOnlyFromTheOutermostCellFacingOut) {
    struct Case {
        int x, y, direction;
        bool crash;
    };
    const Case cases[] = {
        {1, 10, 0, true},   {10, 2, 1, true},   {38, 10, 2, true},  {10, 28, 3, true},
        {1, 10, 1, false},  {1, 10, 3, false},  {2, 10, 0, false},  {10, 3, 1, false},
        {37, 10, 2, false}, {10, 27, 3, false}, {38, 28, 0, false}, {1, 2, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " heading " << c.direction);
        Board board(false);
        board.Head() = TSnake(c.x, c.y, 0, std::uint8_t(c.direction));
        static const int dx[] = {-1, 0, 1, 0};
        static const int dy[] = {0, -1, 0, 1};
        board->Items(1) = TSnake(c.x - dx[c.direction], c.y - dy[c.direction], 3, std::uint8_t(c.direction));
        board.Food() = TSnake(20, 20, 5, 0);
        board->SetInterval(200);
        board.Tick();
        EXPECT_EQ(board->CrashCount(), c.crash ? 1 : 0);
        EXPECT_EQ(board->Interval(), c.crash ? 500u : 200u);
        EXPECT_EQ(board.Head().X == c.x && board.Head().Y == c.y, c.crash);
    }
}

TEST(SnakeModel, CollisionRunsFiveFramesAt500MsThenFailsAndStops) {
    Board board(false);
    board.Feed();
    board.Feed();
    board->SetInterval(100);
    board->SetRunning(true);
    while (board.Head().Y > 2) board.Tick();
    ASSERT_EQ(board->CrashCount(), 0);
    ASSERT_EQ(board->Count(), 5);
    // The window hears of the failure when "failed!" is drawn, and only then.
    int failures = 0;
    board->SetOnFailed([&] { ++failures; });
    const auto head = Cells(*board).front();
    for (int count = 1; count <= 5; ++count) {
        SCOPED_TRACE(count);
        board.Tick();
        EXPECT_EQ(board->CrashCount(), count);
        EXPECT_EQ(failures, count == 5 ? 1 : 0);
        EXPECT_EQ(board->Interval(), 500u);
        EXPECT_EQ(board->Running(), count < 5);
        EXPECT_EQ(Cells(*board).front(), head);
        for (int i = 1; i <= board->Count() - 2; ++i) {
            EXPECT_EQ(board->Items(i).SpriteRow, 4);
            EXPECT_EQ(board->Items(i).Direction, std::min(count, 4) - 1);
        }
    }
    EXPECT_EQ(board.Food().SpriteRow, 5);

    // Started again after the failure: the count runs on, the timer keeps going.
    board->SetRunning(true);
    board.Tick();
    board.Tick();
    EXPECT_EQ(board->CrashCount(), 7);
    EXPECT_TRUE(board->Running());
    EXPECT_EQ(Cells(*board).front(), head);
    EXPECT_EQ(failures, 1) << "later ticks draw no \"failed!\"";
}

TEST(SnakeModel, HeadAgainstTheWallAndOnItsBodyCountsOncePerTickAndStillFails) {
    Board board(false);
    board.Feed();
    board.Feed();
    // A head in column 1 facing out, on the cell of its own body.
    board.Head() = TSnake(1, 10, 0, 0);
    board->Items(1) = TSnake(2, 10, 1, 0);
    board->Items(2) = TSnake(1, 10, 2, 1);
    board->Items(3) = TSnake(1, 11, 3, 1);
    board->SetRunning(true);
    for (int count = 1; count <= 5; ++count) {
        board.Tick();
        EXPECT_EQ(board->CrashCount(), count);
    }
    EXPECT_FALSE(board->Running());
}

TEST(SnakeModel, RestartKeepsSpeedPauseGridAndCollisionCount) {
    Board board(false);
    board.Feed();
    board->SetInterval(300);
    board->SetRunning(true);
    board->SetShowGrid(false);
    tk::Random::Script({0, 0});
    board->Reset();
    EXPECT_EQ(Cells(*board), (std::vector<CellState>{{19, 18, 0, 1}, {19, 19, 3, 1}, {1, 2, 5, 0}}));
    EXPECT_EQ(board->Interval(), 300u);
    EXPECT_TRUE(board->Running());
    EXPECT_FALSE(board->ShowGrid());

    // After a failure the count stays: the new snake never moves, and the
    // next tick only reports the failure again and stops.
    board.Head() = TSnake(19, 2, 0, 1);
    for (int i = 0; i < 5; ++i) board.Tick();
    ASSERT_EQ(board->CrashCount(), 5);
    tk::Random::Script({0, 0});
    board->Reset();
    board->SetRunning(true);
    board.Tick();
    EXPECT_EQ(board->CrashCount(), 5);
    EXPECT_FALSE(board->Running());
    EXPECT_EQ(board.Head().Y, 18);
}

TEST(SnakeModel, RunningAndIntervalDriveTheTimer) {
    Board board(false);
    board->SetRunning(true);
    EXPECT_TRUE(board->Timer().Enabled());
    board->SetInterval(4000000000u);  // unsigned: far above any signed limit
    EXPECT_EQ(board->Interval(), 4000000000u);
    board.Feed();
    EXPECT_EQ(board->Interval(), 3999999980u);
    board->SetRunning(false);
    EXPECT_FALSE(board->Timer().Enabled());
}

TEST(SnakeModel, ChangingTheSheetRecomputesTheTileSize) {
    Board board(false);
    board->Sheet().Assign(tk::Canvas(64, 96));
    EXPECT_EQ(board->TileSize(), 16);
    board->Sheet().Assign(tk::Canvas(43, 60));
    EXPECT_EQ(board->TileSize(), 10);
}
