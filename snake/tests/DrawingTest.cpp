#include "Random.h"
#include "SnakeTestSupport.h"

using snaketest::Board;
using snaketest::TileColor;

namespace {

constexpr tk::Color Grid = 0xF0F0F0;
constexpr tk::Color White = tk::clWhite;

// The board's new game: the food parked at a known cell, one step drawn.
Board NewGame() {
    tk::Random::Script({8, 4});  // food at column 5, row 10
    Board board;
    board->Step();
    return board;
}

}  // namespace

TEST(SnakeDrawing, CellsAreDrawnFromTheirTileWithKeyPixelsShowingTheGrid) {
    Board board = NewGame();
    // Head at (19,17) heading up: tile column 1, row 0.
    EXPECT_EQ(board.CellPixel(19, 17, 5, 5), TileColor(1, 0));
    EXPECT_EQ(board.CellPixel(19, 17, 9, 9), TileColor(1, 0));
    // Its key pixels show the grid line on its top and left edges...
    EXPECT_EQ(board.CellPixel(19, 17, 4, 0), Grid);
    EXPECT_EQ(board.CellPixel(19, 17, 0, 3), Grid);
    // ...and the sheet below them in the left column's lower half.
    EXPECT_EQ(board.CellPixel(19, 17, 0, 7), TileColor(1, 0));
    EXPECT_EQ(board.CellPixel(19, 18, 5, 5), TileColor(1, 3));  // tail
    // The food: column 0 of row 5, also for food placed by eating.
    EXPECT_EQ(board.CellPixel(5, 10, 5, 5), TileColor(0, 5));
    board.Food().X = 19;
    board.Food().Y = 16;
    tk::Random::Script({29, 20});  // the next food at (30, 22)
    board.Tick();
    ASSERT_EQ(board->Count(), 4);
    board->SetShowGrid(false);
    EXPECT_EQ(board.CellPixel(30, 22, 5, 5), TileColor(0, 5));
}

TEST(SnakeDrawing, MovingErasesTheOldCellAndRestoresItsGridPixels) {
    Board board = NewGame();
    // Dirty the cell the tail leaves, grid pixels included.
    board.canvas.SetBrushColor(tk::RGB(1, 2, 3));
    board.canvas.FillRect({190, 180, 200, 190});
    board.canvas.SetBrushColor(White);
    board.Tick();  // tail leaves (19,18)
    EXPECT_EQ(board.CellPixel(19, 18, 5, 5), White);
    EXPECT_EQ(board.CellPixel(19, 18, 0, 5), Grid);
    EXPECT_EQ(board.CellPixel(19, 18, 5, 0), Grid);

    // With the grid hidden the erased edges stay white.
    board->SetShowGrid(false);
    board.Tick();  // tail leaves (19,17)
    EXPECT_EQ(board.CellPixel(19, 17, 0, 5), White);
    EXPECT_EQ(board.CellPixel(19, 17, 5, 0), White);
    EXPECT_EQ(board.CellPixel(19, 16, 5, 5), TileColor(1, 3));
}

TEST(SnakeDrawing, TheHeadIsDrawnOverFoodOnTheSameCell) {
    tk::Random::Script({16, 18});  // food on the head's cell after Reset
    Board board;
    board->SetShowGrid(false);  // redraws the cells at once
    EXPECT_EQ(board.CellPixel(19, 18, 5, 5), TileColor(1, 0));
    // Where the head's tile is keyed, the food beneath shows.
    EXPECT_EQ(board.CellPixel(19, 18, 3, 3), TileColor(0, 5));

    // Alone, the same key pixel shows the background.
    board.Food().X = 30;
    board->SetShowGrid(true);
    board->SetShowGrid(false);
    EXPECT_EQ(board.CellPixel(19, 18, 3, 3), White);
}

