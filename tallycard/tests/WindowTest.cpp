#include "Dialogs.h"
#include "ExpressionBox.h"
#include "Random.h"
#include "Resources.h"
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
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <utility>

namespace {

using tk::testing::MessageBoxCall;
using tk::testing::MessageBoxLog;

QWidget* NextTabStop(QWidget* w) {
    for (QWidget* next = w->nextInFocusChain(); next != w; next = next->nextInFocusChain()) {
        if (next->focusPolicy() & Qt::TabFocus)
            return next;
    }
    return nullptr;
}

class CardTable : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<TFrm_Point>();
        help = window->RulesWindow();
    }

    // Deals the given ranks as card 1 to card 4.
    void Deal(std::vector<int> ranks) {
        std::deque<int> script;
        for (int r : ranks) script.push_back(r - 1);
        tk::Random::Script(script);
        window->N_StartClick();
        ASSERT_EQ(tk::Random::ScriptedLeft(), 0u);
    }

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
        window->Tim_Point.SetInterval(10);
    }

    // Inside an open box: the count as it opened and once three more ticks came.
    std::pair<int, int> CountThreeTicks() {
        const int atOpen = window->TimeCount;
        static_cast<void>(QTest::qWaitFor([&] { return window->TimeCount >= atOpen + 3; }, 10000));
        return {atOpen, window->TimeCount};
    }

    // Records every box and whether the seconds counter was running while it showed.
    void RecordBoxes(int answer = tk::mrOk) {
        timerDuringBox.clear();
        tk::testing::AnswerMessageBoxes([this, answer](const MessageBoxCall&) {
            timerDuringBox.push_back(window->Tim_Point.Enabled());
            return answer;
        });
        tk::testing::ClearMessageBoxLog();
    }

    // Which rank's picture a slot shows, 0 for the back, -1 for anything else.
    int ShownRank(int card) const {
        const QImage& shown = window->cardImages[std::size_t(card) - 1]->picture.Bitmap().Image();
        for (int rank = 0; rank <= 13; ++rank) {
            if (shown == tk::LoadBitmapResource(100 + rank).Image())
                return rank;
        }
        return -1;
    }

    void Type(QWidget* target, const QString& text) {
        for (QChar c : text) QTest::keyClick(target, c.toLatin1());
    }

    void SendCharacter(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(window->E_Point, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(window->E_Point, &release);
    }

    // Text that an input method, a dead key or a compose sequence commits.
    void Commit(const QString& text) {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(window->E_Point, &event);
    }

    std::unique_ptr<TFrm_Point> window;
    TFrm_Help* help = nullptr;  // the table's own
    std::vector<bool> timerDuringBox;
};

