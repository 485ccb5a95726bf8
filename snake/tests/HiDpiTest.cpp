// Run with QT_SCALE_FACTOR=2: the board is shown at twice its pixels, each
// device pixel the canvas pixel it stands for, and keeps its size.

#include "Canvas.h"
#include "SnakeTestSupport.h"
#include "USnake.h"
#include "UnitFormMain.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>

namespace {

TEST(HiDpi, SnakeBoardIsDoubledPixelForPixel) {
    if (qApp->devicePixelRatio() != 2.0)
        GTEST_SKIP() << "needs QT_SCALE_FACTOR=2";
    TFormMain form;
    form.show();
    snaketest::Command(form, "NNew")->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_NE(form.GameBoard(), nullptr);
    form.GameBoard()->Timer().Fire();
    const tk::Canvas& canvas = snaketest::BoardCanvas(form);
    QWidget* image = snaketest::BoardImage(form);
    EXPECT_GE(image->width(), canvas.Width());
    EXPECT_GE(image->height(), canvas.Height());
    const QImage shot = image->grab().toImage();
    ASSERT_EQ(shot.size(), image->size() * 2);
    for (int y = 0; y < canvas.Height() * 2; ++y)
        for (int x = 0; x < canvas.Width() * 2; ++x)
            ASSERT_EQ(tk::FromQRgb(shot.pixel(x, y)), canvas.Pixel(x / 2, y / 2)) << x << "," << y;
}

}  // namespace
