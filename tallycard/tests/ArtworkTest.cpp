/*
 * Checks the card pictures and the icon as the program loads them, by size, edge pixels and
 * colours, and also reads the raw headers of the card bitmap files. Picture 100 is the back and
 * 100 plus a rank from 1 to 13 is that rank's face; the loops rely on this numbering. The tests
 * share no state, and each loads its own pictures.
 */
#include "Resources.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QImage>

#include <set>

namespace {

constexpr tk::Color Black = tk::RGB(0, 0, 0);
constexpr tk::Color Red = tk::RGB(204, 0, 0);

// The match is exact, so a shade one step off does not count. A canvas without pixels gives false.
bool HasColor(const tk::Canvas& c, tk::Color color) {
    for (int y = 0; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x) {
            if (c.Pixel(x, y) == color)
                return true;
        }
    }
    return false;
}

TEST(CardPictures, AreFourteenDistinctCardsWithABlackEdge) {
    std::set<QByteArray> seen;
    for (int id = 100; id <= 113; ++id) {
        SCOPED_TRACE(id);
        const tk::Canvas card = tk::LoadBitmapResource(id);
        ASSERT_EQ(card.Width(), 71);
        ASSERT_EQ(card.Height(), 96);
        for (int x = 0; x < 71; ++x) {
            EXPECT_EQ(card.Pixel(x, 0), Black);
            EXPECT_EQ(card.Pixel(x, 95), Black);
        }
        for (int y = 0; y < 96; ++y) {
            EXPECT_EQ(card.Pixel(0, y), Black);
            EXPECT_EQ(card.Pixel(70, y), Black);
        }
        const QImage& image = card.Image();
        // The set keeps equal pixel buffers once, so two identical pictures would leave it with
        // fewer than 14 entries.
        seen.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), int(image.sizeInBytes())));
    }
    EXPECT_EQ(seen.size(), 14u);
}

TEST(CardPictures, FacesShowTheirSuitColour) {
    // Hearts and diamonds: ace, four, five, seven, nine, queen, king.
    const std::set<int> redRanks{1, 4, 5, 7, 9, 12, 13};
    for (int rank = 1; rank <= 13; ++rank) {
        SCOPED_TRACE(rank);
        const tk::Canvas face = tk::LoadBitmapResource(100 + rank);
        EXPECT_EQ(face.Pixel(35, 1), tk::clWhite);  // paper inside the edge
        // Tests both directions: rank 4 must contain this exact red, and rank 2 must not have it
        // in a single pixel.
        EXPECT_EQ(HasColor(face, Red), redRanks.count(rank) == 1);
    }
}

TEST(CardPictures, BackIsABeachUnderABlueSky) {
    const tk::Canvas back = tk::LoadBitmapResource(100);
    // Sky at the top of the scene, sand at its foot.
    const tk::Color sky = back.Pixel(8, 8);
    EXPECT_GT(tk::BlueOf(sky), 180);
    EXPECT_LT(tk::RedOf(sky), 100);
    const tk::Color sand = back.Pixel(60, 88);
    EXPECT_GT(tk::RedOf(sand), 200);
    // Red has to lead blue by more than 50: with blue at 160, red must be at least 211.
    EXPECT_GT(tk::RedOf(sand), tk::BlueOf(sand) + 50);
    EXPECT_EQ(back.Pixel(2, 40), tk::clWhite);  // the frame
}

TEST(CardPictures, AreStored24BitAndTheIconIs32Square) {
    for (int id = 100; id <= 113; ++id) {
        QFile file(QStringLiteral(TALLYCARD_RESOURCE_DIR "/%1.bmp").arg(id));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << id;
        // Thirty bytes reach just past the bit depth, a little-endian 16-bit field at offsets 28
        // and 29. Bytes 24 and 0 give 24 | (0 << 8) = 24.
        const QByteArray header = file.read(30);
        ASSERT_EQ(header.size(), 30);
        EXPECT_EQ(header.left(2), "BM");
        EXPECT_EQ(quint8(header[28]) | (quint8(header[29]) << 8), 24) << id;
    }
    const tk::Canvas icon = tk::LoadBitmapResource(QStringLiteral("MAINICON"));
    EXPECT_EQ(icon.Width(), 32);
    EXPECT_EQ(icon.Height(), 32);
}

}  // namespace
