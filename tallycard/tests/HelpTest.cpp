#include "U_help.h"

#include <gtest/gtest.h>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <utility>

namespace {

TEST(RulesWindow, ShowsTheNineEnglishLinesExactly) {
    TFrm_Help help;
    EXPECT_EQ(help.windowTitle(), "Rules of the game");
    EXPECT_EQ(help.closeButton->text(), "Close");
    EXPECT_FALSE(help.isVisible());
    help.show();

    const QStringList lines = help.englishRulesMemo->toPlainText().split(QChar('\n'));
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
    EXPECT_EQ(help.chineseRulesMemo->toPlainText().split(QChar('\n')).size(), 7);
    EXPECT_TRUE(help.chineseRulesMemo->toPlainText().startsWith(QStringLiteral("1. 点击")));
    EXPECT_TRUE(help.englishRulesMemo->isReadOnly());
    EXPECT_TRUE(help.chineseRulesMemo->isReadOnly());
}

TEST(RulesWindow, FindsEveryControlByItsDesignName) {
    TFrm_Help help;
    const std::pair<const char*, QObject*> controls[] = {
        {"Memo1", help.chineseRulesMemo},
        {"Button1", help.closeButton},
        {"Memo2", help.englishRulesMemo},
    };
    for (const auto& [name, control] : controls)
        EXPECT_EQ(help.findChild<QObject*>(QString::fromLatin1(name)), control) << name;
}

TEST(RulesWindow, MemosUseTheWindowFontWhenShown) {
    TFrm_Help help;
    help.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
    for (const QPlainTextEdit* memo : {help.chineseRulesMemo, help.englishRulesMemo}) {
        // Arial, or the face the system shows for it.
        EXPECT_EQ(QFontInfo(memo->font()).family(), QFontInfo(QFont(QStringLiteral("Arial"))).family());
        EXPECT_EQ(memo->font().pixelSize(), 12);
        EXPECT_EQ(QFontInfo(memo->font()).pixelSize(), 12);
    }
}

TEST(RulesWindow, LaysTheEnglishMemoOverTheButton) {
    TFrm_Help help;
    help.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
    EXPECT_EQ(help.size(), QSize(454, 348));
    EXPECT_FALSE(help.chineseRulesMemo->isVisible());
    EXPECT_TRUE(help.englishRulesMemo->isVisible());
    EXPECT_EQ(help.englishRulesMemo->geometry(), QRect(0, 0, 454, 304));
    EXPECT_EQ(help.closeButton->geometry(), QRect(184, 308, 75, 25));
    EXPECT_FALSE(help.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(help.windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST(RulesWindow, CloseAndTheCloseBoxOnlyHide) {
    TFrm_Help help;
    help.show();
    const QString english = help.englishRulesMemo->toPlainText();
    const QString chinese = help.chineseRulesMemo->toPlainText();
    EXPECT_FALSE(english.isEmpty());
    QTest::mouseClick(help.closeButton, Qt::LeftButton);
    EXPECT_FALSE(help.isVisible());
    help.show();
    EXPECT_TRUE(help.close());
    EXPECT_FALSE(help.isVisible());
    help.show();
    EXPECT_TRUE(help.isVisible());
    EXPECT_EQ(help.englishRulesMemo->toPlainText(), english);
    EXPECT_EQ(help.chineseRulesMemo->toPlainText(), chinese);
}

}  // namespace
