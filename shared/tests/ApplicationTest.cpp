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

// The line says what Qt found wrong, in its words, and what to do; one line,
// whatever Qt said and however many times.
TEST(Application, StartFailureMessageGivesQtsReasonAndWhatToDo) {
    struct Case {
        QStringList reasons;
        QString reason;     // must be in the line
        bool namesPackage;  // the Wayland plugin's package is named
    };
    const QString verdict = QStringLiteral(
        "This application failed to start because no Qt platform plugin could be initialized. Reinstalling the "
        "application may fix this problem.\n\nAvailable platform plugins are: offscreen, xcb.");
    const Case cases[] = {
        {{QStringLiteral("Could not find the Qt platform plugin \"wayland\" in \"\""), verdict},
         QStringLiteral("Could not find the Qt platform plugin \"wayland\""),
         true},
        {{QStringLiteral("Failed to create wl_display (No such file or directory)"),
          QStringLiteral("Could not load the Qt platform plugin \"wayland\" in \"\" even though it was found."),
          verdict},
         QStringLiteral("Failed to create wl_display (No such file or directory); Could not load"),
         false},
        {{QStringLiteral("could not connect to display :987"), verdict},
         QStringLiteral("could not connect to display :987"),
         false},
        {{verdict}, QStringLiteral("no Qt platform plugin could be initialized"), false},
    };
    for (const Case& c : cases) {
        const QString line = tk::StartFailureMessage(QStringLiteral("Snake"), c.reasons);
        EXPECT_TRUE(line.startsWith(QStringLiteral("Snake: "))) << line.toStdString();
        EXPECT_TRUE(line.contains(c.reason)) << line.toStdString();
        EXPECT_EQ(line.contains(QStringLiteral("qt6-wayland")), c.namesPackage) << line.toStdString();
        EXPECT_TRUE(line.contains(QStringLiteral("DISPLAY"))) << line.toStdString();
        EXPECT_TRUE(line.contains(QStringLiteral("QT_QPA_PLATFORM"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QLatin1Char('\n'))) << line.toStdString();
        // The verdict and its plugin list only where nothing else was said.
        EXPECT_FALSE(line.contains(QStringLiteral("Available platform plugins"))) << line.toStdString();
        EXPECT_EQ(line.contains(QStringLiteral("Reinstalling")), c.reasons.size() == 1) << line.toStdString();
    }
}

}  // namespace
