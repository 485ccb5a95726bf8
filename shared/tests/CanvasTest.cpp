/*
 * Pins down the drawing rules of Canvas pixel by pixel: which edges fills, outlines and lines
 * leave out, how copies are clipped and keyed, where text lands and when a change is reported. The
 * tests paint on small canvases that start white, then read single pixels or measure a colour with
 * BoundsOf and CountOf. The copy tests work out the expected colour of each pixel from the
 * coordinates alone. Colours are compared exactly, so blending or a shift by one pixel fails.
 */
#include "Canvas.h"

#include <gtest/gtest.h>
#include <QFontInfo>

namespace {

using tk::Canvas;
using tk::Color;
using tk::Rect;

// The rectangle of pixels of colour c, or an empty one.
QRect BoundsOf(const Canvas& canvas, Color c) {
    // A default QRect is null, and uniting with a null rectangle gives the other one, so the first
    // match sets the bounds. Without a match it stays null.
    QRect r;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            if (canvas.Pixel(x, y) == c)
                r = r.united(QRect(x, y, 1, 1));
    return r;
}

// Complements BoundsOf, whose rectangle would look the same if the shape had holes.
int CountOf(const Canvas& canvas, Color c) {
    int n = 0;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) n += canvas.Pixel(x, y) == c;
    return n;
}

TEST(Canvas, StartsWhiteWithWhiteBrushBlackPenAndReadsPixelsBackExactly) {
    Canvas c(8, 4);
    EXPECT_EQ(CountOf(c, tk::clWhite), 32);
    EXPECT_EQ(c.BrushColor(), tk::clWhite);
    EXPECT_EQ(c.PenColor(), tk::clBlack);
    // Red lives in the low byte.
    EXPECT_EQ(tk::RGB(1, 2, 3), 0x030201u);
    for (Color v : {Color(0x010203), Color(0xFEFDFC), tk::clKey, Color(0xF0F0F0)}) {
        c.SetPixel(3, 2, v);
        EXPECT_EQ(c.Pixel(3, 2), v);
    }
    c.SetPixel(-1, 0, 0x123456);  // ignored, no crash
    c.SetPixel(8, 0, 0x123456);
    // Reading outside the canvas gives 0, which cannot be mistaken for the white of an untouched
    // pixel.
    EXPECT_EQ(c.Pixel(8, 0), 0u);
}

TEST(Canvas, FillAndOutlineExcludeRightAndBottomEdges) {
    Canvas c(20, 20);
    c.SetBrushColor(0x0000FF);
    c.FillRect({2, 3, 7, 9});
    // Right 7 and bottom 9 are left out, so columns 2 to 6 and rows 3 to 8 are painted. A QRect
    // made of two points includes both.
    EXPECT_EQ(BoundsOf(c, 0x0000FF), QRect(QPoint(2, 3), QPoint(6, 8)));

    Canvas o(20, 20);
    o.SetBrushColor(0x00FF00);
    o.SetPenColor(0x000080);
    o.Rectangle({1, 1, 6, 5});
    EXPECT_EQ(BoundsOf(o, 0x000080), QRect(QPoint(1, 1), QPoint(5, 4)));
    EXPECT_EQ(BoundsOf(o, 0x00FF00), QRect(QPoint(2, 2), QPoint(4, 3)));
    // The outline is 5 wide and 4 high: two full rows of 5, and two sides of the 2 rows between
    // them, 14 in all.
    EXPECT_EQ(CountOf(o, 0x000080), 5 * 2 + 2 * 2);

    // Empty and reversed rectangles paint nothing; clipped ones paint what is on the canvas.
    Canvas e(10, 10);
    e.SetBrushColor(0);
    e.FillRect({5, 5, 5, 9});
    e.FillRect({6, 6, 2, 2});
    EXPECT_EQ(CountOf(e, 0), 0);
    e.FillRect({-5, -5, 2, 2});
    // Only columns and rows 0 and 1 of this rectangle lie on the canvas.
    EXPECT_EQ(BoundsOf(e, 0), QRect(0, 0, 2, 2));
}

