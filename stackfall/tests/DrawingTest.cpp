/*
 * Checks what the playfield paints by reading pixels back from a canvas, after first checking the
 * tile bitmap those expectations rest on. A typical test starts a game with a scripted piece, lets
 * Show attach and paint the surface, changes the board or the piece, then calls Tick or one
 * drawing method and compares cells with tiles of the sheet. Next has to come before the call that
 * makes the new piece. Where the extent of a drawing matters, the surface is first flooded with
 * grey and the brush set back to white.
 */
#include "Fixtures.h"
#include "Keys.h"

#include <gtest/gtest.h>
#include <QFile>

using fixtures::Field;

namespace {

constexpr tk::Color Grid = TDispGroup::GridColor;
// Marks untouched pixels. No colour from TileColor can equal it, since their green is 90, and
// white text backgrounds stand out against it.
constexpr tk::Color Grey = tk::RGB(128, 128, 128);

// A sheet whose tiles are plain, distinct colours; the falling-piece tiles have
// key-coloured pixels along their left edge, so what lies under a keyed tile
// shows there, and their top edge is solid, so what is drawn over it shows.
tk::Canvas KeyedSheet() {
    tk::Canvas sheet(64, 64);
    for (int n = 0; n < 16; ++n)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                // Tiles 0 to 3 get no key pixels, so even a keyed draw must cover their whole
                // cell. Falling pieces use tiles from 4 up.
                const bool key = n >= 4 && x == 0;
                sheet.SetPixel((n % 4) * 16 + x, (n / 4) * 16 + y,
                               key ? tk::clKey : tk::RGB(10 * n + 5, 90, 250 - 9 * n));
            }
    return sheet;
}

// Repeats the formula in KeyedSheet, so the two must change together. Tile 9 is RGB(95, 90, 169).
tk::Color TileColor(int n) {
    return tk::RGB(10 * n + 5, 90, 250 - 9 * n);
}

// Pixel (x, y) of cell (col, row).
tk::Color At(const tk::Canvas& c, int col, int row, int x = 8, int y = 8) {
    // The default is the middle of the cell, away from grid lines and bevelled rims. At(c, 2, 5,
    // 15, 8) reads pixel (47, 88).
    return c.Pixel(col * 16 + x, row * 16 + y);
}

// Whether the cell on the surface is exactly tile n of the sheet.
::testing::AssertionResult CellIsTile(const tk::Canvas& surface, const tk::Canvas& sheet, int col, int row, int n) {
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const tk::Color want = sheet.Pixel((n % 4) * 16 + x, (n / 4) * 16 + y);
            const tk::Color got = surface.Pixel(col * 16 + x, row * 16 + y);
            if (want != got)
                return ::testing::AssertionFailure()
                       << "cell (" << col << ", " << row << ") pixel (" << x << ", " << y << ") is " << std::hex << got
                       << ", tile " << std::dec << n << " has " << std::hex << want;
        }
    return ::testing::AssertionSuccess();
}

// The bounding box of the pixels of colour c inside the area.
tk::Rect BoxOf(const tk::Canvas& s, tk::Color c, const tk::Rect& area) {
    // Starts inside out so that the first match sets all four edges: for the area {0, 0, 256, 16}
    // this is {256, 16, -1, -1}. With no match the box stays that way.
    tk::Rect box{area.Right, area.Bottom, area.Left - 1, area.Top - 1};
    for (int y = area.Top; y < area.Bottom; ++y)
        for (int x = area.Left; x < area.Right; ++x)
            if (s.Pixel(x, y) == c) {
                box.Left = std::min(box.Left, x);
                box.Top = std::min(box.Top, y);
                // Right and Bottom lie one past the last match, so matches at x = 1 and x = 40
                // give a width of 40.
                box.Right = std::max(box.Right, x + 1);
                box.Bottom = std::max(box.Bottom, y + 1);
            }
    return box;
}

