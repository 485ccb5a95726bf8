/*
 * Loads the puzzle's bitmap resources and checks them pixel by pixel. The tile pictures are tested
 * for size, palette and being different from one another, the animation frames against a picture
 * computed from tables of cell bounds, and the icon for its size alone.
 */
#include "Resources.h"

#include <gtest/gtest.h>

#include <set>

namespace {

constexpr tk::Color White = tk::RGB(255, 255, 255);
constexpr tk::Color Black = tk::RGB(0, 0, 0);
constexpr tk::Color Blue = tk::RGB(0, 0, 255);

TEST(SliderArt, TilePicturesUseOnlyTheirFourColoursOnWhite) {
    const std::set<tk::Color> allowed = {White, tk::RGB(0, 128, 0), tk::RGB(0, 255, 255), tk::RGB(128, 128, 128)};
    std::set<QByteArray> distinct;
    for (int v = 1; v <= 8; ++v) {
        SCOPED_TRACE(v);
        const tk::Canvas c = tk::LoadBitmapResource(v);
        // The size checks are fatal, so the pixel loop below runs only on a picture it fits.
        ASSERT_EQ(c.Width(), 32);
        ASSERT_EQ(c.Height(), 32);
        // The bottom-left pixel is the transparent colour of the button.
        EXPECT_EQ(c.Pixel(0, 31), White);
        std::set<tk::Color> used;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                EXPECT_TRUE(allowed.count(c.Pixel(x, y))) << x << "," << y;
                used.insert(c.Pixel(x, y));
            }
        // Equality also demands that each of the four colours occurs; a plain white picture would
        // pass the loop above.
        EXPECT_EQ(used, allowed) << "digit, outline and shadow all drawn";
        distinct.insert(QByteArray(reinterpret_cast<const char*>(c.Image().constBits()), c.Image().sizeInBytes()));
    }
    EXPECT_EQ(distinct.size(), 8u);
}

// Frame f leaves out cell missing[f - 1]. The gap goes 4, 1, 0, 3, 4, 7, 8, 5 and then back to 4,
// each step to a neighbouring cell, so the centre is the gap in frames 1 and 5.
TEST(SliderArt, AnimationFramesWalkTheGapLikeTheBlank) {
    const int missing[8] = {4, 1, 0, 3, 4, 7, 8, 5};
    const int columns[3][2] = {{4, 15}, {18, 29}, {32, 43}};
    const int rows[3][2] = {{5, 16}, {19, 29}, {32, 42}};
    for (int f = 1; f <= 8; ++f) {
        SCOPED_TRACE(f);
        const tk::Canvas c = tk::LoadBitmapResource(QStringLiteral("ani%1").arg(f));  // case ignored
        ASSERT_EQ(c.Width(), 48);
        ASSERT_EQ(c.Height(), 48);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x) {
                tk::Color expected = White;
                if (((x == 2 || x == 45) && y >= 3 && y <= 44) || ((y == 3 || y == 44) && x >= 2 && x <= 45))
                    expected = Black;
                for (int cell = 0; cell < 9; ++cell)
                    if (cell != missing[f - 1] && x >= columns[cell % 3][0] && x <= columns[cell % 3][1] &&
                        y >= rows[cell / 3][0] && y <= rows[cell / 3][1])
                        expected = Blue;
                ASSERT_EQ(c.Pixel(x, y), expected) << x << "," << y;
            }
    }
}

TEST(SliderArt, IconIs32By32) {
    const tk::Canvas icon = tk::LoadBitmapResource(QStringLiteral("MAINICON"));
    EXPECT_EQ(icon.Width(), 32);
    EXPECT_EQ(icon.Height(), 32);
}

}  // namespace