TEST(Canvas, LineLeavesItsEndPointUnpainted) {
    struct Case {
        QPoint from, to;
        int painted;
    };
    const Case cases[] = {
        {{2, 5}, {12, 5}, 10},  // horizontal
        {{4, 1}, {4, 9}, 8},    // vertical
        {{12, 5}, {2, 5}, 10},  // backwards
        {{1, 1}, {7, 7}, 6},    // diagonal
        {{3, 3}, {3, 3}, 0},    // a point is its own end
    };
    for (const Case& k : cases) {
        Canvas c(16, 16);
        c.MoveTo(k.from.x(), k.from.y());
        c.LineTo(k.to.x(), k.to.y());
        // The start is painted and the end is not, whichever way the line runs: from 12 back to 2
        // it covers columns 12 to 3.
        EXPECT_EQ(CountOf(c, tk::clBlack), k.painted);
        EXPECT_EQ(c.Pixel(k.to.x(), k.to.y()), tk::clWhite);
        if (k.painted) {
            EXPECT_EQ(c.Pixel(k.from.x(), k.from.y()), tk::clBlack);
        }
        // The pen still moves to the unpainted end, so a following LineTo would start there and
        // fill it in.
        EXPECT_EQ(c.PenX(), k.to.x());
        EXPECT_EQ(c.PenY(), k.to.y());
    }
    // A line in the pen colour.
    Canvas c(10, 3);
    c.SetPenColor(0xF0F0F0);
    c.MoveTo(0, 1);
    // Column 10 is just off the canvas, so leaving out the end point still paints the whole row, 0
    // to 9.
    c.LineTo(10, 1);
    EXPECT_EQ(CountOf(c, 0xF0F0F0), 10);
}

TEST(Canvas, CopyAndKeyedCopyKeepExactValues) {
    Canvas sheet(4, 2);
    sheet.SetPixel(0, 0, 0x102030);
    sheet.SetPixel(1, 0, tk::clKey);
    sheet.SetPixel(2, 1, 0x0000FE);  // close to the key but not it
    Canvas board(6, 6);
    board.SetBrushColor(0x00AA00);
    board.FillRect({0, 0, 6, 6});

    // Both ways of copying start from the same green board; painting on this copy must leave
    // `board` as it was.
    Canvas plain = board;
    plain.CopyRect({1, 1, 5, 3}, sheet, {0, 0, 4, 2});
    EXPECT_EQ(plain.Pixel(1, 1), 0x102030u);
    EXPECT_EQ(plain.Pixel(2, 1), tk::clKey);
    // The target covers columns 1 to 4, so column 5 keeps the green.
    EXPECT_EQ(plain.Pixel(5, 1), 0x00AA00u);

    board.DrawKeyed(1, 1, sheet, {0, 0, 4, 2});
    EXPECT_EQ(board.Pixel(1, 1), 0x102030u);
    EXPECT_EQ(board.Pixel(2, 1), 0x00AA00u) << "the key colour lets the board show through";
    EXPECT_EQ(board.Pixel(3, 2), 0x0000FEu);
    // This comes from an untouched white pixel of the sheet. White is not the key, so it covers
    // the green.
    EXPECT_EQ(board.Pixel(2, 2), tk::clWhite);
    board.DrawKeyed(4, 5, sheet, {0, 0, 4, 2});  // clipped at the edges
    EXPECT_EQ(board.Pixel(4, 5), 0x102030u);
}

