/*
 * Checks the seven piece shapes and their quarter turns as plain 3x3 matrices, without a
 * playfield. One table of expected forms, written as text, drives the construction and rotation
 * tests; Pattern and Text convert between that text and a matrix, so a failure prints a readable
 * shape.
 */
#include "Fixtures.h"
#include "Udiamonds.h"

#include <gtest/gtest.h>

using fixtures::Pattern;
using fixtures::Text;

namespace {

struct ShapeCase {
    int kind;
    // The four successive forms, each a quarter turn clockwise from the one before.
    const char* forms[4];
    int cells;
};

// The square's last two forms are null and therefore not compared. Its turn shifts it one column
// to the right inside the box, so its forms differ too.
const ShapeCase kShapes[] = {
    {1, {".#./.#./.#.", ".../###/...", ".#./.#./.#.", ".../###/..."}, 3},
    {2, {"##./.#./.#.", "..#/###/...", ".#./.#./.##", ".../###/#.."}, 4},
    {3, {".##/.#./.#.", ".../###/..#", ".#./.#./##.", "#../###/..."}, 4},
    {4, {".#./###/...", ".#./.##/.#.", ".../###/.#.", ".#./##./.#."}, 4},
    {5, {"#../##./.#.", ".##/##./...", ".#./.##/..#", ".../.##/##."}, 4},
    {6, {"..#/.##/.#.", ".../##./.##", ".#./##./#..", "##./.##/..."}, 4},
    {7, {"##./##./...", ".##/.##/...", nullptr, nullptr}, 4},
};

TEST(Pieces, NewPieceHoldsItsShapeAndFalls) {
    for (const ShapeCase& s : kShapes) {
        SCOPED_TRACE(s.kind);
        const TDiamonds piece(9, 4, 6, s.kind);
        EXPECT_EQ(Text(piece.Cells), s.forms[0]);
        EXPECT_EQ(Text(Shapes[s.kind]), s.forms[0]);
        int count = 0;
        for (const auto& row : piece.Cells)
            for (int v : row) count += v;
        EXPECT_EQ(count, s.cells);
        EXPECT_EQ(piece.Cells[1][1], 1) << "every shape holds its centre";
        EXPECT_EQ(piece.ImageIndex, 9);
        EXPECT_EQ(piece.X, 4);
        EXPECT_EQ(piece.Y, 6);
        EXPECT_EQ(piece.Kind, s.kind);
        EXPECT_EQ(piece.Falling, 1);
    }
}

TEST(Pieces, RotatedTurnsClockwiseThroughTheFourForms) {
    for (const ShapeCase& s : kShapes) {
        SCOPED_TRACE(s.kind);
        TMatrix m = Pattern(s.forms[0]);
        for (int turn = 1; turn <= 4; ++turn) {
            m = TDiamonds::Rotated(m);
            // Turn 4 wraps round to form 0, the starting shape.
            const char* expected = s.forms[turn % 4];
            if (expected) {
                EXPECT_EQ(Text(m), expected) << "turn " << turn;
            }
            EXPECT_EQ(m[1][1], 1) << "the centre stays put";
        }
        EXPECT_EQ(Text(m), s.forms[0]) << "four turns give the shape back";
    }
}

TEST(Pieces, RotatedMovesEveryValueAndLeavesTheSourceAlone) {
    const TMatrix source{{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}};
    const TMatrix copy = source;
    const TMatrix turned = TDiamonds::Rotated(source);
    // Each row of the result is a column of the source read from the bottom up: the left column 1,
    // 4, 7 becomes the top row 7, 4, 1.
    EXPECT_EQ(turned, (TMatrix{{{7, 4, 1}, {8, 5, 2}, {9, 6, 3}}}));
    EXPECT_EQ(source, copy);
    EXPECT_EQ(TDiamonds::Rotated(TDiamonds::Rotated(TDiamonds::Rotated(turned))), source);
}

TEST(Pieces, LoadShapeRestoresTheTableShape) {
    TDiamonds piece(4, 0, 2, 5);
    // Turning first makes the cells differ from the table, so LoadShape has something to restore.
    piece.Cells = TDiamonds::Rotated(piece.Cells);
    piece.LoadShape();
    EXPECT_EQ(piece.Cells, Shapes[5]);
}

}  // namespace