TEST(SnakeDrawing, GridLinesLieOnEveryCellBoundaryAndHidingLeavesTheOuterTwo) {
    Board board = NewGame();
    // Lines at x = 10..390 and y = 20..290 in steps of 10, light grey.
    EXPECT_EQ(board.canvas.Pixel(10, 25), Grid);
    EXPECT_EQ(board.canvas.Pixel(390, 25), Grid);
    EXPECT_EQ(board.canvas.Pixel(15, 20), Grid);
    EXPECT_EQ(board.canvas.Pixel(15, 290), Grid);
    EXPECT_EQ(board.canvas.Pixel(15, 25), White);
    EXPECT_EQ(board.canvas.Pixel(391, 25), tk::clBlack);  // the frame, just outside
    EXPECT_EQ(board.canvas.PenColor(), tk::clBlack);

    board->SetShowGrid(false);
    EXPECT_FALSE(board->ShowGrid());
    EXPECT_EQ(board.canvas.Pixel(10, 25), White);
    EXPECT_EQ(board.canvas.Pixel(15, 20), White);
    EXPECT_EQ(board.canvas.Pixel(390, 25), Grid);
    EXPECT_EQ(board.canvas.Pixel(15, 290), Grid);
    // The cells come back at once, without waiting for a tick.
    EXPECT_EQ(board.CellPixel(19, 17, 5, 5), TileColor(1, 0));
    EXPECT_EQ(board.CellPixel(5, 10, 5, 5), TileColor(0, 5));

    board->SetShowGrid(true);
    EXPECT_EQ(board.canvas.Pixel(10, 25), Grid);
    EXPECT_EQ(board.CellPixel(19, 17, 5, 5), TileColor(1, 0));
}

TEST(SnakeDrawing, FrameOutlinesTheBoardDirectlyOutsideTheOuterGridLines) {
    tk::Canvas canvas(400, 300);
    canvas.SetBrushColor(tk::RGB(9, 9, 9));
    canvas.FillRect({0, 0, 400, 300});
    canvas.SetBrushColor(White);
    TSnakeList list(snaketest::TestSheet(), 1, 2, 39, 29);
    list.SetCanvas(&canvas);
    list.DrawFrame();
    for (int y : {19, 100, 291}) {
        EXPECT_EQ(canvas.Pixel(9, y), tk::clBlack) << y;
        EXPECT_EQ(canvas.Pixel(391, y), tk::clBlack) << y;
        EXPECT_EQ(canvas.Pixel(8, y), tk::RGB(9, 9, 9)) << y;
        EXPECT_EQ(canvas.Pixel(392, y), tk::RGB(9, 9, 9)) << y;
    }
    for (int x : {9, 200, 391}) {
        EXPECT_EQ(canvas.Pixel(x, 19), tk::clBlack) << x;
        EXPECT_EQ(canvas.Pixel(x, 291), tk::clBlack) << x;
        EXPECT_EQ(canvas.Pixel(x, 292), tk::RGB(9, 9, 9)) << x;
    }
    EXPECT_EQ(canvas.Pixel(10, 20), White);
    EXPECT_EQ(canvas.Pixel(390, 290), White);
}

// The strip of the status line, compared with the text drawn alone on white
// in the board's font at 10 points; the whole image width, since with
// 10-pixel tiles the text runs on past the board's right edge.
void ExpectStatusLine(const tk::Canvas& canvas, const QString& text) {
    tk::Canvas expected(canvas.Width(), canvas.Height());
    expected.SetFontSize(10);
    const int h = expected.TextHeight(QStringLiteral("W"));
    expected.SetTransparentText(true);
    expected.TextOut(9, 0, text);
    ASSERT_GT(h, 5);
    int textPixels = 0;
    int pastTheBoard = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            ASSERT_EQ(canvas.Pixel(x, y), expected.Pixel(x, y)) << x << "," << y;
            textPixels += expected.Pixel(x, y) != White;
            pastTheBoard += x >= 390 && expected.Pixel(x, y) != White;
        }
    }
    EXPECT_GT(textPixels, 100);
    EXPECT_GT(pastTheBoard, 0) << "the line is meant to run past the board here";
}

TEST(SnakeDrawing, StatusLineShowsScoreAndLengthOnAStripClearedToTheImagesEdge) {
    Board board = NewGame();
    board.canvas.SetBrushColor(tk::RGB(7, 7, 7));
    board.canvas.FillRect({0, 0, 400, 19});
    board.canvas.SetBrushColor(White);
    board.Feed();
    ExpectStatusLine(board.canvas,
                     QStringLiteral("Score:5  length:2 Prompt: Arrow keys:Control direction  Enter:Pause/Continue"));
    EXPECT_EQ(board.canvas.FontSize(), 10);

    // A wider score moves the tail of the line; the old tail must not show
    // through beside the new one.
    board.Feed();
    ExpectStatusLine(board.canvas,
                     QStringLiteral("Score:10  length:3 Prompt: Arrow keys:Control direction  Enter:Pause/Continue"));
    // A Restart brings the shorter line back.
    tk::Random::Script({26, 37});  // its food out of the way
    board->Reset();
    board.Tick();
    ExpectStatusLine(board.canvas,
                     QStringLiteral("Score:0  length:1 Prompt: Arrow keys:Control direction  Enter:Pause/Continue"));
}