TEST(Canvas, CopiesAreClippedToBothCanvasesOnEverySide) {
    // Every source pixel distinct, so a copy that lands one pixel off shows.
    Canvas source(4, 3);
    // The column goes into one byte and the row into another: pixel (2, 1) becomes 0x030207.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) source.SetPixel(x, y, 0x010000u * (x + 1) + 0x000100u * (y + 1) + 7);
    // Moves a block of 3 by 2 over every edge of both canvases, until it misses the target
    // altogether, as at dx = -4 or dy = 5. That makes 6 * 5 * 11 * 9 = 2970 cases.
    for (int sx = -2; sx <= 3; ++sx)
        for (int sy = -2; sy <= 2; ++sy)
            for (int dx = -4; dx <= 6; ++dx)
                for (int dy = -3; dy <= 5; ++dy) {
                    SCOPED_TRACE(::testing::Message() << "from " << sx << "," << sy << " to " << dx << "," << dy);
                    const Rect from{sx, sy, sx + 3, sy + 2};
                    Canvas plain(6, 5);
                    Canvas keyed(6, 5);
                    plain.CopyRect({dx, dy, dx + 3, dy + 2}, source, from);
                    keyed.DrawKeyed(dx, dy, source, from);
                    Canvas batched(6, 5);
                    // An entry names the target corner first and then the source corner; the block
                    // size is shared by the batch.
                    batched.CopyBlocks(source, 3, 2, {{dx, dy, sx, sy}});
                    for (int y = 0; y < 5; ++y)
                        for (int x = 0; x < 6; ++x) {
                            // Traces a target pixel back to its source. With dx = -1 and sx = 2,
                            // target column 0 comes from source column 3, while column 1 would
                            // need column 4, which is past the source, and so stays white.
                            const int fx = x - dx + sx;
                            const int fy = y - dy + sy;
                            const bool inside = fx >= sx && fx < sx + 3 && fy >= sy && fy < sy + 2 && fx >= 0 &&
                                                fx < 4 && fy >= 0 && fy < 3;
                            const Color want = inside ? source.Pixel(fx, fy) : tk::clWhite;
                            ASSERT_EQ(plain.Pixel(x, y), want) << "copy at " << x << "," << y;
                            ASSERT_EQ(keyed.Pixel(x, y), want) << "keyed copy at " << x << "," << y;
                            ASSERT_EQ(batched.Pixel(x, y), want) << "batched copy at " << x << "," << y;
                        }
                }
}

TEST(Canvas, TextIsPlacedByItsTopLeftCornerOnAnOpaqueBrushBox) {
    Canvas c(200, 60);
    c.SetBrushColor(0x00FF00);
    c.SetFontSize(10);
    const QString text = QStringLiteral("Wg");
    const int w = c.TextWidth(text);
    const int h = c.TextHeight(text);
    EXPECT_GT(w, 0);
    EXPECT_GE(h, tk::PointsToPixels(10));
    c.TextOut(20, 10, text);
    // Box and ink are united because glyphs may touch the edge of the box and hide its colour
    // there.
    EXPECT_EQ(BoundsOf(c, 0x00FF00).united(BoundsOf(c, tk::clBlack)), QRect(20, 10, w, h));
    // Only the two colours asked for: no antialiasing.
    EXPECT_EQ(CountOf(c, 0x00FF00) + CountOf(c, tk::clBlack) + CountOf(c, tk::clWhite), 200 * 60);

    Canvas t(200, 60);
    t.SetBrushColor(0x00FF00);
    t.SetTransparentText(true);
    t.SetFontColor(0x0000FF);
    t.TextOut(20, 10, text);
    EXPECT_EQ(CountOf(t, 0x00FF00), 0);
    const QRect ink = BoundsOf(t, 0x0000FF);
    EXPECT_TRUE(QRect(20, 10, w, h).contains(ink));
    EXPECT_FALSE(ink.isEmpty());
}