TEST_F(CardTable, WaitsForTheFirstDealWithTheDesignLaidOut) {
    EXPECT_EQ(window->windowTitle(), "24 points card Game(Stand-alone)");
    EXPECT_EQ(window->timeCaptionLabel->text(), "Use time(s):");
    EXPECT_EQ(window->expressionCaptionLabel->text(), "Enter mathematical expression:");
    EXPECT_EQ(window->Btn_Calc->text(), "Calculate");
    EXPECT_EQ(window->But_ReSet->text(), "Start Game");
    EXPECT_EQ(window->Lab_Time->text(), "0");
    EXPECT_EQ(window->Menu_Point->actions(), (QList<QAction*>{window->N_GameRu, window->N_Start, window->N_About}));
    EXPECT_EQ(window->N_GameRu->text(), "Rules of the game(F1)");
    EXPECT_EQ(window->N_Start->text(), "Start Game(F2)");
    EXPECT_EQ(window->N_About->text(), "About(&A)");
    EXPECT_EQ(window->N_GameRu->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(window->N_Start->shortcut(), QKeySequence(Qt::Key_F2));
    for (QAction* action : window->Menu_Point->actions())
        EXPECT_EQ(action->menu(), nullptr) << action->text().toStdString();

    for (int card = 1; card <= 4; ++card) EXPECT_EQ(ShownRank(card), 0) << "card " << card;
    EXPECT_FALSE(window->Btn_Calc->isEnabled());
    EXPECT_FALSE(window->Tim_Point.Enabled());
    EXPECT_EQ(window->Tim_Point.Interval(), 1000u);
    EXPECT_TRUE(window->CardValues.empty());
    EXPECT_EQ(window->TimeCount, 0);

    EXPECT_EQ(window->centralWidget()->size(), QSize(647, 338));
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    struct Place {
        QWidget* part;
        QRect rect;
    };
    const Place places[] = {
        {window->cardImages[0], {493, 6, 140, 190}}, {window->cardImages[1], {333, 6, 140, 190}},
        {window->cardImages[2], {173, 6, 140, 190}}, {window->cardImages[3], {13, 6, 140, 190}},
        {window->E_Point, {165, 247, 308, 23}},      {window->Btn_Calc, {286, 280, 99, 25}},
        {window->But_ReSet, {540, 312, 106, 25}},
    };
    for (const Place& p : places) EXPECT_EQ(p.part->geometry(), p.rect) << p.part->metaObject()->className();
    EXPECT_EQ(window->timeCaptionLabel->geometry().right() + 1, 113);
    EXPECT_EQ(window->timeCaptionLabel->geometry().top(), 312);
    EXPECT_EQ(window->expressionCaptionLabel->geometry().topLeft(), QPoint(166, 224));
    EXPECT_EQ(window->Lab_Time->geometry().topLeft(), QPoint(114, 315));
    EXPECT_EQ(NextTabStop(window->E_Point), window->Btn_Calc);
    EXPECT_EQ(NextTabStop(window->Btn_Calc), window->But_ReSet);
}

TEST_F(CardTable, FindsEveryControlAndItsRulesWindowByTheirDesignNames) {
    const std::pair<const char*, QObject*> controls[] = {
        {"Image1", window->cardImages[0]},    {"Image2", window->cardImages[1]},
        {"Image3", window->cardImages[2]},    {"Image4", window->cardImages[3]},
        {"E_Point", window->E_Point},         {"Btn_Calc", window->Btn_Calc},
        {"Menu_Point", window->Menu_Point},   {"N_Start", window->N_Start},
        {"N_GameRu", window->N_GameRu},       {"N_About", window->N_About},
        {"Label1", window->timeCaptionLabel}, {"Label2", window->expressionCaptionLabel},
        {"Lab_Time", window->Lab_Time},       {"But_ReSet", window->But_ReSet},
    };
    for (const auto& [name, control] : controls)
        EXPECT_EQ(window->findChild<QObject*>(QString::fromLatin1(name)), control) << name;
    EXPECT_EQ(window->objectName(), "Frm_Point");

    // The table makes its rules window hidden, and closing the rules alone
    // does not end the program.
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->objectName(), "Frm_Help");
    EXPECT_FALSE(help->isVisible());
    EXPECT_FALSE(help->testAttribute(Qt::WA_QuitOnClose));
    EXPECT_TRUE(window->testAttribute(Qt::WA_QuitOnClose));
}

TEST_F(CardTable, CounterFontFallsBackToASansSerif) {
    const QFont font = window->Lab_Time->font();
    const QFontInfo shown(font);
    EXPECT_EQ(shown.pixelSize(), 13);
    EXPECT_TRUE(shown.bold());
    EXPECT_FALSE(shown.fixedPitch());
    EXPECT_TRUE(font.families().contains(shown.family()) || shown.styleHint() == QFont::SansSerif)
        << shown.family().toStdString();
    // The face the design's list of faces shows on this system.
    QFont design;
    design.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                        QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    design.setStyleHint(QFont::SansSerif);
    design.setPixelSize(13);
    design.setBold(true);
    EXPECT_EQ(shown.family(), QFontInfo(design).family());
}

