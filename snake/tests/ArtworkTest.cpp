#include "Resources.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// A colour that is close to the key colour but not it would show as a pink
// fringe, since only the exact key is see-through.
bool NearKey(tk::Color c) {
    return c != tk::clKey && tk::RedOf(c) > 200 && tk::BlueOf(c) > 200 && tk::GreenOf(c) < 60;
}

struct TileCount {
    int key = 0;
    int other = 0;
};

TileCount CountTile(const tk::Canvas& sheet, int column, int row, int tile) {
    TileCount n;
    for (int y = 0; y < tile; ++y)
        for (int x = 0; x < tile; ++x)
            (sheet.Pixel(column * tile + x, row * tile + y) == tk::clKey ? n.key : n.other)++;
    return n;
}

QImage Tile(const tk::Canvas& sheet, int column, int row, int tile) {
    return sheet.Image().copy(column * tile, row * tile, tile, tile);
}

}  // namespace

TEST(SnakeArtwork, SixSheetsKeepTheTileLayout) {
    std::set<QByteArray> sheets;
    for (int style = 1; style <= 6; ++style) {
        SCOPED_TRACE(style);
        // Names are matched without regard to case, as the window asks for them.
        const tk::Canvas sheet = tk::LoadBitmapResource(QStringLiteral("snake%1").arg(style));
        const int tile = style <= 3 ? 10 : 16;
        ASSERT_EQ(sheet.Width(), 4 * tile);
        ASSERT_EQ(sheet.Height(), 6 * tile);

        for (int row = 0; row < 6; ++row) {
            for (int column = 0; column < 4; ++column) {
                SCOPED_TRACE(testing::Message() << "tile " << column << "," << row);
                const TileCount n = CountTile(sheet, column, row, tile);
                if (row == 5 && column > 0) {
                    // Never drawn: plain white.
                    for (int y = 0; y < tile; ++y)
                        for (int x = 0; x < tile; ++x)
                            ASSERT_EQ(sheet.Pixel(column * tile + x, 5 * tile + y), tk::clWhite);
                    continue;
                }
                // Something to see, and the board showing around it.
                EXPECT_GT(n.other, tile * tile / 4);
                EXPECT_GT(n.key, 0);
            }
        }
        for (int y = 0; y < sheet.Height(); ++y)
            for (int x = 0; x < sheet.Width(); ++x) ASSERT_FALSE(NearKey(sheet.Pixel(x, y))) << x << "," << y;

        // The head looks where it goes: four different tiles.
        std::set<QByteArray> heads;
        for (int column = 0; column < 4; ++column) {
            const QImage head = Tile(sheet, column, 0, tile);
            heads.insert(QByteArray(reinterpret_cast<const char*>(head.constBits()), head.sizeInBytes()));
        }
        EXPECT_EQ(heads.size(), 4u);
        // Two stripes a player can tell apart, and four distinct collision frames.
        EXPECT_NE(Tile(sheet, 1, 1, tile), Tile(sheet, 1, 2, tile));
        std::set<QByteArray> frames;
        for (int column = 0; column < 4; ++column) {
            const QImage frame = Tile(sheet, column, 4, tile);
            frames.insert(QByteArray(reinterpret_cast<const char*>(frame.constBits()), frame.sizeInBytes()));
        }
        EXPECT_EQ(frames.size(), 4u);
        const QImage head = Tile(sheet, 1, 0, tile);
        sheets.insert(QByteArray(reinterpret_cast<const char*>(head.constBits()), head.sizeInBytes()));
    }
    EXPECT_EQ(sheets.size(), 6u);
}

TEST(SnakeArtwork, IconIs32By32) {
    const tk::Canvas icon = tk::LoadBitmapResource(QStringLiteral("MAINICON"));
    EXPECT_EQ(icon.Width(), 32);
    EXPECT_EQ(icon.Height(), 32);
}
