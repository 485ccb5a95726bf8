/*
 * Drives the real card table window through keys, clicks, menu commands, timer ticks and
 * accessibility queries, and checks what it shows and which message boxes it opens. Most tests
 * share one fixture, which builds a fresh table, finds its controls and can shorten the timer's
 * period. Cards are fixed beforehand by a script of zero-based draws, and the test then does
 * whatever makes the table deal. Message boxes are usually answered by a handler and read back
 * from a log, while dialogs that must really open are watched by a probe. The handler, the script
 * and the log lie outside the fixture, so a test sets or clears them before the action it judges.
 */
#include "Dialogs.h"
#include "ExpressionBox.h"
#include "ModalProbe.h"
#include "Random.h"
#include "TableControls.h"
#include "U_Tallycard.h"
#include "U_help.h"
#include "UnitFormAbout.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

namespace {

using tk::testing::MessageBoxCall;
using tk::testing::MessageBoxLog;

// Follows Qt's circular focus chain until it is back at the start, and passes over widgets whose
// policy lacks the Tab bit. Only the policy counts, not whether a widget is enabled: before the
// first deal Calculate is disabled and is still found as the stop after the box.
QWidget* NextTabStop(QWidget* w) {
    for (QWidget* next = w->nextInFocusChain(); next != w; next = next->nextInFocusChain()) {
        if (next->focusPolicy() & Qt::TabFocus)
            return next;
    }
    // The walk came round to its start, so no other widget takes Tab.
    return nullptr;
}

// Fixture that gives each test its own table and controls. Tests that need focus or shortcuts call
// ShowActive first; the others work on a window that was never shown, since clicks, triggers and
// Fire reach the controls directly.
class CardTable : public ::testing::Test {
protected:
    // Deals the given ranks as card 1 to card 4, by the menu command.
    void Deal(std::vector<int> ranks) {
        // The script holds draws from 0 to 12, one below the rank: Deal({1, 2, 3, 4}) scripts 0,
        // 1, 2, 3.
        std::deque<int> script;
        for (int r : ranks) script.push_back(r - 1);
        tk::Random::Script(script);
        t.startCommand->trigger();
        // Nothing may be left over, or the next deal would start with stale draws. A fatal failure
        // in a helper leaves only the helper; the calling test goes on.
        ASSERT_EQ(tk::Random::ScriptedLeft(), 0u);
    }

