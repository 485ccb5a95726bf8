/*
 * Checks the sentences a falling-block game gives for speech: the piece with its landing place,
 * the shape in each turn, the column heights and the landing message. Most tests set up a board
 * and a piece through the fixture, then compare the text the game returns. One records the
 * callbacks of a landing in order, and the last sends key events to the main window and checks
 * that the game state stays put.
 */
#include "Fixtures.h"
#include "Keys.h"
#include "UFormMain.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using fixtures::Field;
using fixtures::Text;

namespace {

class StackfallSpeech : public ::testing::Test, public Field {};

// Columns count from 1 at the left wall, rows from 1 at the floor.
TEST_F(StackfallSpeech, ThePieceIsToldByItsShapeColumnsRowsAndLanding) {
    Start(4, 5);
    EXPECT_EQ(game->PieceText(), "T pointing up, columns 7 to 9, rows 17 to 18, lands on rows 1 to 2");
    Row(19, "#.............");
    // Told rows are 20 minus the board row: the bar fills board rows 5 to 7, told as 15 down to
    // 13. It stands in the middle column of its 3 by 3 cells, so X 0 means column 1.
    Put(1, 0, 5);
    EXPECT_EQ(game->PieceText(), "bar upright, column 1, rows 13 to 15, lands on rows 2 to 4");
    // A step of the stack under the right end: the piece rests on it.
    Row(18, "............##");
    Row(19, "............##");
    // Columns 13 and 14 are 2 high, so the stem in column 13 stops on row 3 and the arms on row 4.
    Put(4, 12, 5, ".../###/.#.");
    EXPECT_EQ(game->PieceText(), "T pointing down, columns 12 to 14, rows 13 to 14, lands on rows 3 to 4");
}

TEST_F(StackfallSpeech, EveryShapeIsNamedInEachOfItsTurns) {
    const std::vector<std::vector<std::string>> turns = {
        {"bar upright", "bar lying", "bar upright", "bar lying"},
        {"L upright, foot at top left", "L lying, foot up at right", "L upright, foot at bottom right",
         "L lying, foot down at left"},
        {"J upright, foot at top right", "J lying, foot down at right", "J upright, foot at bottom left",
         "J lying, foot up at left"},
        {"T pointing up", "T pointing right", "T pointing down", "T pointing left"},
        {"S upright", "S lying", "S upright", "S lying"},
        {"Z upright", "Z lying", "Z upright", "Z lying"},
        {"square", "square", "square", "square"},
    };
    for (int kind = 1; kind <= 7; ++kind) {
        Start(kind, 5);
        Put(kind, 6, 8);
        for (int turn = 0; turn < 4; ++turn) {
            EXPECT_EQ(game->ShapeText().toStdString(), turns[kind - 1][turn])
                << "kind " << kind << ", turn " << turn << ": " << Text(piece().Cells);
            // The key comes after the check, so turn 0 is the shape as it was put.
            game->HandleKey(tk::VK_UP);
        }
    }
}

TEST_F(StackfallSpeech, TheStackIsToldColumnByColumnAndHighestAtALanding) {
    Start(1, 4);
    EXPECT_EQ(game->HeightsText(), "stack heights 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0");
    Row(17, "..#...........");
    Row(18, "..#.........#.");
    Row(19, "#.##........##");
    EXPECT_EQ(game->HeightsText(), "stack heights 1, 0, 3, 1, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1");
    // The argument supplies only the row count; the height comes from the board, here column 3.
    EXPECT_EQ(game->LandingText(0), "landed, stack 3 high");
    EXPECT_EQ(game->LandingText(1), "landed, 1 row removed, stack 3 high");
    EXPECT_EQ(game->LandingText(2), "landed, 2 rows removed, stack 3 high");
}

// A bar falls into the gap of two full rows: nothing is said while it falls;
// the tick it lands says so with the rows it removed and the stack left
// (the row above them, now on the floor), before the new score line, and
// then the new piece.
TEST_F(StackfallSpeech, ALandingIsToldWithItsRowsBeforeTheScoreAndTheNextPiece) {
    Start(1, 4);
    std::vector<std::string> told;
    game->SetOnLanding([this, &told](int rows) {
        told.push_back("landing " + std::to_string(rows) + ": " + game->LandingText(rows).toStdString());
    });
    game->SetOnScoreChange([this, &told] { told.push_back(game->ScoreText().toStdString()); });
    game->SetOnNewPiece([this, &told] { told.push_back("new " + game->ArrivalText().toStdString()); });
    Row(17, "#.#####.######");
    Row(18, "#######.######");
    Row(19, "#######.######");
    Put(1, 7, 15);
    // Must be set before the third tick, which lands the bar and brings the next piece.
    Next(4, 5);
    game->Tick();
    game->Tick();
    EXPECT_EQ(told, (std::vector<std::string>{"Score:0"})) << "the first score line, and nothing while falling";
    // The bar has sunk from rows 15-17 to 17-19 and now meets the floor. Rows 18 and 19 are full,
    // but row 17 still lacks column 2, so two rows go for 15 points each.
    game->Tick();
    EXPECT_EQ(told, (std::vector<std::string>{"Score:0", "landing 2: landed, 2 rows removed, stack 1 high", "Score:30",
                                              "new T pointing up, columns 7 to 9"}));
}

// The suite has its own name because GoogleTest does not allow TEST and TEST_F in one suite.
TEST(StackfallSpeechWindow, TheSpeakingKeysLeaveTheGameAsItIs) {
    TFormMain form;
    const auto key = [&form](Qt::Key k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(&form, &press);
    };
    key(Qt::Key_P);
    EXPECT_EQ(form.Game(), nullptr);
    Field::Next(2, 5);
    form.findChild<QAction*>(QStringLiteral("N2"))->trigger();
    ASSERT_NE(form.Game(), nullptr);
    const TDispGroup& game = *form.Game();
    for (const bool running : {true, false}) {
        SCOPED_TRACE(running ? "running" : "paused");
        const TDiamonds& before = game.Piece();
        // Copies, since the reference above would follow any change to the piece; the reference
        // serves to show that the piece object itself was not replaced.
        const TMatrix cells = before.Cells;
        const int x = before.X, y = before.Y;
        for (const Qt::Key k : {Qt::Key_P, Qt::Key_H, Qt::Key_P}) key(k);
        EXPECT_EQ(&game.Piece(), &before);
        EXPECT_EQ(Text(game.Piece().Cells), Text(cells));
        EXPECT_EQ(game.Piece().X, x);
        EXPECT_EQ(game.Piece().Y, y);
        EXPECT_EQ(game.Running(), running);
        EXPECT_EQ(game.Score(), 0);
        // Return pauses the game, so the second pass repeats the checks while it stands still.
        key(Qt::Key_Return);
    }
}

}  // namespace