TEST_F(CardTable, DealShowsCardOneRightmostAndStartsTheCounter) {
    window->E_Point->setText("12");
    Deal({1, 2, 3, 4});
    EXPECT_EQ(window->CardValues, (std::vector<std::int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(ShownRank(1), 1);  // rightmost: ace of hearts
    EXPECT_EQ(ShownRank(4), 4);  // leftmost: four of diamonds
    EXPECT_EQ(ShownRank(2), 2);
    EXPECT_EQ(ShownRank(3), 3);
    EXPECT_TRUE(window->Btn_Calc->isEnabled());
    EXPECT_TRUE(window->Tim_Point.Enabled());
    EXPECT_EQ(window->E_Point->text(), "12");
    EXPECT_EQ(window->But_ReSet->text(), "Start Game");

    // Unscripted deals stay within the thirteen ranks.
    for (int i = 0; i < 200; ++i) {
        window->N_StartClick();
        for (int card = 1; card <= 4; ++card) {
            const int rank = window->CardValues[std::size_t(card) - 1];
            ASSERT_GE(rank, 1);
            ASSERT_LE(rank, 13);
            ASSERT_EQ(ShownRank(card), rank);
        }
    }
}

TEST_F(CardTable, LabelKeepsTheOldCountUntilTheFirstTickAfterADeal) {
    Deal({5, 5, 5, 5});
    for (int i = 0; i < 3; ++i) window->Tim_Point.Fire();
    EXPECT_EQ(window->Lab_Time->text(), "3");
    Deal({6, 6, 6, 6});
    EXPECT_EQ(window->TimeCount, 0);
    EXPECT_EQ(window->Lab_Time->text(), "3");
    window->Tim_Point.Fire();
    EXPECT_EQ(window->Lab_Time->text(), "1");
}

TEST_F(CardTable, F2KeepsTheTextAndStartGameEmptiesIt) {
    ShowActive();
    window->E_Point->setFocus();
    window->E_Point->setText("1+2");
    tk::Random::Script({6, 7, 8, 9});
    QTest::keyClick(window->E_Point, Qt::Key_F2);
    EXPECT_EQ(window->CardValues, (std::vector<std::int32_t>{7, 8, 9, 10}));
    EXPECT_EQ(window->E_Point->text(), "1+2");
    EXPECT_EQ(window->N_Start->text(), "Start Game(F2)");

    tk::Random::Script({10, 11, 12, 0});
    QTest::mouseClick(window->But_ReSet, Qt::LeftButton);
    EXPECT_EQ(window->CardValues, (std::vector<std::int32_t>{11, 12, 13, 1}));
    EXPECT_EQ(ShownRank(1), 11);
    EXPECT_EQ(window->E_Point->text(), "");
    EXPECT_EQ(window->But_ReSet->text(), "Resume");
    EXPECT_EQ(window->N_Start->text(), "Resume");
    EXPECT_EQ(window->N_Start->shortcut(), QKeySequence(Qt::Key_F2));

    tk::Random::Script({1, 1, 1, 1});
    QTest::keyClick(window->E_Point, Qt::Key_F2);
    EXPECT_EQ(window->CardValues, (std::vector<std::int32_t>{2, 2, 2, 2}));
}

struct VerdictCase {
    std::vector<int> cards;
    QString text;
    QString message;
    QString caption;
    tk::MsgIcon icon;
    bool success;
};

void PrintTo(const VerdictCase& c, std::ostream* os) {
    *os << c.text.toStdString();
}

class Verdict : public CardTable, public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(Verdict, StopsTheCounterWhileTheBoxShowsAndGoesOnAfter) {
    const VerdictCase& c = GetParam();
    Deal(c.cards);
    window->Tim_Point.Fire();
    window->Tim_Point.Fire();
    window->E_Point->setText(c.text);
    RecordBoxes();
    tk::Random::Script({8, 8, 8, 8});
    QTest::mouseClick(window->Btn_Calc, Qt::LeftButton);

    ASSERT_EQ(MessageBoxLog().size(), 1u);
    const MessageBoxCall& box = MessageBoxLog()[0];
    EXPECT_EQ(box.text, c.message);
    EXPECT_EQ(box.caption, c.caption);
    EXPECT_EQ(box.icon, c.icon);
    EXPECT_EQ(box.buttons, tk::MsgButtons::Ok);
    EXPECT_EQ(timerDuringBox, std::vector<bool>{false});
    EXPECT_TRUE(window->Tim_Point.Enabled());
    if (c.success) {
        EXPECT_EQ(window->TimeCount, 0);
        EXPECT_EQ(window->CardValues, (std::vector<std::int32_t>{9, 9, 9, 9}));
        EXPECT_EQ(window->E_Point->text(), "");
    } else {
        EXPECT_EQ(window->TimeCount, 2);
        EXPECT_EQ(window->E_Point->text(), c.text);
        for (int card = 1; card <= 4; ++card) EXPECT_EQ(ShownRank(card), c.cards[std::size_t(card) - 1]);
        window->Tim_Point.Fire();
        EXPECT_EQ(window->Lab_Time->text(), "3");
    }
}

const QString Wrong = "Your input is wrong";
const QString NotCards = "Please enter the number of poker!";
QString Result(const char* digits) {
    return QStringLiteral("The expression you entered the calculation results") + digits + QStringLiteral("!");
}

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
    window->Tim_Point.Fire();
    RecordBoxes();
    window->Btn_CalcClick();
    ASSERT_EQ(MessageBoxLog().size(), 1u);
    EXPECT_EQ(MessageBoxLog()[0].text, "Please enter a mathematical expression!");
    EXPECT_EQ(MessageBoxLog()[0].caption, "Information");
    EXPECT_EQ(MessageBoxLog()[0].icon, tk::MsgIcon::Information);
    EXPECT_EQ(timerDuringBox, std::vector<bool>{true});
    EXPECT_EQ(window->TimeCount, 1);
}

TEST_F(CardTable, KeyFilterTakesAnythingBeforeTheFirstDealAndOnlyTheAlphabetAfter) {
    RecordBoxes();
    Type(window->E_Point, "^ a");
    SendCharacter(Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    EXPECT_EQ(window->E_Point->text(), "^ a");
    EXPECT_TRUE(MessageBoxLog().empty());

    Deal({1, 2, 3, 4});
    window->E_Point->clear();
    Type(window->E_Point, "^ a.");
    SendCharacter(Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    SendCharacter(Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x00F7)));  // a division sign
    // Alt with a letter no menu command takes is a menu key: it types nothing and asks nothing.
    SendCharacter(Qt::Key_B, Qt::AltModifier, QStringLiteral("b"));
    EXPECT_EQ(window->E_Point->text(), "");
    ASSERT_EQ(MessageBoxLog().size(), 6u);
    for (const MessageBoxCall& box : MessageBoxLog()) {
        EXPECT_EQ(box.text, QStringLiteral("请输入合法字符!"));
        EXPECT_EQ(box.caption, QStringLiteral("系统提示"));
        EXPECT_EQ(box.icon, tk::MsgIcon::Warning);
        EXPECT_EQ(box.buttons, tk::MsgButtons::Ok);
    }

    tk::testing::ClearMessageBoxLog();
    Type(window->E_Point, "(12+3)*4-5/67890");
    QTest::keyClick(window->E_Point, Qt::Key_Backspace);
    // Keys that type no character never reach the filter.
    QTest::keyClick(window->E_Point, Qt::Key_Left);
    QTest::keyClick(window->E_Point, Qt::Key_Delete);
    QTest::keyClick(window->E_Point, Qt::Key_Home);
    EXPECT_EQ(window->E_Point->text(), "(12+3)*4-5/678");
    EXPECT_TRUE(MessageBoxLog().empty());
}

TEST_F(CardTable, EnterCalculatesOnlyWithTextAfterADeal) {
    RecordBoxes();
    window->E_Point->setText("1+2+3+4");
    QTest::keyClick(window->E_Point, Qt::Key_Return);
    EXPECT_TRUE(MessageBoxLog().empty());

    Deal({1, 2, 3, 4});
    window->E_Point->clear();
    QTest::keyClick(window->E_Point, Qt::Key_Return);
    EXPECT_TRUE(MessageBoxLog().empty());

    window->E_Point->setText("1+2+3+4");
    QTest::keyClick(window->E_Point, Qt::Key_Return);
    ASSERT_EQ(MessageBoxLog().size(), 1u);
    EXPECT_EQ(MessageBoxLog()[0].text, Result("10"));

    tk::testing::ClearMessageBoxLog();
    window->E_Point->setText("4*3*2*1");
    tk::Random::Script({0, 0, 0, 0});
    QTest::keyClick(window->E_Point, Qt::Key_Enter);  // the keypad's Enter
    ASSERT_EQ(MessageBoxLog().size(), 1u);
    EXPECT_EQ(MessageBoxLog()[0].text, "Success!");
    EXPECT_EQ(window->E_Point->text(), "");
}

TEST_F(CardTable, CancelInTheQuitQuestionKeepsTheGame) {
    ShowActive();
    Deal({2, 4, 6, 8});
    window->Tim_Point.Fire();
    RecordBoxes(tk::mrCancel);
    EXPECT_FALSE(window->close());
    ASSERT_EQ(MessageBoxLog().size(), 1u);
    EXPECT_EQ(MessageBoxLog()[0].text, "Do you want to quit the game?");
    EXPECT_EQ(MessageBoxLog()[0].caption, "Question");
    EXPECT_EQ(MessageBoxLog()[0].icon, tk::MsgIcon::Question);
    EXPECT_EQ(MessageBoxLog()[0].buttons, tk::MsgButtons::OkCancel);
    EXPECT_EQ(timerDuringBox, std::vector<bool>{true});
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->CardValues, (std::vector<std::int32_t>{2, 4, 6, 8}));
    EXPECT_EQ(window->TimeCount, 1);
    EXPECT_TRUE(window->Tim_Point.Enabled());

    RecordBoxes(tk::mrOk);
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
}

