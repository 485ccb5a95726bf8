/*
 * Builds the rules window on its own and checks its texts, fonts, layout, keyboard reading and
 * hiding. Each test makes a fresh, hidden TFrm_Help, and most then take its controls by object
 * name through RulesControls. The window fills its memos on its first showing, so tests that read
 * them call show() first. Those that depend on layout, fonts or focus also wait until the window
 * is exposed or active.
 */
#include "TableControls.h"
#include "U_help.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

using tallytest::Require;

// The rules window's controls, by the names of its design.
struct RulesControls {
    // The window owns the controls as its children, so help must outlive this struct.
    explicit RulesControls(const TFrm_Help& help)
        : chinese(Require<QPlainTextEdit>(help, "Memo1")),
          close(Require<QPushButton>(help, "Button1")),
          english(Require<QPlainTextEdit>(help, "Memo2")) {}
    QPlainTextEdit* chinese;
    QPushButton* close;
    QPlainTextEdit* english;
};

TEST(RulesWindow, ShowsTheNineEnglishLinesExactly) {
    TFrm_Help help;
    const RulesControls c(help);
    EXPECT_EQ(help.windowTitle(), "Rules of the game");
    EXPECT_EQ(c.close->text(), "Close");
    EXPECT_FALSE(help.isVisible());
    help.show();

    const QStringList lines = c.english->toPlainText().split(QChar('\n'));
    // A second copy of the window's English text: a change of wording there must be made here too,
    // down to the blanks at the line ends.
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
    // Stops the test on a wrong count, because the loop below indexes both lists up to 8.
    ASSERT_EQ(lines.size(), 9);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
    // The Chinese memo is filled in the same step although it stays hidden; the seven include the
    // empty line before rule 3.
    EXPECT_EQ(c.chinese->toPlainText().split(QChar('\n')).size(), 7);
    EXPECT_TRUE(c.chinese->toPlainText().startsWith(QStringLiteral("1. 点击")));
    EXPECT_TRUE(c.english->isReadOnly());
    EXPECT_TRUE(c.chinese->isReadOnly());
}

TEST(RulesWindow, EveryDesignNameIsBorneOnce) {
    TFrm_Help help;
    EXPECT_EQ(help.objectName(), "Frm_Help");
    // findChildren searches all descendants, so a second control of the same name fails at any
    // depth.
    for (const char* name : {"Memo1", "Button1", "Memo2"})
        EXPECT_EQ(help.findChildren<QObject*>(QString::fromLatin1(name)).size(), 1) << name;
}

TEST(RulesWindow, MemosUseTheWindowFontWhenShown) {
    TFrm_Help help;
    const RulesControls c(help);
    help.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
    for (const QPlainTextEdit* memo : {c.chinese, c.english}) {
        // Arial, or the face the system shows for it.
        EXPECT_EQ(QFontInfo(memo->font()).family(), QFontInfo(QFont(QStringLiteral("Arial"))).family());
        EXPECT_EQ(memo->font().pixelSize(), 12);
        // The check above reads the size asked for, this one the size of the font actually
        // matched.
        EXPECT_EQ(QFontInfo(memo->font()).pixelSize(), 12);
    }
}

TEST(RulesWindow, LaysTheEnglishMemoOverTheButton) {
    TFrm_Help help;
    const RulesControls c(help);
    help.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
    EXPECT_EQ(help.size(), QSize(454, 348));
    EXPECT_FALSE(c.chinese->isVisible());
    EXPECT_TRUE(c.english->isVisible());
    EXPECT_EQ(c.english->geometry(), QRect(0, 0, 454, 304));
    // The memo ends at 304 and the button starts at 308, which leaves a gap of 4 pixels.
    EXPECT_EQ(c.close->geometry(), QRect(184, 308, 75, 25));
    EXPECT_FALSE(help.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(help.windowFlags() & Qt::WindowMaximizeButtonHint);
}

// A player who cannot see the rules hears them whole as the window opens on
// its Close button, and line by line in the memo, whose caret the arrow keys
// move while its text stays as it is.
TEST(RulesWindow, IsReadWholeOnOpeningAndLineByLineWithTheArrows) {
    TFrm_Help help;
    const RulesControls c(help);
    help.show();
    help.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&help));
    // Close comes first in the tab order: it is created before the English memo, and the Chinese
    // one is hidden.
    ASSERT_EQ(QApplication::focusWidget(), c.close);
    const QString rules = c.english->toPlainText();
    const QStringList lines = rules.split(QChar('\n'));

    const QString description = QAccessible::queryAccessibleInterface(c.close)->text(QAccessible::Description);
    qsizetype from = 0;
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        const qsizetype at = description.indexOf(line.simplified(), from);
        EXPECT_GE(at, from) << "not read, or out of order: " << line.toStdString();
        // Moves past the line just found, so that the next must follow it. After a miss the
        // position stays, and one missing line does not upset the search for the others.
        from = at < 0 ? from : at + line.simplified().size();
    }

    QTest::keyClick(c.close, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), c.english);
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(c.english)->textInterface();
    ASSERT_NE(text, nullptr);
    const auto lineAtCaret = [text] {
        int start = -1;
        int end = -1;
        return text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end)
            .trimmed()
            .toStdString();
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lineAtCaret(), lines[i].trimmed().toStdString()) << "line " << i + 1;
        QTest::keyClick(c.english, Qt::Key_Down);
    }
    QTest::keyClick(c.english, Qt::Key_Up);
    EXPECT_EQ(lineAtCaret(), lines[3].trimmed().toStdString());
    EXPECT_EQ(c.english->toPlainText(), rules);
    EXPECT_TRUE(c.english->isReadOnly());
}

TEST(RulesWindow, CloseAndTheCloseBoxOnlyHide) {
    TFrm_Help help;
    const RulesControls c(help);
    help.show();
    const QString english = c.english->toPlainText();
    const QString chinese = c.chinese->toPlainText();
    EXPECT_FALSE(english.isEmpty());
    QTest::mouseClick(c.close, Qt::LeftButton);
    EXPECT_FALSE(help.isVisible());
    help.show();
    EXPECT_TRUE(help.close());
    EXPECT_FALSE(help.isVisible());
    help.show();
    EXPECT_TRUE(help.isVisible());
    // The memos are filled only once, so their texts have to survive each hiding.
    EXPECT_EQ(c.english->toPlainText(), english);
    EXPECT_EQ(c.chinese->toPlainText(), chinese);
}

}  // namespace
