#include "Keys.h"
#include "Random.h"
#include "SnakeTestSupport.h"
#include "UnitFormMain.h"

#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using snaketest::Board;
using snaketest::Command;

namespace {

using Ahead = TSnakeList::Ahead;

// The default board: the head on board cell (19, 18) heading up, the food in
// the bottom right corner (38, 28).
TEST(SnakeSpeech, WhereTellsTheHeadTheFoodAndTheRoomInTheBoardsOwnTerms) {
    Board board(false);
    EXPECT_EQ(board->WhereText(), "column 19, row 17, heading up; food 19 right, 10 down; 16 free ahead");
    board->TurnByKey(tk::VK_LEFT);
    EXPECT_EQ(board->WhereText(), "column 19, row 17, heading left; food 19 right, 10 down; 18 free ahead");
}

TEST(SnakeSpeech, TheFoodIsToldFromTheHead) {
    const struct {
        int x, y;
        const char* said;
    } cases[] = {
        {19, 15, "food 3 up"},         {17, 18, "food 2 left"}, {20, 20, "food 1 right, 2 down"},
        {1, 2, "food 18 left, 16 up"}, {19, 18, "food here"},
    };
    for (const auto& c : cases) {
        Board board(false);
        board.Food().X = c.x;
        board.Food().Y = c.y;
        EXPECT_EQ(board->FoodText(), c.said) << c.x << "," << c.y;
    }
}

TEST(SnakeSpeech, AWallRightAheadIsToldOnceWhenItComes) {
    Board board(false);
    std::vector<Ahead> told;
    board->SetOnDanger([&told](Ahead ahead) { told.push_back(ahead); });
    // Fifteen moves up bring the head to row 3, the sixteenth to the top row.
    for (int i = 0; i < 15; ++i) board.Tick();
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(board->FreeAhead(), 1);
    board.Tick();
    EXPECT_EQ(told, std::vector<Ahead>{Ahead::Wall});
    EXPECT_EQ(board->FreeAhead(), 0);
    // Away from the wall is no news; back towards it is.
    board->TurnByKey(tk::VK_LEFT);
    EXPECT_EQ(told.size(), 1u);
    board->TurnByKey(tk::VK_UP);
    EXPECT_EQ(told, (std::vector<Ahead>{Ahead::Wall, Ahead::Wall}));
    // The crash that follows says nothing more: "failed!" will.
    board.Tick();
    ASSERT_EQ(board->CrashCount(), 1);
    EXPECT_EQ(told.size(), 2u);
}

// A snake that turns right, down and left faces the cell below where its
// head was: with four body cells one of them is still there after the next
// move; with three it is the tail's, which that move frees.
TEST(SnakeSpeech, TheBodyAheadIsToldOnlyWhenTheNextMoveRunsIntoIt) {
    const struct {
        int foods;
        Ahead ahead;
        bool crashes;
    } cases[] = {{3, Ahead::Body, true}, {2, Ahead::Free, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.foods << " foods");
        Board board(false);
        for (int i = 0; i < c.foods; ++i) board.Feed();
        board.Tick();  // the grown tail straightens out
        std::vector<Ahead> told;
        board->SetOnDanger([&told](Ahead ahead) { told.push_back(ahead); });
        board->TurnByKey(tk::VK_RIGHT);
        board.Tick();
        board->TurnByKey(tk::VK_DOWN);
        board.Tick();
        board->TurnByKey(tk::VK_LEFT);
        EXPECT_EQ(board->WhatIsAhead(), c.ahead);
        EXPECT_EQ(told, c.crashes ? std::vector<Ahead>{Ahead::Body} : std::vector<Ahead>{});
        // What was said is what the game then does.
        board.Tick();
        board.Tick();
        EXPECT_EQ(board->CrashCount() > 0, c.crashes);
    }
}

TEST(SnakeSpeech, TheSpeakingKeysLeaveTheGameAsItIs) {
    TFormMain form;
    form.show();
    QTest::keyClick(&form, Qt::Key_W);
    EXPECT_EQ(form.GameBoard(), nullptr);
    Command(form, "NNew")->trigger();
    form.GameBoard()->Timer().Fire();
    QTest::keyClick(&form, Qt::Key_Return);
    for (const bool paused : {true, false}) {
        SCOPED_TRACE(paused ? "paused" : "running");
        const TSnakeList& board = *form.GameBoard();
        std::vector<int> before;
        for (int i = 0; i < board.Count(); ++i)
            before.insert(before.end(), {board.Items(i).X, board.Items(i).Y, board.Items(i).Direction});
        for (const Qt::Key key : {Qt::Key_W, Qt::Key_F}) {
            QTest::keyClick(&form, key);
            QTest::keyClick(snaketest::BoardImage(form), key);
        }
        std::vector<int> after;
        for (int i = 0; i < board.Count(); ++i)
            after.insert(after.end(), {board.Items(i).X, board.Items(i).Y, board.Items(i).Direction});
        EXPECT_EQ(after, before);
        EXPECT_EQ(board.Running(), !paused);
        EXPECT_EQ(board.Interval(), 500u);
        QTest::keyClick(&form, Qt::Key_Return);
    }
}

}  // namespace
