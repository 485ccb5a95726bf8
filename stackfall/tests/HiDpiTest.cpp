// Run with QT_SCALE_FACTOR=2: the board is shown at twice its pixels, each
// device pixel the canvas pixel it stands for, and keeps its size.

#include "Canvas.h"
#include "UFormMain.h"
#include "Udiamonds.h"
#include "Widgets.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QTest>

namespace {

bool AtScaleTwo() {
    return qApp->devicePixelRatio() == 2.0;
}

// Every device pixel of the view is the canvas pixel it stands for.
void ExpectDoubledExactly(QWidget* view, const tk::Canvas& canvas) {
    const QImage shot = view->grab().toImage();
    ASSERT_EQ(shot.size(), QSize(canvas.Width(), canvas.Height()) * 2);
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            ASSERT_EQ(tk::FromQRgb(shot.pixel(x, y)), canvas.Pixel(x / 2, y / 2)) << x << "," << y;
}

TEST(HiDpi, StackfallBoardIsDoubledPixelForPixel) {
    if (!AtScaleTwo())
        GTEST_SKIP() << "needs QT_SCALE_FACTOR=2";
    TFormMain form;
    form.show();
    form.findChild<QAction*>(QStringLiteral("N2"))->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_NE(form.Game(), nullptr);
    form.Game()->Tick();
    auto* board = form.findChild<tk::ImageView*>(QStringLiteral("Image1"));
    const tk::Canvas& picture = *board->GetCanvas();
    EXPECT_EQ(board->size(), QSize(picture.Width(), picture.Height()));
    ExpectDoubledExactly(board, picture);
}

}  // namespace