TEST(Canvas, FontSizesArePointsAt96DpiAndArialHasAMetricTwin) {
    // Pixels are points * 96 / 72, rounded: 10 points give 13.33 and so 13, 20 give 26.67 and so
    // 27.
    EXPECT_EQ(tk::PointsToPixels(9), 12);
    EXPECT_EQ(tk::PointsToPixels(10), 13);
    EXPECT_EQ(tk::PointsToPixels(20), 27);
    EXPECT_EQ(tk::PointsToPixels(30), 40);
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(40);
    const QString family = QFontInfo(arial).family();
    EXPECT_TRUE(family == QStringLiteral("Arial") || family.startsWith(QStringLiteral("Liberation Sans")))
        << family.toStdString();
    // Metric compatibility: the same advance as Arial's 0.5 em for a digit... within a pixel.
    Canvas c(10, 10);
    c.SetFontSize(30);
    // 30 points are 40 pixels, and a digit of Arial is about 0.556 em wide, so ten of them take
    // some 222 pixels.
    EXPECT_NEAR(c.TextWidth(QStringLiteral("0000000000")), 222, 3);
}

TEST(Canvas, FillInAColourLeavesTheBrushAndCopiesOfAnyWidthAreExact) {
    Canvas c(20, 10);
    c.SetBrushColor(0x00AA00);
    c.FillRect({3, 2, 8, 5}, 0x0000FF);
    EXPECT_EQ(BoundsOf(c, 0x0000FF), QRect(QPoint(3, 2), QPoint(7, 4)));
    EXPECT_EQ(c.BrushColor(), 0x00AA00u);
    EXPECT_EQ(CountOf(c, 0x00AA00), 0);

    // Widths around the four pixels copied at a time.
    Canvas source(9, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 9; ++x) source.SetPixel(x, y, tk::RGB(x * 20, y * 50, 7));
    // Covers widths below four, the exact multiples 4 and 8, and those that leave a remainder. The
    // white around the copy shows a write past its end.
    for (int w = 1; w <= 9; ++w) {
        SCOPED_TRACE(w);
        Canvas d(12, 5);
        d.CopyRect({2, 1, 2 + w, 4}, source, {0, 0, w, 3});
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 12; ++x) {
                const bool inside = x >= 2 && x < 2 + w && y >= 1 && y < 4;
                ASSERT_EQ(d.Pixel(x, y), inside ? source.Pixel(x - 2, y - 1) : tk::clWhite) << x << "," << y;
            }
    }
}

TEST(Canvas, DrawingBetweenBeginAndEndUpdateReportsOneChangeAtTheEnd) {
    Canvas c(10, 10);
    int changes = 0;
    c.SetChangeHandler([&] { ++changes; });
    c.FillRect({0, 0, 2, 2});
    EXPECT_EQ(changes, 1);
    c.BeginUpdate();
    // Updates nest: two begins need two ends before the change is reported.
    c.BeginUpdate();
    c.FillRect({0, 0, 2, 2});
    c.SetPixel(5, 5, 0x010203);
    c.EndUpdate();
    EXPECT_EQ(changes, 1) << "not before the outermost end";
    c.EndUpdate();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(c.Pixel(5, 5), 0x010203u);
    c.BeginUpdate();
    c.EndUpdate();
    EXPECT_EQ(changes, 2) << "nothing drawn, nothing to report";
    c.EndUpdate();  // one too many is harmless
    // The surplus end must not upset the nesting count; a single drawing call still reports at
    // once.
    c.SetPixel(1, 1, 0);
    EXPECT_EQ(changes, 3);
}

TEST(Canvas, TextMeasuresFollowTheFontSize) {
    Canvas c(10, 10);
    c.SetFontSize(10);
    const int small = c.TextHeight(QStringLiteral("W"));
    const int smallWidth = c.TextWidth(QStringLiteral("Score"));
    c.SetFontSize(30);
    EXPECT_GT(c.TextHeight(QStringLiteral("W")), small + 10);
    EXPECT_GT(c.TextWidth(QStringLiteral("Score")), smallWidth * 2);
    // Going back to the first size must give the first measures again, so nothing kept from size
    // 30 may be used.
    c.SetFontSize(10);
    EXPECT_EQ(c.TextHeight(QStringLiteral("W")), small);
    EXPECT_EQ(c.TextWidth(QStringLiteral("Score")), smallWidth);
}

}  // namespace
