// Run with QT_SCALE_FACTOR=2: the cards show only their pictures' own colours
// (stretched by whole pixels, never blended) and keep the size of their slots.

#include "Canvas.h"
#include "TableControls.h"
#include "U_Tallycard.h"

#include <set>

#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>

namespace {

bool AtScaleTwo() {
    return qApp->devicePixelRatio() == 2.0;
}

TEST(HiDpi, TallycardCardsShowOnlyTheirPicturesColours) {
    if (!AtScaleTwo())
        GTEST_SKIP() << "needs QT_SCALE_FACTOR=2";
    TFrm_Point form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const tallytest::TableControls table(form);
    table.startCommand->trigger();
    for (TCardImage* slot : table.cards) {
        EXPECT_EQ(slot->size(), QSize(140, 190));
        std::set<QRgb> own;
        const QImage& picture = slot->picture.Bitmap().Image();
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) own.insert(picture.pixel(x, y) | 0xFF000000);
        const QImage shot = slot->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shot.size(), QSize(280, 380));
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                ASSERT_TRUE(own.count(shot.pixel(x, y) | 0xFF000000)) << "blended colour at " << x << "," << y;
    }
}

}  // namespace