// The seconds go on while the quit question waits for an answer: ticks arrive
// while the question is open, and Cancel leaves the count where they took it.
TEST_F(CardTable, SecondsGoOnWhileTheQuitQuestionIsOpen) {
    DealWithAFastCounter();
    std::pair<int, int> counts{-1, -1};
    tk::testing::AnswerMessageBoxes([&](const MessageBoxCall&) {
        counts = CountThreeTicks();
        return tk::mrCancel;
    });
    EXPECT_FALSE(window->close());
    const auto [atQuestion, atAnswer] = counts;
    EXPECT_GE(atQuestion, 0);
    EXPECT_GE(atAnswer, atQuestion + 3);
    EXPECT_GE(window->TimeCount, atAnswer);
    EXPECT_TRUE(window->Tim_Point.Enabled());
}

// The About dialog is modal and runs its own event loop; the seconds counter
// ticks on under it.
TEST_F(CardTable, SecondsGoOnWhileTheAboutDialogIsOpen) {
    DealWithAFastCounter();
    std::pair<int, int> counts{-1, -1};
    QTimer::singleShot(0, [&] {
        auto* about = qobject_cast<TFormAbout*>(QApplication::activeModalWidget());
        if (!about)
            return;
        counts = CountThreeTicks();
        about->CloseButtonClick();
    });
    window->N_About->trigger();
    const auto [atOpen, atClose] = counts;
    ASSERT_GE(atOpen, 0) << "the About dialog did not come up";
    EXPECT_GE(atClose, atOpen + 3);
    EXPECT_TRUE(window->Tim_Point.Enabled());
}

