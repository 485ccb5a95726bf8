#include "Application.h"
#include "Dialogs.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QIcon>
#include <QImage>

namespace {

// The icon is decoded size by size when asked for; each size must still show
// exactly the picture the program carries for it.
TEST(Application, IconGivesEachCarriedSizeItsOwnPicture) {
    tk::StartApplication(QStringLiteral("Lighting"));
    const QIcon icon = QApplication::windowIcon();
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QImage shown = icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_RGB32);
        QImage carried(QStringLiteral(":/icons/icon-%1.png").arg(size));
        if (size == 32)  // the bitmap icon serves its own size
            carried = QImage(QStringLiteral(":/bitmaps/MAINICON.bmp"));
        ASSERT_FALSE(carried.isNull()) << size;
        EXPECT_EQ(shown, carried.convertToFormat(QImage::Format_RGB32)) << size;
    }
    // A size between two carried ones is drawn from the next larger one.
    EXPECT_EQ(icon.pixmap(QSize(24, 24)).size(), QSize(24, 24));
    EXPECT_EQ(icon.actualSize(QSize(512, 512)), QSize(256, 256));
}

TEST(Application, NoDisplayMessageNamesWhatToSet) {
    const QString line = tk::NoDisplayMessage(QStringLiteral("Snake"));
    EXPECT_TRUE(line.startsWith(QStringLiteral("Snake: ")));
    EXPECT_TRUE(line.contains(QStringLiteral("DISPLAY")));
    EXPECT_TRUE(line.contains(QStringLiteral("QT_QPA_PLATFORM")));
    EXPECT_FALSE(line.contains(QLatin1Char('\n')));
}

}  // namespace