TEST(SnakeDrawing, FailedIsPlacedAcrossByItsHeightAndDownByHalfItsWidth) {
    Board board = NewGame();
    board.Head().Y = 2;
    for (int i = 0; i < 5; ++i) board.Tick();
    ASSERT_EQ(board->CrashCount(), 5);

    tk::Canvas probe;
    probe.SetFontSize(30);
    const int w = probe.TextWidth(QStringLiteral("failed!"));
    const int h = probe.TextHeight(QStringLiteral("W"));
    const int left = 390 / 2 - h;
    const int top = 290 / 2 - w / 2;
    // Every black pixel of the text alone at that place is black on the board.
    tk::Canvas expected(400, 300);
    expected.SetFontSize(30);
    expected.SetTransparentText(true);
    expected.TextOut(left, top, QStringLiteral("failed!"));
    int inked = 0;
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 400; ++x) {
            if (expected.Pixel(x, y) == tk::clBlack) {
                ++inked;
                ASSERT_EQ(board.canvas.Pixel(x, y), tk::clBlack) << x << "," << y;
            }
        }
    }
    EXPECT_GT(inked, 200);
    // Drawn without a box: grid lines between the letters are still there.
    int gridKept = 0;
    for (int y = top; y < top + h; ++y) {
        for (int x = left; x < left + w; ++x) {
            if (x % 10 == 0 && x >= 10 && x <= 390 && expected.Pixel(x, y) == White) {
                ASSERT_EQ(board.canvas.Pixel(x, y), Grid) << x << "," << y;
                ++gridKept;
            }
        }
    }
    EXPECT_GT(gridKept, 20);
}

TEST(SnakeDrawing, CollisionFramesShowColumnsZeroToTwoAndTheGridCommandShowsTheLast) {
    Board board = NewGame();
    board.Feed();
    board.Head() = TSnake(19, 2, 0, 1);
    board->Items(1) = TSnake(19, 3, 1, 1);
    board->Items(2) = TSnake(19, 4, 3, 1);
    const TSnake body = board->Items(1);
    for (int count = 1; count <= 5; ++count) {
        board.Tick();
        const int shown = std::min(count, 3) - 1;
        EXPECT_EQ(board.CellPixel(body.X, body.Y, 5, 5), TileColor(shown, 4)) << count;
        EXPECT_EQ(board.CellPixel(19, 2, 5, 5), TileColor(1, 0)) << count;
    }
    board->SetShowGrid(false);
    EXPECT_EQ(board.CellPixel(body.X, body.Y, 5, 5), TileColor(3, 4));
}

TEST(SnakeDrawing, TheStatusTextIsTheDrawnLineAndEachChangeIsReportedOnce) {
    Board board = NewGame();
    int changes = 0;
    board->SetOnStatusChange([&] { ++changes; });
    EXPECT_TRUE(board->StatusText().isEmpty());
    const QString prompt = QStringLiteral(" Prompt: Arrow keys:Control direction  Enter:Pause/Continue");
    board.Tick();
    EXPECT_EQ(board->StatusText(), QStringLiteral("Score:0  length:1") + prompt);
    EXPECT_EQ(changes, 1);
    board.Tick();
    EXPECT_EQ(changes, 1) << "the same line again is no change";
    board.Feed();
    EXPECT_EQ(board->StatusText(), QStringLiteral("Score:5  length:2") + prompt);
    EXPECT_EQ(changes, 2);

    // Without a window the line is drawn on nothing, and its text still follows the game.
    Board bare(false);
    bare->SetOnStatusChange([&] { ++changes; });
    bare.Tick();
    EXPECT_EQ(bare->StatusText(), QStringLiteral("Score:0  length:1") + prompt);
    EXPECT_EQ(changes, 3);
}

TEST(SnakeDrawing, WithoutACanvasNothingIsDrawnAndNothingFails) {
    Board board(false);
    board->Step();
    board.Tick();
    board->SetShowGrid(false);
    board->DrawFrame();
    EXPECT_EQ(board.Head().Y, 16);

    // A canvas taken back is left as it was, whatever the game does next.
    Board lent;
    lent->Step();
    const QImage before = lent.canvas.Image().copy();
    lent->SetCanvas(nullptr);
    lent.Tick();
    lent->SetShowGrid(false);
    lent->SetShowGrid(true);
    lent->DrawFrame();
    lent.Head().Y = 2;
    for (int i = 0; i < 5; ++i) lent.Tick();
    ASSERT_EQ(lent->CrashCount(), 5);
    EXPECT_EQ(lent.canvas.Image(), before);
}