int Brightness(tk::Color c) {
    return tk::RedOf(c) + tk::GreenOf(c) + tk::BlueOf(c);
}

TEST(TileSheet, MeetsItsContract) {
    QFile file(QStringLiteral(":/bitmaps/101.bmp"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Thirty bytes reach past the 14-byte file header to the bit count, which begins at offset 28.
    // Reading head[28] relies on the size check that follows.
    const QByteArray head = file.read(30);
    ASSERT_EQ(head.size(), 30);
    EXPECT_EQ(head.left(2), QByteArray("BM"));
    EXPECT_EQ(int(head[28]), 24) << "24 bits per pixel";

    const tk::Canvas sheet = fixtures::StandardSheet();
    ASSERT_EQ(sheet.Width(), 64);
    ASSERT_EQ(sheet.Height(), 64);
    // Indexed by tile number. The tests below expect tile 0 for walls, 1 for settled blocks and 2
    // for a full top row.
    const tk::Color centres[16] = {
        tk::RGB(212, 210, 198), tk::RGB(184, 176, 184), tk::RGB(237, 36, 30),   tk::RGB(237, 121, 30),
        tk::RGB(30, 162, 237),  tk::RGB(72, 237, 30),   tk::RGB(139, 30, 237),  tk::RGB(239, 216, 28),
        tk::RGB(76, 190, 183),  tk::RGB(214, 30, 237),  tk::RGB(255, 133, 147), tk::RGB(99, 142, 0),
        tk::RGB(56, 87, 211),   tk::RGB(151, 139, 255), tk::RGB(225, 134, 190), tk::RGB(147, 229, 145),
    };
    for (int n = 0; n < 16; ++n) {
        SCOPED_TRACE(n);
        const int ox = (n % 4) * 16;
        const int oy = (n / 4) * 16;
        const tk::Color centre = sheet.Pixel(ox + 8, oy + 8);
        EXPECT_EQ(centre, centres[n]);
        // With no key-coloured pixel in the standard sheet, a keyed draw copies a tile whole. That
        // is why CellIsTile can be used on falling pieces in the tests with this sheet.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) ASSERT_NE(sheet.Pixel(ox + x, oy + y), tk::clKey) << x << ", " << y;
        if (n == 0) {
            // Flat, with a dark square outline three pixels in.
            EXPECT_EQ(sheet.Pixel(ox + 1, oy + 1), centre);
            EXPECT_EQ(sheet.Pixel(ox + 14, oy + 14), centre);
            // The first element spells out std::pair because the bare braces after it cannot give
            // the list a type. The centre sums to 212 + 210 + 198 = 620, so each outline pixel
            // must stay below 470.
            for (auto [x, y] : {std::pair{3, 3}, {3, 8}, {12, 8}, {8, 3}, {8, 12}, {12, 12}})
                EXPECT_LT(Brightness(sheet.Pixel(ox + x, oy + y)), Brightness(centre) - 150) << x << ", " << y;
            EXPECT_EQ(sheet.Pixel(ox + 4, oy + 4), centre);
        } else {
            // Bevelled: light rim top and left, dark rim bottom and right.
            EXPECT_GT(Brightness(sheet.Pixel(ox + 0, oy + 8)), Brightness(centre));
            EXPECT_GT(Brightness(sheet.Pixel(ox + 8, oy + 0)), Brightness(centre));
            EXPECT_LT(Brightness(sheet.Pixel(ox + 15, oy + 8)), Brightness(centre));
            EXPECT_LT(Brightness(sheet.Pixel(ox + 8, oy + 15)), Brightness(centre));
        }
    }
    const tk::Canvas icon = tk::LoadBitmapResource(QStringLiteral("mainicon"));
    EXPECT_EQ(icon.Width(), 32);
    EXPECT_EQ(icon.Height(), 32);
}

class Drawing : public ::testing::Test, public Field {};

TEST_F(Drawing, SheetSizeGivesTileSizeAndCount) {
    struct Case {
        int w, h, tileSize, count;
    };
    // The cases fit a sheet four tiles wide: 64x128 gives tiles of 64 / 4 = 16 and 4 * (128 / 16)
    // = 32 of them.
    for (const Case c : {Case{64, 64, 16, 16}, Case{32, 32, 8, 16}, Case{64, 128, 16, 32}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        // The sheet is a temporary that is gone after this statement, so the bitmap measured below
        // cannot be the caller's.
        Start(1, 4, tk::Canvas(c.w, c.h));
        EXPECT_EQ(game->TileSize(), c.tileSize);
        EXPECT_EQ(game->ImageCount(), c.count);
        EXPECT_EQ(game->Picture().Bitmap().Width(), c.w) << "the playfield keeps its own copy";
    }
}

TEST_F(Drawing, TilesAreCopiedOpaqueOrKeyed) {
    const tk::Canvas sheet = KeyedSheet();
    Start(1, 4, sheet);
    game->SetCanvas(&surface);
    for (int n = 0; n < 16; ++n) {
        SCOPED_TRACE(n);
        surface.SetBrushColor(Grey);
        surface.FillRect({0, 0, 256, 336});
        surface.SetBrushColor(tk::clWhite);
        game->DrawTile(n, 3, 5, false);
        EXPECT_TRUE(CellIsTile(surface, sheet, 3, 5, n));
        EXPECT_EQ(At(surface, 2, 5, 15, 8), Grey) << "nothing outside the cell";
        EXPECT_EQ(At(surface, 4, 5, 0, 8), Grey);
        // The opaque draw had to copy key pixels like any other colour; this keyed one must skip
        // them, which leaves grey in the left column of tiles 4 and up.
        game->DrawTile(n, 6, 9, true);
        EXPECT_EQ(At(surface, 6, 9, 0, 0), n >= 4 ? Grey : TileColor(n)) << "key pixels leave the surface alone";
        EXPECT_EQ(At(surface, 6, 9, 0, 9), n >= 4 ? Grey : TileColor(n));
        EXPECT_EQ(At(surface, 6, 9, 5, 0), TileColor(n));
        EXPECT_EQ(At(surface, 6, 9, 1, 1), TileColor(n));
        EXPECT_EQ(At(surface, 6, 9, 15, 15), TileColor(n));
    }
}

TEST_F(Drawing, AFreshGameShowsWallsScoreAndPiece) {
    const tk::Canvas sheet = fixtures::StandardSheet();
    Start(4, 7);
    Show();
    for (int row = 1; row <= 20; ++row)
        for (int col = 0; col <= 15; ++col) {
            if (col == 0 || col == 15 || row == 1 || row == 20) {
                ASSERT_TRUE(CellIsTile(surface, sheet, col, row, 0));
            } else if (!(row == 2 && col == 8) && !(row == 3 && col >= 7 && col <= 9)) {
                ASSERT_EQ(At(surface, col, row), tk::clWhite) << col << ", " << row;
            }
        }
    // Kind 4 is ".#./###/..." with its box at column 7, row 2, so its tip is at (8, 2) and its bar
    // in row 3.
    for (auto [col, row] : {std::pair{8, 2}, {7, 3}, {8, 3}, {9, 3}})
        EXPECT_TRUE(CellIsTile(surface, sheet, col, row, 7));

    // The score line starts at pixel (1, 0), on the background brush.
    surface.SetBrushColor(Grey);
    // Show left this strip white, which would hide the white background of the text; on grey its
    // extent can be measured.
    surface.FillRect({0, 0, 256, 16});
    surface.SetBrushColor(tk::clWhite);
    game->DrawBoard(1);
    const tk::Rect box = BoxOf(surface, tk::clWhite, {0, 0, 256, 16});
    EXPECT_EQ(box.Left, 1);
    EXPECT_EQ(box.Top, 0);
    EXPECT_EQ(box.Width(), surface.TextWidth(QStringLiteral("Score:0")));
    EXPECT_EQ(box.Height(), surface.TextHeight(QStringLiteral("Score:0")));
    EXPECT_EQ(BoxOf(surface, tk::clBlack, {0, 0, 256, 16}).Left > 1, true) << "the text is there";
}

// With the grid on, a tick erases the piece, lowers it, draws the grid, then
// the piece keyed over the grid, then the settled cells opaque.
TEST_F(Drawing, ATickLayersGridPieceAndSettledCells) {
    const tk::Canvas sheet = KeyedSheet();
    Start(7, 9, sheet);
    Show();
    game->SetCell(3, 19, Cell::Solid);
    // The square covers columns 7 and 8, rows 5 and 6, and the tick lowers it to rows 6 and 7. An
    // empty pattern keeps the kind's own shape.
    Put(7, 7, 5, {}, 9);
    game->SetShowGrid(true);
    EXPECT_TRUE(CellIsTile(surface, sheet, 3, 19, 1)) << "SetShowGrid redraws the settled cells";
    game->Tick();
    ASSERT_EQ(piece().Y, 6);

    // An empty cell: grid on its top and left edges, background inside.
    EXPECT_EQ(At(surface, 12, 10, 0, 0), Grid);
    EXPECT_EQ(At(surface, 12, 10, 7, 0), Grid);
    EXPECT_EQ(At(surface, 12, 10, 0, 7), Grid);
    EXPECT_EQ(At(surface, 12, 10, 5, 5), tk::clWhite);
    // The piece's old top row is erased; the grid shows there again.
    EXPECT_EQ(At(surface, 7, 5, 5, 5), tk::clWhite);
    EXPECT_EQ(At(surface, 7, 5, 0, 5), Grid);
    // The piece, keyed over the grid: the grid shows through its key pixels
    // and nowhere else.
    for (auto [col, row] : {std::pair{7, 6}, {8, 6}, {7, 7}, {8, 7}}) {
        // Both (0, 5) and (5, 0) lie on grid lines of the cell. The first is a key pixel of the
        // tile, so the line remains; the second is solid, so the piece covers it. Drawing the grid
        // after the piece would turn (5, 0) into the grid colour.
        EXPECT_EQ(At(surface, col, row, 0, 5), Grid);
        EXPECT_EQ(At(surface, col, row, 5, 0), TileColor(9));
        EXPECT_EQ(At(surface, col, row, 5, 5), TileColor(9));
    }
    // A settled block covers the grid on its edges.
    EXPECT_TRUE(CellIsTile(surface, sheet, 3, 19, 1));
    // The lines end one pixel short: x = 16..239 at y = 320, y = 32..319 at x = 240.
    EXPECT_EQ(surface.Pixel(16, 320), Grid);
    EXPECT_EQ(surface.Pixel(239, 320), Grid);
    EXPECT_EQ(surface.Pixel(240, 319), Grid);
    // The two lines would meet here, at the first pixel of wall cell (15, 20).
    EXPECT_EQ(surface.Pixel(240, 320), sheet.Pixel(0, 0)) << "end points are not painted";
    EXPECT_EQ(surface.Pixel(15, 100), sheet.Pixel(15, 4)) << "no line left of column 1";
}

TEST_F(Drawing, ALandedPieceTurnsGreyInItsTickAndTheNextAppears) {
    const tk::Canvas sheet = fixtures::StandardSheet();
    Start(1, 4);
    Show();
    // Rows 18 and 19 put the square on the floor in row 20, so the tick lands it instead of
    // lowering it.
    Put(7, 4, 18, {}, 12);
    game->DrawPiece();
    EXPECT_TRUE(CellIsTile(surface, sheet, 4, 18, 12));
    Next(4, 10);
    game->Tick();
    for (auto [col, row] : {std::pair{4, 18}, {5, 18}, {4, 19}, {5, 19}})
        EXPECT_TRUE(CellIsTile(surface, sheet, col, row, 1));
    EXPECT_TRUE(CellIsTile(surface, sheet, 8, 2, 10)) << "the next piece is drawn at once";
    EXPECT_TRUE(CellIsTile(surface, sheet, 9, 3, 10));
}

TEST_F(Drawing, SwitchingTheGridOffWipesTheInteriorAndRedraws) {
    const tk::Canvas sheet = fixtures::StandardSheet();
    Start(1, 6);
    Show();
    game->SetCell(10, 15, Cell::Solid);
    game->SetShowGrid(true);
    ASSERT_EQ(At(surface, 12, 10, 0, 0), Grid);
    game->SetShowGrid(false);
    EXPECT_FALSE(game->ShowGrid());
    for (int row = 2; row <= 19; ++row)
        for (int col = 1; col <= 14; ++col) {
            if (col == 10 && row == 15) {
                EXPECT_TRUE(CellIsTile(surface, sheet, col, row, 1));
            } else if (col == 8 && row >= 2 && row <= 4) {
                EXPECT_TRUE(CellIsTile(surface, sheet, col, row, 6));
            } else {
                // The (0, 0) pixel lies on both grid lines of a cell, so a line left over in
                // either direction would show here.
                ASSERT_EQ(At(surface, col, row, 0, 0), tk::clWhite) << col << ", " << row;
            }
        }
    // Turning it on twice draws once: the second call changes nothing.
    game->SetShowGrid(true);
    // Painting over one grid pixel by hand makes a probe: a second drawing of the grid would bring
    // its colour back.
    surface.SetPixel(12 * 16, 10 * 16, tk::clWhite);
    game->SetShowGrid(true);
    EXPECT_EQ(At(surface, 12, 10, 0, 0), tk::clWhite);
}

TEST_F(Drawing, FailIsWrittenIn20PointTypeLeftOf112) {
    Start(1, 4);
    Show();
    // Each shape fills its middle cell and a new box starts at (7, 2), so a block at (8, 3) makes
    // NewPiece fail whatever kind is drawn. No script is needed.
    game->SetCell(8, 3, Cell::Solid);
    surface.SetBrushColor(Grey);
    surface.FillRect({0, 0, 256, 336});
    surface.SetBrushColor(tk::clWhite);
    const int normal = surface.FontSize();
    game->NewPiece();
    ASSERT_EQ(piece().Falling, 0);
    EXPECT_EQ(surface.FontSize(), normal) << "the surface's font size comes back";

    tk::Canvas big(1, 1);
    big.SetFontSize(20);
    const tk::Rect box = BoxOf(surface, tk::clWhite, {0, 16, 256, 336});
    // The offset is half the width of "Fail", though the text drawn is "Fail!", so the box sits a
    // little to the right of being centred on x = 112.
    EXPECT_EQ(box.Left, 112 - big.TextWidth(QStringLiteral("Fail")) / 2);
    EXPECT_EQ(box.Top, 160);
    EXPECT_EQ(box.Width(), big.TextWidth(QStringLiteral("Fail!")));
    EXPECT_EQ(box.Height(), big.TextHeight(QStringLiteral("Fail!")));
    EXPECT_GT(box.Height(), surface.TextHeight(QStringLiteral("Fail!")));
    EXPECT_EQ(BoxOf(surface, tk::clBlack, {0, 16, 256, 336}).Top >= 160, true) << "the text is there";
    EXPECT_EQ(At(surface, 8, 2), Grey) << "the failed piece is not drawn";

    // The score line written after it keeps the normal size.
    game->DrawBoard(1);
    const tk::Rect score = BoxOf(surface, tk::clWhite, {0, 0, 256, 16});
    EXPECT_EQ(score.Height(), surface.TextHeight(QStringLiteral("Score:0")));
}

TEST_F(Drawing, RemovedRowsAreRedrawnAndAFullTopRowKeepsItsRedTiles) {
    const tk::Canvas sheet = fixtures::StandardSheet();
    Start(1, 4);
    Show();
    // The gap is column 8, where the line stands in rows 17 to 19. Landing completes row 19; once
    // it is removed, row 18 with columns 3 and 8 becomes row 19, and the line's cell in row 17
    // moves to row 18.
    Row(19, "#######.######");
    game->SetCell(3, 18, Cell::Solid);
    Put(1, 7, 17);
    game->DrawBoard(1);
    Next(1, 4);
    game->Tick();
    EXPECT_TRUE(CellIsTile(surface, sheet, 3, 19, 1)) << "moved down from row 18";
    EXPECT_EQ(At(surface, 3, 18), tk::clWhite);
    EXPECT_EQ(At(surface, 1, 19), tk::clWhite);
    EXPECT_TRUE(CellIsTile(surface, sheet, 8, 19, 1));
    EXPECT_TRUE(CellIsTile(surface, sheet, 8, 18, 1));

    Start(1, 4);
    Show();
    Row(2, "#######.######");
    game->SetCell(8, 5, Cell::Solid);
    Put(1, 7, 2);
    // Kind 3 would cover columns 8 and 9 of row 2. It fails there, so those cells must still show
    // tile 2.
    Next(3, 4);
    game->Tick();
    for (int col = 1; col <= 14; ++col) EXPECT_TRUE(CellIsTile(surface, sheet, col, 2, 2)) << col;
}

TEST_F(Drawing, TheScoreTextIsTheDrawnLineAndEachChangeIsReportedOnce) {
    Start(1, 4);
    int changes = 0;
    game->SetOnScoreChange([&] { ++changes; });
    EXPECT_TRUE(game->ScoreText().isEmpty()) << "no line drawn yet";
    game->Tick();
    // Without a window the line is drawn on nothing, and is still the line.
    EXPECT_EQ(game->ScoreText(), QStringLiteral("Score:0"));
    EXPECT_EQ(changes, 1);
    Show();
    EXPECT_EQ(game->ScoreText(), QStringLiteral("Score:0"));
    EXPECT_EQ(changes, 1);
    game->Tick();
    EXPECT_EQ(changes, 1) << "the same line again is no change";
    // Two full rows under the piece go in one tick, one new line for both.
    Row(17, "##############");
    Row(18, "##############");
    Put(1, 7, 15, "#../.../...");
    Next(1, 4);
    game->Tick();
    // Two rows at 15 each. The line goes straight from 0 to 30, so only one change is counted.
    EXPECT_EQ(game->Score(), 30);
    EXPECT_EQ(game->ScoreText(), QStringLiteral("Score:30"));
    EXPECT_EQ(changes, 2);
}

TEST_F(Drawing, RestartClearsTheInteriorAndDrawsTheNewPieceAtTheNextTick) {
    const tk::Canvas sheet = fixtures::StandardSheet();
    Start(1, 4);
    Show();
    Row(19, "####.#########");
    game->DrawBoard(1);
    Next(4, 11);
    game->Restart();
    // The new piece already exists but is not yet on the surface, so its starting cells must be
    // white too.
    for (int row = 2; row <= 19; ++row)
        for (int col = 1; col <= 14; ++col) ASSERT_EQ(At(surface, col, row), tk::clWhite) << col << ", " << row;
    EXPECT_TRUE(CellIsTile(surface, sheet, 0, 19, 0)) << "walls stay";
    game->Tick();
    // The tick lowers the piece before drawing it: the box goes from row 2 to row 3, which puts
    // the tip at (8, 3) and leaves (8, 2) white.
    EXPECT_TRUE(CellIsTile(surface, sheet, 8, 3, 11));
    EXPECT_TRUE(CellIsTile(surface, sheet, 9, 4, 11));
    EXPECT_EQ(At(surface, 8, 2), tk::clWhite);
}

}  // namespace