    // Keyboard focus and shortcuts such as F2 work only in the active window, and activation may
    // arrive later through the event loop, so this waits for it.
    void ShowActive() {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Deals on a shown table with a short period, so that a few ticks pass
    // while a box is open.
    void DealWithAFastCounter() {
        ShowActive();
        Deal({2, 4, 6, 8});
        // At the design's period of 1000 three ticks take about three seconds; at 10 they take a
        // few hundredths of one.
        t.timer.SetInterval(10);
    }

    // Inside an open box: the count as it opened and once three more ticks came.
    std::pair<int, int> CountThreeTicks() {
        // Meant to be called from a message box handler. The wait handles events, which lets the
        // real timer tick while the box still counts as open. A timeout is not reported here but
        // shows in the result: a count that opens at 0 and runs gives {0, 3} or more, a stopped
        // one gives {0, 0}, and the caller's comparison fails.
        const int atOpen = t.Seconds();
        static_cast<void>(QTest::qWaitFor([&] { return t.Seconds() >= atOpen + 3; }, 10000));
        return {atOpen, t.Seconds()};
    }

    // Records every box and whether the seconds counter was running while it showed.
    void RecordBoxes(int answer = tk::mrOk) {
        // Both records start empty, so index 0 is the first box after this call. The handler takes
        // the answer by copy because it runs after this function has returned, and it reads the
        // timer at the moment the box asks for its answer. Clearing the log alone, as some tests
        // do later, leaves timerDuringBox growing.
        timerDuringBox.clear();
        tk::testing::AnswerMessageBoxes([this, answer](const MessageBoxCall&) {
            timerDuringBox.push_back(t.timer.Enabled());
            return answer;
        });
        tk::testing::ClearMessageBoxLog();
    }

    // Cards are counted from 1 to 4 here, as in Deal. The result is 0 for the back and -1 for a
    // picture that belongs to no rank.
    int ShownRank(int card) const { return tallytest::ShownRank(*t.cards[std::size_t(card) - 1]); }
    std::vector<int> ShownRanks() const { return tallytest::ShownRanks(t); }

    // One tick of the seconds counter; the count the label then shows.
    QString TickAndRead() {
        // Fire makes the tick by hand, so no real second has to pass and the count is exact.
        t.timer.Fire();
        return t.seconds->text();
    }

    void Type(QWidget* target, const QString& text) {
        // For Latin-1 text only: toLatin1 gives 0 for a character beyond it. Such characters go
        // through SendCharacter or Commit.
        for (QChar c : text) QTest::keyClick(target, c.toLatin1());
    }

    void SendCharacter(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
        // Built by hand so that key, modifiers and text can be chosen apart, such as Ctrl+V
        // carrying the control character 0x16, or a character with no key code of its own.
        // sendEvent delivers at once and does not take ownership, so events on the stack will do.
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(t.box, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(t.box, &release);
    }

    // Text that an input method, a dead key or a compose sequence commits.
    void Commit(const QString& text) {
        // Such text reaches the box without any key press, so a filter that looked only at key
        // events would miss it.
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(t.box, &event);
    }

    // Must stand before t: members are built in the order declared, and t searches this window for
    // its controls. The search also throws if the program holds more than one rules window, so a
    // second table cannot be alive beside this one when t is built.
    std::unique_ptr<TFrm_Point> window = std::make_unique<TFrm_Point>();
    // Holds plain pointers and references into the window. Once a test resets the window, none of
    // them may be used.
    tallytest::TableControls t{*window};
    // One entry for each box, in the order they opened: true if the seconds counter was running
    // then.
    std::vector<bool> timerDuringBox;
};

TEST_F(CardTable, WaitsForTheFirstDealWithTheDesignLaidOut) {
    EXPECT_EQ(window->windowTitle(), "24 points card Game(Stand-alone)");
    EXPECT_EQ(t.timeCaption->text(), "Use time(s):");
    EXPECT_EQ(t.expressionCaption->text(), "Enter mathematical expression:");
    EXPECT_EQ(t.calculate->text(), "Calculate");
    EXPECT_EQ(t.start->text(), "Start Game");
    EXPECT_EQ(t.seconds->text(), "0");
    // Compares the order as well as the members: rules, start, about.
    EXPECT_EQ(t.menu->actions(), (QList<QAction*>{t.rulesCommand, t.startCommand, t.aboutCommand}));
    EXPECT_EQ(t.rulesCommand->text(), "Rules of the game(F1)");
    EXPECT_EQ(t.startCommand->text(), "Start Game(F2)");
    EXPECT_EQ(t.aboutCommand->text(), "About(&A)");
    EXPECT_EQ(t.rulesCommand->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(t.startCommand->shortcut(), QKeySequence(Qt::Key_F2));
    // Each entry in the menu bar is a command itself and opens no submenu.
    for (QAction* action : t.menu->actions()) EXPECT_EQ(action->menu(), nullptr) << action->text().toStdString();

    EXPECT_EQ(ShownRanks(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_FALSE(t.calculate->isEnabled());
    EXPECT_FALSE(t.timer.Enabled());
    EXPECT_EQ(t.timer.Interval(), 1000u);

    // Measures the area inside the frame and below the menu bar, which does not depend on the
    // desktop's window decorations.
    EXPECT_EQ(window->centralWidget()->size(), QSize(647, 338));
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    struct Place {
        QWidget* part;
        QRect rect;
    };
    // The cards run from right to left: card 1 lies at x 493 and each next one 160 further left
    // (333, 173, 13), which is a width of 140 and a gap of 20.
    const Place places[] = {
        {t.cards[0], {493, 6, 140, 190}}, {t.cards[1], {333, 6, 140, 190}}, {t.cards[2], {173, 6, 140, 190}},
        {t.cards[3], {13, 6, 140, 190}},  {t.box, {165, 247, 308, 23}},     {t.calculate, {286, 280, 99, 25}},
        {t.start, {540, 312, 106, 25}},
    };
    for (const Place& p : places) EXPECT_EQ(p.part->geometry(), p.rect) << p.part->objectName().toStdString();
    // QRect::right() is the last column inside the rectangle, so one is added to get the edge. The
    // caption ends at 113 and the count begins at 114.
    EXPECT_EQ(t.timeCaption->geometry().right() + 1, 113);
    EXPECT_EQ(t.timeCaption->geometry().top(), 312);
    EXPECT_EQ(t.expressionCaption->geometry().topLeft(), QPoint(166, 224));
    EXPECT_EQ(t.seconds->geometry().topLeft(), QPoint(114, 315));
    EXPECT_EQ(NextTabStop(t.box), t.calculate);
    EXPECT_EQ(NextTabStop(t.calculate), t.start);
}

// Each design name leads to exactly one control: desktop tests and screen
// readers find the controls by those names.
TEST_F(CardTable, EveryDesignNameIsBorneOnceAndTheRulesWindowWaitsHidden) {
    EXPECT_EQ(window->objectName(), "Frm_Point");
    // The search goes through all descendants. A size of 0 means the name is lost, and 2 means
    // that a lookup by name could find the wrong control.
    for (const char* name : {"Image1", "Image2", "Image3", "Image4", "E_Point", "Btn_Calc", "Menu_Point", "N_Start",
                             "N_GameRu", "N_About", "Label1", "Label2", "Lab_Time", "But_ReSet"})
        EXPECT_EQ(window->findChildren<QObject*>(QString::fromLatin1(name)).size(), 1) << name;

    // The table makes its rules window hidden, and closing the rules alone
    // does not end the program.
    EXPECT_FALSE(t.rules->isVisible());
    EXPECT_FALSE(t.rules->testAttribute(Qt::WA_QuitOnClose));
    EXPECT_TRUE(window->testAttribute(Qt::WA_QuitOnClose));
    // It goes with the table.
    const QPointer<TFrm_Help> rules(t.rules);
    // From here on t.rules dangles. Only the QPointer may be asked, as it turns null when its
    // object is destroyed.
    window.reset();
    EXPECT_TRUE(rules.isNull());
}

TEST_F(CardTable, CounterFontFallsBackToASansSerif) {
    const QFont font = t.seconds->font();
    // QFont holds what was asked for, QFontInfo what the system found for it. The checks on size,
    // weight and family are made on the latter, because that is what the player sees.
    const QFontInfo shown(font);
    EXPECT_EQ(shown.pixelSize(), 13);
    EXPECT_TRUE(shown.bold());
    EXPECT_FALSE(shown.fixedPitch());
    EXPECT_TRUE(font.families().contains(shown.family()) || shown.styleHint() == QFont::SansSerif)
        << shown.family().toStdString();
    // The face the design's list of faces shows on this system.
    QFont design;
    // The expected family is worked out on the machine that runs the test, by resolving the same
    // list of faces, so no installed font has to be assumed.
    design.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                        QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    design.setStyleHint(QFont::SansSerif);
    design.setPixelSize(13);
    design.setBold(true);
    EXPECT_EQ(shown.family(), QFontInfo(design).family());
}

TEST_F(CardTable, DealShowsCardOneRightmostAndStartsTheCounter) {
    // Text put in before the deal shows that the menu command leaves the box alone. The caption of
    // the start button must not change either; only a press of that button turns it into Resume.
    t.box->setText("12");
    Deal({1, 2, 3, 4});
    // Card 1 rightmost (the ace of hearts), card 4 leftmost (the four of diamonds).
    EXPECT_EQ(ShownRanks(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(t.calculate->isEnabled());
    EXPECT_TRUE(t.timer.Enabled());
    EXPECT_EQ(t.box->text(), "12");
    EXPECT_EQ(t.start->text(), "Start Game");

    // Unscripted deals stay within the thirteen ranks.
    for (int i = 0; i < 200; ++i) {
        // Deal has used up its script, so these deals take their own random draws. The bounds
        // catch a card still face down (0) as well as a picture of no rank (-1).
        t.startCommand->trigger();
        for (int card = 1; card <= 4; ++card) {
            ASSERT_GE(ShownRank(card), 1);
            ASSERT_LE(ShownRank(card), 13);
        }
    }
}

TEST_F(CardTable, LabelKeepsTheOldCountUntilTheFirstTickAfterADeal) {
    Deal({5, 5, 5, 5});
    for (int i = 0; i < 3; ++i) t.timer.Fire();
    EXPECT_EQ(t.seconds->text(), "3");
    Deal({6, 6, 6, 6});
    EXPECT_EQ(t.seconds->text(), "3");
    // 1 and not 4: the deal had already set the count back, though the label went on showing 3.
    EXPECT_EQ(TickAndRead(), "1");
}

TEST_F(CardTable, F2KeepsTheTextAndStartGameEmptiesIt) {
    ShowActive();
    t.box->setFocus();
    t.box->setText("1+2");
    // Draws are one below the ranks, so 6, 7, 8, 9 must show as 7, 8, 9, 10. In the next script
    // the draw 0 becomes an ace.
    tk::Random::Script({6, 7, 8, 9});
    QTest::keyClick(t.box, Qt::Key_F2);
    EXPECT_EQ(ShownRanks(), (std::vector<int>{7, 8, 9, 10}));
    EXPECT_EQ(t.box->text(), "1+2");
    EXPECT_EQ(t.startCommand->text(), "Start Game(F2)");

    tk::Random::Script({10, 11, 12, 0});
    QTest::mouseClick(t.start, Qt::LeftButton);
    EXPECT_EQ(ShownRanks(), (std::vector<int>{11, 12, 13, 1}));
    EXPECT_EQ(t.box->text(), "");
    EXPECT_EQ(t.start->text(), "Resume");
    // The button renames the menu command along with itself, and the hint "(F2)" goes from the
    // text. The shortcut must survive that, which the last deal proves by pressing F2 once more.
    EXPECT_EQ(t.startCommand->text(), "Resume");
    EXPECT_EQ(t.startCommand->shortcut(), QKeySequence(Qt::Key_F2));

    tk::Random::Script({1, 1, 1, 1});
    QTest::keyClick(t.box, Qt::Key_F2);
    EXPECT_EQ(ShownRanks(), (std::vector<int>{2, 2, 2, 2}));
}

// One row of the verdict table: the cards from card 1 to card 4, the text in the box, and the
// single message box that Calculate must open. The success flag says whether a new deal must
// follow.
struct VerdictCase {
    std::vector<int> cards;
    QString text;
    QString message;
    QString caption;
    tk::MsgIcon icon;
    bool success;
};

// googletest finds this by its name and argument type and prints the expression in place of the
// raw bytes of the struct. It has to stay in the namespace of VerdictCase.
void PrintTo(const VerdictCase& c, std::ostream* os) {
    *os << c.text.toStdString();
}

class Verdict : public CardTable, public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(Verdict, StopsTheCounterWhileTheBoxShowsAndGoesOnAfter) {
    const VerdictCase& c = GetParam();
    Deal(c.cards);
    t.timer.Fire();
    t.timer.Fire();
    // setText does not pass the key filter, so a row can hold text that typing would refuse after
    // a deal, such as the one with a trailing blank.
    t.box->setText(c.text);
    RecordBoxes();
    // Laid out for every row, but only a success may use it. If a failed answer dealt, the cards
    // would show four nines and no longer match c.cards.
    tk::Random::Script({8, 8, 8, 8});
    QTest::mouseClick(t.calculate, Qt::LeftButton);

    ASSERT_EQ(MessageBoxLog().size(), 1u);
    const MessageBoxCall& box = MessageBoxLog()[0];
    EXPECT_EQ(box.text, c.message);
    EXPECT_EQ(box.caption, c.caption);
    EXPECT_EQ(box.icon, c.icon);
    EXPECT_EQ(box.buttons, tk::MsgButtons::Ok);
    // Comparing the whole vector checks two things: exactly one box was recorded, and the counter
    // stood still while it showed.
    EXPECT_EQ(timerDuringBox, std::vector<bool>{false});
    EXPECT_TRUE(t.timer.Enabled());
    if (c.success) {
        // A new deal: the count starts again from nothing.
        EXPECT_EQ(ShownRanks(), (std::vector<int>{9, 9, 9, 9}));
        EXPECT_EQ(t.box->text(), "");
        EXPECT_EQ(TickAndRead(), "1");
    } else {
        EXPECT_EQ(t.box->text(), c.text);
        EXPECT_EQ(ShownRanks(), c.cards);
        // Two ticks before the box and one after it make 3: the counter was stopped and started
        // again without losing its count.
        EXPECT_EQ(TickAndRead(), "3");
    }
}

const QString Wrong = "Your input is wrong";
const QString NotCards = "Please enter the number of poker!";
// The number stands directly between the words and the exclamation mark, with no blank:
// Result("10") ends in "results10!".
QString Result(const char* digits) {
    return QStringLiteral("The expression you entered the calculation results") + digits + QStringLiteral("!");
}

// Some rows look like 24 but must fail. Division drops the fraction, so (3+3/7)*7 is (3+0)*7 = 21.
// 4*3*2 makes 24 but leaves out the ace, and (1-5)*(1-7) gets there through negative values. Of
// the rows past 32 bits, 8*536870915 is 2^32 + 24, and the second also exceeds 24 by 2^32; the
// third would wrap to 262150, so its refusal does not hang on the wrapped value being 24.
INSTANTIATE_TEST_SUITE_P(
    Calculate, Verdict,
    ::testing::Values(VerdictCase{{1, 2, 3, 4}, "(1+2+3)*4", "Success!", "Correct", tk::MsgIcon::Information, true},
                      VerdictCase{{4, 3, 2, 1}, "(1+2+3)*4", "Success!", "Correct", tk::MsgIcon::Information, true},
                      VerdictCase{{11, 12, 13, 8}, "(1+1+1)*8", "Success!", "Correct", tk::MsgIcon::Information, true},
                      VerdictCase{{1, 2, 3, 4}, "4*3*2", Wrong, "Error", tk::MsgIcon::Warning, false},
                      VerdictCase{{1, 2, 3, 4}, "1+2+3+5", NotCards, "Error", tk::MsgIcon::Error, false},
                      VerdictCase{{1, 2, 3, 4}, "1+2+3+4", Result("10"), "Error", tk::MsgIcon::Error, false},
                      VerdictCase{{3, 3, 7, 7}, "(3+3/7)*7", Result("21"), "Error", tk::MsgIcon::Error, false},
                      VerdictCase{{1, 5, 1, 7}, "(1-5)*(1-7)", Wrong, "Error", tk::MsgIcon::Warning, false},
                      VerdictCase{{1, 2, 3, 4}, "1+2+3+4/0", Wrong, "Error", tk::MsgIcon::Warning, false},
                      // The card check comes before the evaluation.
                      VerdictCase{{1, 2, 3, 4}, "1+2+3+9/0", NotCards, "Error", tk::MsgIcon::Error, false},
                      VerdictCase{{1, 1, 1, 1}, "1+1+1+1 ", Wrong, "Error", tk::MsgIcon::Warning, false},
                      // Products past 32 bits would wrap around to exactly 24.
                      VerdictCase{{8, 1, 1, 1}, "8*1*1*1*536870915", Wrong, "Error", tk::MsgIcon::Warning, false},
                      VerdictCase{{5, 8, 4, 13}, "5+8+4+1*65536*65536+7", Wrong, "Error", tk::MsgIcon::Warning, false},
                      VerdictCase{{1, 2, 3, 4}, "1+2+3+4*65536*65537", Wrong, "Error", tk::MsgIcon::Warning, false}));

TEST_F(CardTable, EmptyBoxAsksForAnExpressionWhileTheCounterRuns) {
    Deal({1, 2, 3, 4});
    t.timer.Fire();
    RecordBoxes();
    QTest::mouseClick(t.calculate, Qt::LeftButton);
    ASSERT_EQ(MessageBoxLog().size(), 1u);
    EXPECT_EQ(MessageBoxLog()[0].text, "Please enter a mathematical expression!");
    EXPECT_EQ(MessageBoxLog()[0].caption, "Information");
    EXPECT_EQ(MessageBoxLog()[0].icon, tk::MsgIcon::Information);
    // Unlike the verdicts, this question does not stop the counter, so one tick before it and one
    // after it make 2.
    EXPECT_EQ(timerDuringBox, std::vector<bool>{true});
    EXPECT_EQ(TickAndRead(), "2");
}

TEST_F(CardTable, KeyFilterTakesAnythingBeforeTheFirstDealAndOnlyTheAlphabetAfter) {
    RecordBoxes();
    Type(t.box, "^ a");
    SendCharacter(Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    EXPECT_EQ(t.box->text(), "^ a");
    EXPECT_TRUE(MessageBoxLog().empty());

    Deal({1, 2, 3, 4});
    // The menu deal keeps the text, so what was typed before it has to go before the filter's
    // effect can be read from the box.
    t.box->clear();
    Type(t.box, "^ a.");
    SendCharacter(Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    SendCharacter(Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x00F7)));  // a division sign
    // Alt with a letter no menu command takes is a menu key: it types nothing and asks nothing.
    SendCharacter(Qt::Key_B, Qt::AltModifier, QStringLiteral("b"));
    EXPECT_EQ(t.box->text(), "");
    // One box each for "^", the blank, "a", ".", the control character of Ctrl+V and the division
    // sign. Alt+B adds none.
    ASSERT_EQ(MessageBoxLog().size(), 6u);
    for (const MessageBoxCall& box : MessageBoxLog()) {
        EXPECT_EQ(box.text, QStringLiteral("请输入合法字符!"));
        EXPECT_EQ(box.caption, QStringLiteral("系统提示"));
        EXPECT_EQ(box.icon, tk::MsgIcon::Warning);
        EXPECT_EQ(box.buttons, tk::MsgButtons::Ok);
    }

    tk::testing::ClearMessageBoxLog();
    // Holds each digit, each operator and both parentheses once. Backspace then takes the 0, Left
    // steps in front of the 9 and Delete takes that, which leaves 678 at the end.
    Type(t.box, "(12+3)*4-5/67890");
    QTest::keyClick(t.box, Qt::Key_Backspace);
    // Keys that type no character never reach the filter.
    QTest::keyClick(t.box, Qt::Key_Left);
    QTest::keyClick(t.box, Qt::Key_Delete);
    QTest::keyClick(t.box, Qt::Key_Home);
    EXPECT_EQ(t.box->text(), "(12+3)*4-5/678");
    EXPECT_TRUE(MessageBoxLog().empty());
}

TEST_F(CardTable, EnterCalculatesOnlyWithTextAfterADeal) {
    RecordBoxes();
    t.box->setText("1+2+3+4");
    QTest::keyClick(t.box, Qt::Key_Return);
    EXPECT_TRUE(MessageBoxLog().empty());

    Deal({1, 2, 3, 4});
    t.box->clear();
    QTest::keyClick(t.box, Qt::Key_Return);
    // Enter on an empty box stays silent, whereas a click on Calculate asks for an expression.
    EXPECT_TRUE(MessageBoxLog().empty());

    t.box->setText("1+2+3+4");
    QTest::keyClick(t.box, Qt::Key_Return);
    ASSERT_EQ(MessageBoxLog().size(), 1u);
    EXPECT_EQ(MessageBoxLog()[0].text, Result("10"));

    tk::testing::ClearMessageBoxLog();
    t.box->setText("4*3*2*1");
    // 4*3*2*1 is 24, so this answer deals anew and needs draws to do it.
    tk::Random::Script({0, 0, 0, 0});
    QTest::keyClick(t.box, Qt::Key_Enter);  // the keypad's Enter
    ASSERT_EQ(MessageBoxLog().size(), 1u);
    EXPECT_EQ(MessageBoxLog()[0].text, "Success!");
    EXPECT_EQ(t.box->text(), "");
}

// Whichever control dealt the cards, the next key typed goes into the box.
TEST_F(CardTable, EveryDealPutsTheCaretInTheBox) {
    ShowActive();
    struct Case {
        const char* what;
        // A control other than the box, so that the caret can only get there by the deal.
        QWidget* focus;  // where the focus is before the deal
        std::function<void()> deal;
    };
    const Case cases[] = {
        {"Space on Start Game", t.start, [&] { QTest::keyClick(t.start, Qt::Key_Space); }},
        {"F2 on Calculate", t.calculate, [&] { QTest::keyClick(t.calculate, Qt::Key_F2); }},
        {"a success by Space on Calculate", t.calculate,
         [&] {
             t.box->setText("4*3*2*1");
             QTest::keyClick(t.calculate, Qt::Key_Space);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Gives each case the same start: ranks 1 to 4, so that the fives seen later must come
        // from the case's own deal, and an enabled Calculate, since a disabled button cannot hold
        // the focus.
        Deal({1, 2, 3, 4});
        t.box->clear();
        c.focus->setFocus();
        ASSERT_TRUE(c.focus->hasFocus());
        RecordBoxes();
        // Set after Deal, which lays out and uses up a script of its own.
        tk::Random::Script({4, 4, 4, 4});
        c.deal();
        ASSERT_EQ(ShownRanks(), (std::vector<int>{5, 5, 5, 5}));
        EXPECT_TRUE(t.box->hasFocus());
        // The key goes to whichever widget has the focus, not to the box by name, so the 7 shows
        // where a player's next key would land.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_7, Qt::NoModifier);
        EXPECT_EQ(t.box->text(), "7");
    }
}

// The names and descriptions a screen reader finds in a window, its own and
// those of everything in it.
QStringList AccessibleTexts(QAccessibleInterface* node) {
    QStringList texts{node->text(QAccessible::Name), node->text(QAccessible::Description)};
    // Goes down depth first, so labels and buttons nested at any level of the window are heard as
    // well.
    for (int i = 0; i < node->childCount(); ++i) texts << AccessibleTexts(node->child(i));
    return texts;
}

// The refused-key warning shows its Chinese as it stands; the screen reader,
// whose English voice cannot say it, finds words it can say instead.
TEST_F(CardTable, TheRefusedKeyWarningShowsItsChineseAndIsNamedInEnglish) {
    ShowActive();
    Deal({1, 2, 3, 4});
    // Takes away the answering handler, so that a real QMessageBox opens for the probe to inspect.
    tk::testing::AnswerMessageBoxes(nullptr);
    QString title, shown, name;
    QStringList texts;
    const bool seen = tk::testing::ProbeModalDialog<QMessageBox>([&] { QTest::keyClick(t.box, Qt::Key_A); },
                                                                 [&](QMessageBox& box) {
                                                                     // Everything is copied out while the box is alive,
                                                                     // and the checks come after the probe has closed it.
                                                                     title = box.windowTitle();
                                                                     shown = box.text();
                                                                     QAccessibleInterface* reader =
                                                                         QAccessible::queryAccessibleInterface(&box);
                                                                     name = reader->text(QAccessible::Name);
                                                                     texts = AccessibleTexts(reader);
                                                                     return true;
                                                                 },
                                                                 [](QMessageBox& box) { box.accept(); });
    ASSERT_TRUE(seen);
    EXPECT_EQ(title, QStringLiteral("系统提示"));
    EXPECT_EQ(shown, QStringLiteral("请输入合法字符!"));
    EXPECT_FALSE(name.trimmed().isEmpty());
    for (const QString& text : texts) {
        // Looks for Han characters in every name and description below the box, so a child label
        // that still exposes the Chinese text fails too.
        const bool chinese =
            std::any_of(text.begin(), text.end(), [](QChar ch) { return ch.script() == QChar::Script_Han; });
        EXPECT_FALSE(chinese) << "said to the reader: " << text.toStdString();
    }
    EXPECT_EQ(t.box->text(), "");
}

TEST_F(CardTable, CancelInTheQuitQuestionKeepsTheGame) {
    ShowActive();
    Deal({2, 4, 6, 8});
    t.timer.Fire();
    RecordBoxes(tk::mrCancel);
    // close() returns false when the window refuses the close event, which is how Cancel shows to
    // the caller.
    EXPECT_FALSE(window->close());
    ASSERT_EQ(MessageBoxLog().size(), 1u);
    EXPECT_EQ(MessageBoxLog()[0].text, "Do you want to quit the game?");
    EXPECT_EQ(MessageBoxLog()[0].caption, "Question");
    EXPECT_EQ(MessageBoxLog()[0].icon, tk::MsgIcon::Question);
    EXPECT_EQ(MessageBoxLog()[0].buttons, tk::MsgButtons::OkCancel);
    EXPECT_EQ(timerDuringBox, std::vector<bool>{true});
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(ShownRanks(), (std::vector<int>{2, 4, 6, 8}));
    EXPECT_TRUE(t.timer.Enabled());
    EXPECT_EQ(TickAndRead(), "2");

    // Installs the other answer and empties both records, after which the same question lets the
    // window close.
    RecordBoxes(tk::mrOk);
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
}

// The seconds go on while the quit question waits for an answer: ticks arrive
// while the question is open, and Cancel leaves the count where they took it.
TEST_F(CardTable, SecondsGoOnWhileTheQuitQuestionIsOpen) {
    DealWithAFastCounter();
    // Starts at -1, which no count can be: if the question never came, the check that atQuestion
    // is at least 0 fails.
    std::pair<int, int> counts{-1, -1};
    tk::testing::AnswerMessageBoxes([&](const MessageBoxCall&) {
        counts = CountThreeTicks();
        return tk::mrCancel;
    });
    EXPECT_FALSE(window->close());
    const auto [atQuestion, atAnswer] = counts;
    EXPECT_GE(atQuestion, 0);
    EXPECT_GE(atAnswer, atQuestion + 3);
    // At least, not equal: another tick may arrive between the answer and this reading.
    EXPECT_GE(t.Seconds(), atAnswer);
    EXPECT_TRUE(t.timer.Enabled());
}

// The About dialog is modal and runs its own event loop; the seconds counter
// ticks on under it.
TEST_F(CardTable, SecondsGoOnWhileTheAboutDialogIsOpen) {
    DealWithAFastCounter();
    int atOpen = -1;
    int atClose = -1;
    const bool seen = tk::testing::ProbeModalDialog<TFormAbout>(
        [&] { t.aboutCommand->trigger(); },
        [&](TFormAbout&) {
            // The probe calls this repeatedly until it returns true. The first call fixes the
            // starting count, later calls only move atClose on, and the dialog is closed once
            // three ticks have passed.
            if (atOpen < 0)
                atOpen = t.Seconds();
            atClose = t.Seconds();
            return atClose >= atOpen + 3;
        },
        [](TFormAbout& about) { tallytest::Require<QPushButton>(about, "Button1")->click(); });
    ASSERT_TRUE(seen) << "the About dialog did not come up";
    EXPECT_GE(atClose, atOpen + 3);
    EXPECT_TRUE(t.timer.Enabled());
}

// A pasted text is judged whole, or refused whole when it is longer than the
// box takes; it is never cut.
TEST_F(CardTable, PastedTextIsJudgedWholeOrRefusedWhole) {
    ShowActive();
    Deal({6, 6, 6, 6});
    // Cut after 32767 characters this text would be worth 24; whole it is worth 4.
    std::string worthFour = "6+6+6+6+2-";
    // The start is 10 characters long, so 32756 zeros and "22" bring the whole to 32768. Whole it
    // is 24+2-22 = 4; without its last character it would end in "2" and give 24+2-2 = 24, a false
    // success.
    worthFour += std::string(32768 - worthFour.size() - 2, '0') + "22";
    QApplication::clipboard()->setText(QString::fromLatin1(worthFour));
    t.box->paste();
    EXPECT_EQ(t.box->text().size(), 32768);
    RecordBoxes();
    QTest::mouseClick(t.calculate, Qt::LeftButton);
    ASSERT_EQ(MessageBoxLog().size(), 1u);
    EXPECT_EQ(MessageBoxLog()[0].text, Result("4"));

    // The longest text the box takes is held whole; one character more is refused.
    t.box->clear();
    const QString longest(tally::LongestExpression, QChar('1'));
    QApplication::clipboard()->setText(longest);
    t.box->paste();
    EXPECT_EQ(t.box->text(), longest);
    QTest::keyClick(t.box, '2');
    // Handles pending events, so that a refusal which is queued rather than shown at once has come
    // up before the box is read.
    QApplication::processEvents();
    EXPECT_EQ(t.box->text(), longest);

    t.box->clear();
    // Three characters too many. The box must stay empty, not hold the part that would have
    // fitted.
    QApplication::clipboard()->setText(longest + QStringLiteral("1+2"));
    t.box->paste();
    QApplication::processEvents();
    EXPECT_EQ(t.box->text(), "");

    const QString tooLong = QStringLiteral("The expression is too long: the box takes at most %1 characters.")
                                .arg(tally::LongestExpression);
    // The log was not cleared in between: entry 0 is the verdict on the long sum, 1 the refused
    // key and 2 the refused paste.
    ASSERT_EQ(MessageBoxLog().size(), 3u);
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(MessageBoxLog()[i].text, tooLong);
        EXPECT_EQ(MessageBoxLog()[i].caption, "Error");
        EXPECT_EQ(MessageBoxLog()[i].icon, tk::MsgIcon::Warning);
    }
}

TEST_F(CardTable, F1ShowsTheRulesBesideTheTableAndBringsThemToTheFront) {
    ShowActive();
    QTest::keyClick(t.box, Qt::Key_F1);
    EXPECT_TRUE(t.rules->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowActive(t.rules));

    // Brings the table in front while the rules stay open, so the command has to raise a window
    // that is already visible, not merely show it.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    t.rulesCommand->trigger();
    EXPECT_TRUE(QTest::qWaitForWindowActive(t.rules));

    QTest::mouseClick(tallytest::Require<QPushButton>(*t.rules, "Button1"), Qt::LeftButton);
    EXPECT_FALSE(t.rules->isVisible());
    t.rulesCommand->trigger();
    EXPECT_TRUE(t.rules->isVisible());
    // The table stays usable while the rules are open.
    Deal({1, 1, 1, 1});
    EXPECT_TRUE(t.calculate->isEnabled());
}

TEST_F(CardTable, AltAOpensTheAboutDialogOfThisProgram) {
    ShowActive();
    QString title;
    // The letter comes from the "&A" in the command's caption. The empty box at the end shows that
    // the key was taken by the menu and not also typed.
    const bool seen = tk::testing::ProbeModalDialog<TFormAbout>(
        [&] { QTest::keyClick(t.box, Qt::Key_A, Qt::AltModifier); },
        [&](TFormAbout& about) {
            title = tallytest::Require<QLabel>(about, "Label1")->text();
            return true;
        },
        [](TFormAbout& about) { tallytest::Require<QPushButton>(about, "Button1")->click(); });
    ASSERT_TRUE(seen);
    EXPECT_EQ(title, "24 points card Game(Stand-alone)");
    EXPECT_EQ(t.box->text(), "");
}

// Committed text is typed text: it passes the key filter character by
// character, a character outside the BMP counting once.
TEST_F(CardTable, KeyFilterJudgesCommittedTextAndWholeCharacters) {
    RecordBoxes();
    Commit(QStringLiteral("é^"));
    EXPECT_EQ(t.box->text(), QStringLiteral("é^"));
    EXPECT_TRUE(MessageBoxLog().empty());

    Deal({1, 2, 3, 4});
    t.box->setText("1+");
    // Lies outside the BMP and so takes two UTF-16 units in a QString. A filter that went unit by
    // unit would open two boxes where one is expected.
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    struct Case {
        const char* what;
        std::function<void()> type;
        int boxes;
    };
    const Case refused[] = {
        {"a dead circumflex and a blank", [&] { Commit(QStringLiteral("^")); }, 1},
        {"a dead acute and e", [&] { Commit(QStringLiteral("é")); }, 1},
        {"a digit committed beside a letter", [&] { Commit(QStringLiteral("2x")); }, 1},
        {"an emoji committed", [&] { Commit(emoji); }, 1},
        {"an emoji typed", [&] { SendCharacter(Qt::Key_unknown, Qt::NoModifier, emoji); }, 1},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        tk::testing::ClearMessageBoxLog();
        c.type();
        // A commit is refused as a whole: "2x" leaves "1+" and not "1+2", although the digit alone
        // would be taken.
        EXPECT_EQ(t.box->text(), "1+");
        ASSERT_EQ(MessageBoxLog().size(), std::size_t(c.boxes));
        EXPECT_EQ(MessageBoxLog()[0].text, QStringLiteral("请输入合法字符!"));
    }

    tk::testing::ClearMessageBoxLog();
    Commit(QStringLiteral("2*"));
    EXPECT_EQ(t.box->text(), "1+2*");
    EXPECT_TRUE(MessageBoxLog().empty());
}

// Qt creates the interface on first use and keeps it, so callers must not delete it.
QAccessibleInterface* Accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// A screen reader hears each card by rank and suit and then where it lies,
// names the box and the counter by their captions and reads the count.
TEST(TallycardAccessibility, CardsCaptionsAndCounterAsAScreenReaderSeesThem) {
    TFrm_Point window;
    const tallytest::TableControls t(window);
    for (TCardImage* card : t.cards) {
        EXPECT_EQ(Accessible(card)->role(), QAccessible::Graphic);
        EXPECT_EQ(Accessible(card)->text(QAccessible::Name), QStringLiteral("Face-down card"));
    }
    EXPECT_EQ(Accessible(t.cards[3])->text(QAccessible::Description), QStringLiteral("Card 1 from the left"));
    tk::Random::Script({0, 12, 9, 4});  // ranks 1, 13, 10 and 5
    t.startCommand->trigger();
    const std::pair<TCardImage*, const char*> dealt[] = {
        {t.cards[0], "Ace of hearts"},
        {t.cards[1], "King of diamonds"},
        {t.cards[2], "Ten of clubs"},
        {t.cards[3], "Five of hearts"},
    };
    for (const auto& [card, name] : dealt) EXPECT_EQ(Accessible(card)->text(QAccessible::Name), name);
    // Positions are spoken from the left, against the numbering of the cards: cards[0] is card 1,
    // rightmost, and so fourth from the left. Ace and king both count as 1, while the ten keeps
    // its value.
    EXPECT_EQ(Accessible(t.cards[0])->text(QAccessible::Description), "Card 4 from the left, counts as 1");
    EXPECT_EQ(Accessible(t.cards[1])->text(QAccessible::Description), "Card 3 from the left, counts as 1");
    EXPECT_EQ(Accessible(t.cards[2])->text(QAccessible::Description), "Card 2 from the left, counts as 10");
    EXPECT_EQ(Accessible(t.cards[3])->text(QAccessible::Description), "Card 1 from the left, counts as 5");

    // Each caption labels what it stands by, and is labelled so in turn.
    const std::pair<QLabel*, QWidget*> captions[] = {{t.expressionCaption, t.box}, {t.timeCaption, t.seconds}};
    for (const auto& [caption, target] : captions) {
        const auto labels = Accessible(target)->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1);
        EXPECT_EQ(labels[0].first->object(), caption);
        const auto labelled = Accessible(caption)->relations(QAccessible::Labelled);
        ASSERT_EQ(labelled.size(), 1);
        EXPECT_EQ(labelled[0].first->object(), target);
    }
    EXPECT_EQ(Accessible(t.box)->text(QAccessible::Name), "Enter mathematical expression:");
    t.timer.Fire();
    // The counter's name is the number itself, so a reader says the count; the caption reaches it
    // through the label relation checked above.
    EXPECT_EQ(Accessible(t.seconds)->text(QAccessible::Name), "1");
    EXPECT_FALSE(Accessible(t.seconds)->text(QAccessible::Description).isEmpty());
    EXPECT_FALSE(Accessible(t.box)->text(QAccessible::Description).isEmpty());
}

// What a screen reader reads of the expression box: the whole text, down to
// its last character, in one run of attributes; the word at the very end of
// the text, which Qt's own reading never returns from; and the seconds count
// with the box's description, so the player can ask for it there.
TEST(TallycardAccessibility, TheBoxIsReadWholeAndTellsTheCount) {
    TFrm_Point window;
    const tallytest::TableControls t(window);
    tk::Random::Script({5, 3, 8, 4});  // ranks 6, 4, 9 and 5
    t.startCommand->trigger();
    QTest::keyClicks(t.box, QStringLiteral("6*4+9-5"));
    ASSERT_EQ(t.box->text(), "6*4+9-5");
    QAccessibleTextInterface* text = Accessible(t.box)->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(Accessible(t.box)->text(QAccessible::Value), "6*4+9-5");
    EXPECT_EQ(text->characterCount(), 7);
    EXPECT_EQ(text->cursorPosition(), 7);
    // The first and the last of the seven characters must both report the same run, from 0 to 7.
    // The -1 values make a call that fills in nothing fail.
    for (int offset : {0, 6}) {
        int start = -1;
        int end = -1;
        text->attributes(offset, &start, &end);
        EXPECT_EQ(std::make_pair(start, end), std::make_pair(0, 7)) << offset;
    }
    struct AtTheEnd {
        QAccessible::TextBoundaryType boundary;
        const char* expected;
    };
    // Offset 7 is one past the last character, where the caret rests after typing. The word there
    // is the 5 behind the minus sign, while sentence and line both take in the whole text.
    for (const AtTheEnd& c :
         {AtTheEnd{QAccessible::WordBoundary, "5"}, AtTheEnd{QAccessible::SentenceBoundary, "6*4+9-5"},
          AtTheEnd{QAccessible::LineBoundary, "6*4+9-5"}}) {
        int start = -1;
        int end = -1;
        EXPECT_EQ(text->textAtOffset(7, c.boundary, &start, &end), c.expected) << c.boundary;
        EXPECT_EQ(end, 7) << c.boundary;
    }
    EXPECT_EQ(text->text(0, 7), "6*4+9-5");

    t.timer.Fire();
    t.timer.Fire();
    // Only the end is compared, because the count follows the rest of the box's description.
    EXPECT_TRUE(Accessible(t.box)->text(QAccessible::Description).endsWith("Use time(s): 2."))
        << Accessible(t.box)->text(QAccessible::Description).toStdString();
    EXPECT_TRUE(Accessible(t.box)->state().editable);
    EXPECT_EQ(Accessible(t.box)->role(), QAccessible::EditableText);
}

// A screen reader's press answers at once; the command and the box it opens
// follow when the window next handles its events.
TEST(TallycardAccessibility, PressingCalculateByItsActionRunsItAfterTheReaderHasItsAnswer) {
    TFrm_Point window;
    const tallytest::TableControls t(window);
    tk::Random::Script({0, 1, 2, 3});
    t.startCommand->trigger();
    t.box->setText("1+2+3+4");
    // Default answers keep the box from waiting for a person, and the cleared log makes the next
    // entry the one this press caused.
    tk::testing::AnswerMessageBoxesWithDefault();
    tk::testing::ClearMessageBoxLog();

    QAccessibleInterface* calculate = Accessible(t.calculate);
    EXPECT_EQ(calculate->role(), QAccessible::Button);
    EXPECT_EQ(calculate->text(QAccessible::Name), "Calculate");
    EXPECT_EQ(Accessible(t.start)->text(QAccessible::Name), "Start Game");
    ASSERT_NE(calculate->actionInterface(), nullptr);
    ASSERT_TRUE(calculate->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    calculate->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Still empty, so the command did not run inside doAction. If it did, the modal box would hold
    // up the reader's call until someone answered it.
    EXPECT_TRUE(MessageBoxLog().empty());
    QCoreApplication::processEvents();
    ASSERT_EQ(MessageBoxLog().size(), 1u);
    EXPECT_EQ(MessageBoxLog()[0].text, "The expression you entered the calculation results10!");
}

}  // namespace
