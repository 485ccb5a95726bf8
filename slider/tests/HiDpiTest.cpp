// Run with QT_SCALE_FACTOR=2: the tile pictures are doubled by whole pixels,
// never smoothed, and the tiles keep their size.

#include "Canvas.h"
#include "spuzz.h"

#include <QPushButton>

#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>

namespace {

// Qt reads the scale factor when the application starts, so a test cannot set it for itself and
// has to skip at another scale.
bool AtScaleTwo() {
    return qApp->devicePixelRatio() == 2.0;
}

TEST(HiDpi, SliderTilesAreDoubledByWholePixels) {
    if (!AtScaleTwo())
        GTEST_SKIP() << "needs QT_SCALE_FACTOR=2";
    TForm1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (int k = 0; k < 9; ++k) {
        const QPushButton* tile = form.findChild<QWidget*>(QStringLiteral("Panel3"))
                                      ->findChild<QPushButton*>(QStringLiteral("Button%1").arg(k + 1));
        ASSERT_NE(tile, nullptr) << k;
        if (tile->isHidden())
            continue;
        // Widget sizes are in logical pixels, so they stay the same at scale two.
        EXPECT_EQ(tile->size(), QSize(104, 104));
        const QImage big = tile->icon().pixmap(QSize(32, 32), 2.0).toImage();
        ASSERT_EQ(big.size(), QSize(64, 64)) << "tile " << k;
        // Each step lands on the top-left pixel of a 2 x 2 block, which must have one colour.
        // Smoothing would blend neighbouring colours and make some blocks uneven.
        for (int y = 0; y < 64; y += 2)
            for (int x = 0; x < 64; x += 2) {
                const QRgb p = big.pixel(x, y);
                ASSERT_EQ(big.pixel(x + 1, y), p);
                ASSERT_EQ(big.pixel(x, y + 1), p);
                ASSERT_EQ(big.pixel(x + 1, y + 1), p);
            }
    }
}

}  // namespace