// A pasted text is judged whole, or refused whole when it is longer than the
// box takes; it is never cut.
TEST_F(CardTable, PastedTextIsJudgedWholeOrRefusedWhole) {
    ShowActive();
    Deal({6, 6, 6, 6});
    // Cut after 32767 characters this text would be worth 24; whole it is worth 4.
    std::string worthFour = "6+6+6+6+2-";
    worthFour += std::string(32768 - worthFour.size() - 2, '0') + "22";
    QApplication::clipboard()->setText(QString::fromLatin1(worthFour));
    window->E_Point->paste();
    EXPECT_EQ(window->E_Point->text().size(), 32768);
    RecordBoxes();
    window->Btn_CalcClick();
    ASSERT_EQ(MessageBoxLog().size(), 1u);
    EXPECT_EQ(MessageBoxLog()[0].text, Result("4"));

    // The longest text the box takes is held whole; one character more is refused.
    window->E_Point->clear();
    const QString longest(tally::LongestExpression, QChar('1'));
    QApplication::clipboard()->setText(longest);
    window->E_Point->paste();
    EXPECT_EQ(window->E_Point->text(), longest);
    QTest::keyClick(window->E_Point, '2');
    QApplication::processEvents();
    EXPECT_EQ(window->E_Point->text(), longest);

    window->E_Point->clear();
    QApplication::clipboard()->setText(longest + QStringLiteral("1+2"));
    window->E_Point->paste();
    QApplication::processEvents();
    EXPECT_EQ(window->E_Point->text(), "");

    const QString tooLong = QStringLiteral("The expression is too long: the box takes at most %1 characters.")
                                .arg(tally::LongestExpression);
    ASSERT_EQ(MessageBoxLog().size(), 3u);
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(MessageBoxLog()[i].text, tooLong);
        EXPECT_EQ(MessageBoxLog()[i].caption, "Error");
        EXPECT_EQ(MessageBoxLog()[i].icon, tk::MsgIcon::Warning);
    }
}

