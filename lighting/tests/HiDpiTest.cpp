// Run with QT_SCALE_FACTOR=2: the window keeps its design size in
// device-independent pixels, a click lands on the panel the design puts
// there, and every panel is drawn at twice its pixels in whole device pixels
// (face, bevel and focus ring), never in a blend of two colours.

#include "BoardControls.h"
#include "UnitFormMain.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QColor>
#include <QTest>

#include <set>
#include <string>

namespace {

using lightingtest::PanelOf;

bool AtScaleTwo() {
    return qApp->devicePixelRatio() == 2.0;
}

const QRgb White = qRgb(255, 255, 255);
const QRgb Black = qRgb(0, 0, 0);
const QRgb Shadow = qRgb(160, 160, 160);

// The colour device pixel (x, y) of a 50 x 50 panel shows at scale two: the
// raised one-pixel bevel, two device pixels wide, light on the top and left
// and shadow on the right and bottom (the shadow over the light where they
// meet), and the face inside.
QRgb PanelPixel(int x, int y, QRgb face) {
    if (x >= 98 || y >= 98)
        return Shadow;
    if (x < 2 || y < 2)
        return White;
    return face;
}

std::string Name(QRgb colour) {
    return QColor(colour).name().toStdString();
}

class LightingHiDpi : public ::testing::Test {
protected:
    void SetUp() override {
        if (!AtScaleTwo())
            GTEST_SKIP() << "needs QT_SCALE_FACTOR=2";
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    TFormMain form;
};

TEST_F(LightingHiDpi, TheGridKeepsItsDesignGeometryAndClicksLandOnTheDesignedPanel) {
    QWidget* client = form.centralWidget();
    EXPECT_EQ(client->size(), QSize(250, 249));
    for (int n = 1; n <= 25; ++n) {
        const int row = (n - 1) / 5;
        const int column = (n - 1) % 5;
        EXPECT_EQ(PanelOf(form, n)->geometry(), QRect(50 * column, 50 * row - 1, 50, 50)) << "panel " << n;
    }
    // Points of the client area in design pixels: the middle of cell 13, the
    // last pixel row and column of cell 1 (the top row starts one pixel
    // above the client area) and the first of cell 25.
    const std::pair<QPoint, std::set<int>> clicks[] = {
        {{125, 124}, {8, 12, 13, 14, 18}},
        {{49, 48}, {1, 2, 6}},
        {{200, 199}, {20, 24, 25}},
    };
    for (const auto& [point, switched] : clicks) {
        lightingtest::RestartCommand(form)->trigger();
        // Through the window, as the platform delivers a click: the window
        // finds the panel under the point.
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, client->mapTo(&form, point));
        EXPECT_EQ(lightingtest::BlackCells(form), switched) << point.x() << "," << point.y();
    }
}

TEST_F(LightingHiDpi, PanelsAreDrawnInWholeDevicePixels) {
    PanelOf(form, 13)->Click();
    // The focused panel shows a dotted ring; it must be as crisp as the rest.
    PanelOf(form, 7)->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(PanelOf(form, 7)->hasFocus());

    const QImage shot = form.centralWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), QSize(500, 498));
    int ringPixels = 0;
    for (int n = 1; n <= 25; ++n) {
        const tk::Panel* panel = PanelOf(form, n);
        const QRgb face = panel->GetColor() == tk::clBlack ? Black : White;
        const QPoint origin = panel->geometry().topLeft() * 2;
        for (int y = 0; y < 100; ++y) {
            if (origin.y() + y < 0)
                continue;  // the top row's first pixel row lies above the client area
            for (int x = 0; x < 100; ++x) {
                const QRgb shown = shot.pixel(origin.x() + x, origin.y() + y) | 0xFF000000;
                const QRgb expected = PanelPixel(x, y, face);
                // The ring lies inside the bevel, four pixels in on every side.
                const bool inRing =
                    n == 7 && x >= 6 && x < 94 && y >= 6 && y < 94 && (x < 12 || x >= 88 || y < 12 || y >= 88);
                if (inRing && shown != expected) {
                    ASSERT_EQ(Name(shown), Name(face == Black ? White : Black)) << "panel 7 at " << x << "," << y;
                    ++ringPixels;
                    continue;
                }
                ASSERT_EQ(Name(shown), Name(expected)) << "panel " << n << " at " << x << "," << y;
            }
        }
    }
    EXPECT_GT(ringPixels, 0) << "the focused panel shows no ring";
}

}  // namespace
