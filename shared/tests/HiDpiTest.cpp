/*
 * Grabs widgets at a device pixel ratio of 2 and compares the shot with the expected colours pixel
 * by pixel, so that smoothing or half-pixel lines show up. At another ratio the tests skip
 * themselves.
 */
#include "Widgets.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QPixmap>

namespace {

// Run with QT_SCALE_FACTOR=2: pixel art must be doubled by whole pixels, never blurred.
TEST(HiDpi, ImageViewDoublesEveryPixelAtScaleTwo) {
    if (qApp->devicePixelRatio() != 2.0)
        GTEST_SKIP() << "needs QT_SCALE_FACTOR=2";
    tk::Canvas canvas(8, 6);
    // Cells with an odd x + y hold the key colour and the others a colour of their own, so
    // neighbours differ and a blend would show. Cell (2, 4), for example, is RGB(20, 80, 0).
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) canvas.SetPixel(x, y, (x + y) % 2 ? tk::clKey : tk::RGB(10 * x, 20 * y, 0));
    tk::ImageView view;
    view.SetCanvas(&canvas);
    view.resize(8, 6);
    const QImage shot = view.grab().toImage();
    ASSERT_EQ(shot.size(), QSize(16, 12));
    // Halving maps two device pixels to one canvas pixel: columns 6 and 7 both expect canvas
    // column 3.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(tk::FromQRgb(shot.pixel(x, y)), canvas.Pixel(x / 2, y / 2)) << x << "," << y;
}

TEST(HiDpi, PanelKeepsItsProportionsAndSharpBevel) {
    if (qApp->devicePixelRatio() != 2.0)
        GTEST_SKIP() << "needs QT_SCALE_FACTOR=2";
    tk::Panel panel;
    panel.resize(50, 50);
    panel.SetColor(tk::clBlack);
    const QImage shot = panel.grab().toImage();
    ASSERT_EQ(shot.size(), QSize(100, 100));
    EXPECT_EQ(shot.pixelColor(50, 50), QColor(0, 0, 0));
    // The bevel lines are whole device pixels of one colour, not a blend.
    for (int i = 0; i < 98; ++i) {
        EXPECT_EQ(shot.pixelColor(i, 0), QColor(255, 255, 255)) << i;
        EXPECT_EQ(shot.pixelColor(i, 1), QColor(255, 255, 255)) << i;
        // Row 2 lies just below the two-pixel line and must already be plain panel colour. Its
        // first two columns are left out, as they lie at the left edge.
        if (i >= 2) {
            EXPECT_EQ(shot.pixelColor(i, 2), QColor(0, 0, 0)) << i;
        }
    }
    // The right edge takes columns 98 and 99 from top to bottom, corners included, which is why
    // the loop above stops before 98.
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(shot.pixelColor(98, i), QColor(160, 160, 160)) << i;
        EXPECT_EQ(shot.pixelColor(99, i), QColor(160, 160, 160)) << i;
    }
}

}  // namespace