TEST_F(CardTable, F1ShowsTheRulesBesideTheTableAndBringsThemToTheFront) {
    ShowActive();
    QTest::keyClick(window->E_Point, Qt::Key_F1);
    EXPECT_TRUE(help->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowActive(help));

    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->N_GameRu->trigger();
    EXPECT_TRUE(QTest::qWaitForWindowActive(help));

    QTest::mouseClick(help->closeButton, Qt::LeftButton);
    EXPECT_FALSE(help->isVisible());
    window->N_GameRu->trigger();
    EXPECT_TRUE(help->isVisible());
    // The table stays usable while the rules are open.
    Deal({1, 1, 1, 1});
    EXPECT_TRUE(window->Btn_Calc->isEnabled());
}

TEST_F(CardTable, AltAOpensTheAboutDialogOfThisProgram) {
    ShowActive();
    QString title;
    QTimer::singleShot(0, [&title] {
        if (auto* about = qobject_cast<TFormAbout*>(QApplication::activeModalWidget())) {
            title = about->titleLabel->text();
            about->CloseButtonClick();
        }
    });
    QTest::keyClick(window->E_Point, Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(title, "24 points card Game(Stand-alone)");
    EXPECT_EQ(window->E_Point->text(), "");
}

// Committed text is typed text: it passes the key filter character by
// character, a character outside the BMP counting once.
TEST_F(CardTable, KeyFilterJudgesCommittedTextAndWholeCharacters) {
    RecordBoxes();
    Commit(QStringLiteral("é^"));
    EXPECT_EQ(window->E_Point->text(), QStringLiteral("é^"));
    EXPECT_TRUE(MessageBoxLog().empty());

    Deal({1, 2, 3, 4});
    window->E_Point->setText("1+");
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
        EXPECT_EQ(window->E_Point->text(), "1+");
        ASSERT_EQ(MessageBoxLog().size(), std::size_t(c.boxes));
        EXPECT_EQ(MessageBoxLog()[0].text, QStringLiteral("请输入合法字符!"));
    }

    tk::testing::ClearMessageBoxLog();
    Commit(QStringLiteral("2*"));
    EXPECT_EQ(window->E_Point->text(), "1+2*");
    EXPECT_TRUE(MessageBoxLog().empty());
}

