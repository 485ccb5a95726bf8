#include "U_help.h"

#include <gtest/gtest.h>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

TEST(RulesWindow, ShowsTheNineEnglishLinesExactly) {
    TFrm_Help help;
    EXPECT_EQ(help.windowTitle(), "Rules of the game");
    EXPECT_EQ(help.Button1->text(), "Close");
    EXPECT_FALSE(help.isVisible());
    help.show();

    const QStringList lines = help.Memo2->toPlainText().split(QChar('\n'));
    const QStringList expected = {
        QStringLiteral("1. Click \"Start Game\", the game started, the system will send four cards."),
        QStringLiteral("2.Require the user to use the number of poker shows, Just use + - x \u00F7  "),
        QStringLiteral("   to calculate the result 24.you can use ()).  JQKA counted as 1."),
        QStringLiteral("   And written expression in the text box, then click the \"Calculate\" button."),
        QStringLiteral("  "),
        QStringLiteral("3. Then system will calculate the results, telling the user is right or wrong."),
        QStringLiteral("   If wrong, you can re-enter the new expression. Repeat the previous step. "),
        QStringLiteral("   Until your expression is correct, then the system will count on the "),
        QStringLiteral("   Congratulations!"),
    };
    ASSERT_EQ(lines.size(), 9);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
    EXPECT_EQ(help.Memo1->toPlainText().split(QChar('\n')).size(), 7);
    EXPECT_TRUE(help.Memo1->toPlainText().startsWith(QStringLiteral("1. 点击")));
    EXPECT_TRUE(help.Memo2->isReadOnly());
    EXPECT_TRUE(help.Memo1->isReadOnly());
}

TEST(RulesWindow, MemosUseTheWindowFontWhenShown) {
    TFrm_Help help;
    help.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
    for (const QPlainTextEdit* memo : {help.Memo1, help.Memo2}) {
        EXPECT_EQ(memo->font().family(), "Arial");
        EXPECT_EQ(memo->font().pixelSize(), 12);
        EXPECT_EQ(QFontInfo(memo->font()).pixelSize(), 12);
    }
}

TEST(RulesWindow, LaysTheEnglishMemoOverTheButton) {
    TFrm_Help help;
    help.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
    EXPECT_EQ(help.size(), QSize(454, 348));
    EXPECT_FALSE(help.Memo1->isVisible());
    EXPECT_TRUE(help.Memo2->isVisible());
    EXPECT_EQ(help.Memo2->geometry(), QRect(0, 0, 454, 304));
    EXPECT_EQ(help.Button1->geometry(), QRect(184, 308, 75, 25));
    EXPECT_FALSE(help.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(help.windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST(RulesWindow, CloseAndTheCloseBoxOnlyHide) {
    TFrm_Help help;
    help.show();
    const QString english = help.Memo2->toPlainText();
    const QString chinese = help.Memo1->toPlainText();
    EXPECT_FALSE(english.isEmpty());
    QTest::mouseClick(help.Button1, Qt::LeftButton);
    EXPECT_FALSE(help.isVisible());
    help.show();
    EXPECT_TRUE(help.close());
    EXPECT_FALSE(help.isVisible());
    help.show();
    EXPECT_TRUE(help.isVisible());
    EXPECT_EQ(help.Memo2->toPlainText(), english);
    EXPECT_EQ(help.Memo1->toPlainText(), chinese);
}

}  // namespace
