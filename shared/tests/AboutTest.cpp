#include "Dialogs.h"
#include "UnitFormAbout.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include <utility>

namespace {

struct DesignCase {
    AboutProgram program;
    QSize client;
    QPoint image, label1, label2;
    int label5Right;
    QPoint homeLink, label6, mailLink, button;
    QRect memo;
    QString title, mailCaption;
    int memoLines;
};

const DesignCase kDesigns[] = {
    {AboutProgram::Snake,
     {302, 257},
     {136, 8},
     {88, 50},
     {127, 70},
     96,
     {101, 89},
     {8, 114},
     {100, 113},
     {208, 224},
     {35, 136, 246, 81},
     "Greedy snake (Simple version)",
     "Email:",
     4},
    {AboutProgram::Slider,
     {351, 348},
     {136, 8},
     {72, 50},
     {127, 70},
     96,
     {101, 89},
     {8, 114},
     {100, 113},
     {256, 304},
     {11, 136, 326, 161},
     "Slider Game (3x3 digit)",
     "EMail:",
     10},
    {AboutProgram::StackfallSimp,
     {319, 245},
     {136, 8},
     {72, 50},
     {127, 70},
     96,
     {101, 89},
     {8, 114},
     {100, 113},
     {240, 216},
     {51, 136, 246, 72},
     "Stackfall (Simple version of Stackfall)",
     "Email:",
     5},
    {AboutProgram::Tallycard,
     {364, 179},
     {160, 8},
     {96, 58},
     {151, 83},
     120,
     {125, 102},
     {32, 127},
     {124, 126},
     {264, 144},
     {},
     "24 points card Game(Stand-alone)",
     "Email:",
     0},
    {AboutProgram::Lighting,
     {364, 179},
     {160, 8},
     {8, 58},
     {151, 83},
     120,
     {125, 102},
     {32, 127},
     {124, 126},
     {264, 144},
     {},
     "      Lighting Grid Game (stand-alone free version)",
     "Email:",
     0},
};

TEST(About, EveryControlBearsItsDesignName) {
    TFormAbout about(AboutProgram::Snake, nullptr);
    const std::pair<const char*, QWidget*> controls[] = {
        {"Image1", about.iconImage},       {"Label1", about.titleLabel},        {"Label2", about.versionLabel},
        {"Label5", about.homePageCaption}, {"RzURLLabel4", about.homePageLink}, {"Label6", about.mailCaption},
        {"RzURLLabel1", about.mailLink},   {"Button1", about.closeButton},
    };
    for (const auto& [name, control] : controls) {
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(about.findChild<QWidget*>(QString::fromLatin1(name)), control) << name;
    }
}

TEST(About, EachProgramHasItsOwnDesignAndTexts) {
    for (const DesignCase& d : kDesigns) {
        SCOPED_TRACE(d.title.toStdString());
        TFormAbout about(d.program, nullptr);
        EXPECT_EQ(about.windowTitle(), QStringLiteral("About"));
        EXPECT_EQ(about.size(), d.client);
        EXPECT_EQ(about.iconImage->pos(), d.image);
        EXPECT_EQ(about.iconImage->pixmap().size(), QSize(32, 32));
        EXPECT_EQ(about.titleLabel->pos(), d.label1);
        EXPECT_EQ(about.titleLabel->text(), d.title);
        EXPECT_TRUE(about.titleLabel->font().bold());
        EXPECT_EQ(about.titleLabel->font().pixelSize(), 13);
        EXPECT_EQ(about.versionLabel->text(), QStringLiteral("(Ver 2.0)"));
        EXPECT_EQ(about.versionLabel->pos(), d.label2);
        EXPECT_EQ(about.homePageCaption->text(), QStringLiteral("HomePage:"));
        EXPECT_EQ(about.homePageCaption->geometry().right() + 1, d.label5Right);
        EXPECT_EQ(about.mailCaption->text(), d.mailCaption);
        EXPECT_EQ(about.mailCaption->geometry().topLeft(), d.label6);
        EXPECT_EQ(about.mailCaption->width(), 88);
        EXPECT_TRUE(about.mailCaption->alignment() & Qt::AlignRight);
        EXPECT_EQ(about.homePageLink->pos(), d.homeLink);
        EXPECT_EQ(about.homePageLink->text(), AboutHomePage());
        EXPECT_EQ(about.homePageLink->Target(), AboutHomePage());
        EXPECT_EQ(about.mailLink->pos(), d.mailLink);
        EXPECT_EQ(about.mailLink->text(), AboutMailAddress());
        EXPECT_EQ(about.mailLink->Target(), QStringLiteral("mailto:") + AboutMailAddress());
        EXPECT_EQ(about.closeButton->text(), QStringLiteral("Close"));
        EXPECT_EQ(about.closeButton->geometry(), QRect(d.button, QSize(75, 25)));
        if (d.memoLines == 0) {
            EXPECT_EQ(about.memo, nullptr);
        } else {
            ASSERT_NE(about.memo, nullptr);
            EXPECT_EQ(about.memo->geometry(), d.memo);
            EXPECT_TRUE(about.memo->isReadOnly());
            EXPECT_EQ(about.memo->document()->blockCount(), d.memoLines);
        }
    }
}

TEST(About, MemoLinesKeepTheirBlanks) {
    TFormAbout snake(AboutProgram::Snake, nullptr);
    EXPECT_EQ(snake.memo->toPlainText(), QStringLiteral("How to play:\n    Arrow keys to control the snake \n"
                                                        "movement, snake can not hit the wall, their \n"
                                                        "bodies can not be met."));
    TFormAbout slider(AboutProgram::Slider, nullptr);
    const QStringList lines = slider.memo->toPlainText().split(QChar('\n'));
    EXPECT_EQ(lines[5], QString());
    EXPECT_EQ(lines[6], QStringLiteral("Rules of the game is that when the button on the form by  "));
    TFormAbout stackfall(AboutProgram::StackfallSimp, nullptr);
    EXPECT_EQ(stackfall.memo->toPlainText(),
              QStringLiteral("Game Control:  \n  left, right key     move around the box\n  up,Space key   block "
                             "deformation\n  down key          the whereabouts of the box\n"));
}

// A memo taller than its box must show a scroll bar that reaches its last line.
TEST(About, EveryMemoLineCanBeReached) {
    for (const DesignCase& d : kDesigns) {
        if (d.memoLines == 0)
            continue;
        SCOPED_TRACE(d.title.toStdString());
        TFormAbout about(d.program, nullptr);
        about.show();
        QApplication::processEvents();
        QScrollBar* bar = about.memo->verticalScrollBar();
        QTextCursor end(about.memo->document());
        end.movePosition(QTextCursor::End);
        const int viewHeight = about.memo->viewport()->height();
        // Without a scroll bar the last line must be in view as it stands.
        if (!bar->isVisible()) {
            EXPECT_LT(about.memo->cursorRect(end).bottom(), viewHeight);
        }
        bar->setValue(bar->maximum());
        EXPECT_LT(about.memo->cursorRect(end).bottom(), viewHeight);
    }
}

TEST(About, LinksOpenOnlyTheirOwnTargetAndTurnVisitedOnSuccess) {
    TFormAbout about(AboutProgram::Lighting, nullptr);
    EXPECT_EQ(about.homePageLink->cursor().shape(), Qt::PointingHandCursor);
    auto colour = [](const QLabel* l) { return l->palette().color(QPalette::WindowText).rgb() & 0xFFFFFF; };
    EXPECT_EQ(colour(about.homePageLink), qRgb(60, 60, 120) & 0xFFFFFF);
    EXPECT_TRUE(about.homePageLink->font().underline());

    bool succeed = false;
    tk::testing::InterceptShellOpen([&](const QString&) { return succeed; });
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    QTest::mouseClick(about.mailLink, Qt::LeftButton);
    EXPECT_FALSE(about.mailLink->Visited()) << "a failed open leaves the link unvisited";
    EXPECT_EQ(colour(about.mailLink), qRgb(60, 60, 120) & 0xFFFFFF);
    succeed = true;
    QTest::mouseClick(about.mailLink, Qt::LeftButton);
    EXPECT_TRUE(about.mailLink->Visited());
    EXPECT_EQ(colour(about.mailLink), qRgb(130, 95, 70) & 0xFFFFFF);
    EXPECT_FALSE(about.homePageLink->Visited());
    QTest::mouseClick(about.homePageLink, Qt::LeftButton);
    EXPECT_EQ(tk::testing::ShellOpenLog(),
              (std::vector<QString>{"mailto:" + AboutMailAddress(), "mailto:" + AboutMailAddress(), AboutHomePage()}));
}

// Closes the modal dialog once it is up, by the given means.
void CloseWhenShown(std::function<void(TFormAbout*)> close, TFormAbout** seen) {
    QTimer::singleShot(0, [close, seen] {
        auto* about = qobject_cast<TFormAbout*>(QApplication::activeModalWidget());
        ASSERT_NE(about, nullptr);
        *seen = about;
        close(about);
    });
}

TEST(About, TheCommandShowsAModalDialogThatIsGoneAfterClosingAndStartsUnvisited) {
    QMainWindow owner;
    owner.show();
    const auto byButton = [](TFormAbout* a) {
        EXPECT_TRUE(a->isModal());
        EXPECT_EQ(a->focusWidget(), a->closeButton);
        a->homePageLink->Open();
        EXPECT_TRUE(a->homePageLink->Visited());
        QTest::mouseClick(a->closeButton, Qt::LeftButton);
    };
    const auto byTitleBar = [](TFormAbout* a) {
        EXPECT_FALSE(a->homePageLink->Visited()) << "a new showing starts unvisited";
        a->close();
    };
    for (const auto& close :
         {std::function<void(TFormAbout*)>(byButton), std::function<void(TFormAbout*)>(byTitleBar)}) {
        TFormAbout* seen = nullptr;
        CloseWhenShown(close, &seen);
        ShowAboutDialog(&owner, AboutProgram::Snake);
        EXPECT_NE(seen, nullptr);
        EXPECT_TRUE(owner.findChildren<TFormAbout*>().isEmpty()) << "nothing of the dialog survives";
    }
}

}  // namespace