QAccessibleInterface* Accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// A screen reader hears each card by rank and suit and then where it lies,
// names the box and the counter by their captions and reads the count.
TEST(TallycardAccessibility, CardsCaptionsAndCounterAsAScreenReaderSeesThem) {
    TFrm_Point window;
    for (TCardImage* card : window.cardImages) {
        EXPECT_EQ(Accessible(card)->role(), QAccessible::Graphic);
        EXPECT_EQ(Accessible(card)->text(QAccessible::Name), QStringLiteral("Face-down card"));
    }
    EXPECT_EQ(Accessible(window.cardImages[3])->text(QAccessible::Description), QStringLiteral("Card 1 from the left"));
    tk::Random::Script({0, 12, 9, 4});  // ranks 1, 13, 10 and 5
    window.N_StartClick();
    const std::pair<TCardImage*, const char*> dealt[] = {
        {window.cardImages[0], "Ace of hearts"},
        {window.cardImages[1], "King of diamonds"},
        {window.cardImages[2], "Ten of clubs"},
        {window.cardImages[3], "Five of hearts"},
    };
    for (const auto& [card, name] : dealt) EXPECT_EQ(Accessible(card)->text(QAccessible::Name), name);
    EXPECT_EQ(Accessible(window.cardImages[0])->text(QAccessible::Description), "Card 4 from the left, counts as 1");
    EXPECT_EQ(Accessible(window.cardImages[1])->text(QAccessible::Description), "Card 3 from the left, counts as 1");
    EXPECT_EQ(Accessible(window.cardImages[2])->text(QAccessible::Description), "Card 2 from the left, counts as 10");
    EXPECT_EQ(Accessible(window.cardImages[3])->text(QAccessible::Description), "Card 1 from the left, counts as 5");

    // Each caption labels what it stands by, and is labelled so in turn.
    const std::pair<QLabel*, QWidget*> captions[] = {{window.expressionCaptionLabel, window.E_Point},
                                                     {window.timeCaptionLabel, window.Lab_Time}};
    for (const auto& [caption, target] : captions) {
        const auto labels = Accessible(target)->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1);
        EXPECT_EQ(labels[0].first->object(), caption);
        const auto labelled = Accessible(caption)->relations(QAccessible::Labelled);
        ASSERT_EQ(labelled.size(), 1);
        EXPECT_EQ(labelled[0].first->object(), target);
    }
    EXPECT_EQ(Accessible(window.E_Point)->text(QAccessible::Name), "Enter mathematical expression:");
    window.Tim_Point.Fire();
    EXPECT_EQ(Accessible(window.Lab_Time)->text(QAccessible::Name), "1");
    EXPECT_FALSE(Accessible(window.Lab_Time)->text(QAccessible::Description).isEmpty());
    EXPECT_FALSE(Accessible(window.E_Point)->text(QAccessible::Description).isEmpty());
}

// A screen reader's press answers at once; the command and the box it opens
// follow when the window next handles its events.
TEST(TallycardAccessibility, PressingCalculateByItsActionRunsItAfterTheReaderHasItsAnswer) {
    TFrm_Point window;
    tk::Random::Script({0, 1, 2, 3});
    window.N_StartClick();
    window.E_Point->setText("1+2+3+4");
    tk::testing::AnswerMessageBoxesWithDefault();
    tk::testing::ClearMessageBoxLog();

    QAccessibleInterface* calculate = Accessible(window.Btn_Calc);
    EXPECT_EQ(calculate->role(), QAccessible::Button);
    EXPECT_EQ(calculate->text(QAccessible::Name), "Calculate");
    EXPECT_EQ(Accessible(window.But_ReSet)->text(QAccessible::Name), "Start Game");
    ASSERT_NE(calculate->actionInterface(), nullptr);
    ASSERT_TRUE(calculate->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    calculate->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(MessageBoxLog().empty());
    QCoreApplication::processEvents();
    ASSERT_EQ(MessageBoxLog().size(), 1u);
    EXPECT_EQ(MessageBoxLog()[0].text, "The expression you entered the calculation results10!");
}

}  // namespace
