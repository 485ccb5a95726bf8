// A seeded random player: drives the real card table with random keys,
// clicks, menu commands, timer ticks and answers, and checks the table's
// invariants after every event. RANDOM_PLAYER_SEED and RANDOM_PLAYER_EVENTS
// choose the run; a failure names the seed and the event, and the same seed
// replays it.

#include "RandomPlayer.h"
#include "Dialogs.h"
#include "Random.h"
#include "ReferenceExpression.h"
#include "Resources.h"
#include "U_Tallycard.h"
#include "U_help.h"
#include "UnitFormAbout.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <array>
#include <memory>
#include <optional>
#include <random>

namespace {

// What Calculate must answer for a text and card values, read from the plain
// reading of the rules.
QString ExpectedVerdict(const std::string& text, std::vector<std::int32_t> cards) {
    if (text.empty())
        return QStringLiteral("Please enter a mathematical expression!");
    try {
        if (!tally_reference::isInputValid(text, cards))
            return QStringLiteral("Please enter the number of poker!");
        const std::int32_t v = tally_reference::TotalCompute(text);
        if (v == 24)
            return QStringLiteral("Success!");
        return QStringLiteral("The expression you entered the calculation results%1!").arg(v);
    } catch (const tally_reference::Failure&) {
        return QStringLiteral("Your input is wrong");
    }
}

class Player {
public:
    explicit Player(std::uint64_t seed) : rng_(seed) {
        tk::Random::FixSeed(seed);
        for (int id = 100; id <= 113; ++id) pictures_[std::size_t(id - 100)] = tk::LoadBitmapResource(id).Image();
        window_ = std::make_unique<TFrm_Point>();
        help_ = window_->RulesWindow();
        window_->show();
        window_->activateWindow();
        tk::testing::AnswerMessageBoxes([this](const tk::testing::MessageBoxCall& call) { return Answer(call); });
    }

    ~Player() {
        tk::testing::AnswerMessageBoxesWithDefault();
        window_.reset();
    }

    void Step() {
        boxes_.clear();
        const int kind = Pick(16);
        switch (kind) {
            case 0:
            case 1:
            case 2: TypeCharacter(); break;
            case 3: PressKey(); break;
            case 4: Calculate(false); break;
            case 5: Calculate(true); break;
            case 6: StartButton(); break;
            case 7: MenuCommand(); break;
            case 8:
            case 9: Tick(); break;
            case 10: CloseWindow(); break;
            case 11: HideRules(); break;
            case 12: ShortcutKey(); break;
            case 13: PasteKey(); break;
            case 14: window_->E_Point->clear(); break;
            default: WriteCandidate(); break;
        }
        CheckInvariants();
    }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    int Answer(const tk::testing::MessageBoxCall& call) {
        boxes_.push_back({call.text, window_->Tim_Point.Enabled()});
        if (call.buttons == tk::MsgButtons::OkCancel)
            return Pick(2) ? tk::mrOk : tk::mrCancel;
        return tk::mrOk;
    }

    bool Dealt() const { return !window_->CardValues.empty(); }

    void TypeCharacter() {
        static const char pool[] = "0123456789+-*/()^ .xA=";
        const char c = pool[Pick(int(sizeof pool) - 1)];
        const QString before = window_->E_Point->text();
        const bool refused = Dealt() && !tally::IsValidChar(c);
        QTest::keyClick(window_->E_Point, c);
        if (refused) {
            EXPECT_EQ(window_->E_Point->text(), before) << "typed " << c;
            ASSERT_EQ(boxes_.size(), 1u) << "typed " << c;
            EXPECT_EQ(boxes_[0].text, QStringLiteral("请输入合法字符!"));
        } else {
            EXPECT_TRUE(boxes_.empty()) << "typed " << c;
        }
    }

    void PressKey() {
        static const Qt::Key keys[] = {Qt::Key_Return, Qt::Key_Enter,  Qt::Key_Backspace, Qt::Key_Space,
                                       Qt::Key_Escape, Qt::Key_Left,   Qt::Key_Right,     Qt::Key_Up,
                                       Qt::Key_Down,   Qt::Key_Delete, Qt::Key_Home,      Qt::Key_End};
        const Qt::Key key = keys[Pick(int(std::size(keys)))];
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ExpectCalculate([&] { QTest::keyClick(window_->E_Point, key); }, true);
            return;
        }
        QTest::keyClick(window_->E_Point, key);
    }

    void PasteKey() {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
        QApplication::sendEvent(window_->E_Point, &press);
        EXPECT_EQ(boxes_.size(), Dealt() ? 1u : 0u);
    }

    // Runs a Calculate (by click or Enter) and holds its answer to the rules.
    template <class Action>
    void ExpectCalculate(Action act, bool byEnter) {
        const std::string text = window_->ExpressionText();
        const bool runs = Dealt() && !(byEnter && text.empty());
        const QString expected = runs ? ExpectedVerdict(text, window_->CardValues) : QString();
        const std::int32_t countBefore = window_->TimeCount;
        act();
        if (!runs) {
            EXPECT_TRUE(boxes_.empty());
            return;
        }
        ASSERT_EQ(boxes_.size(), 1u) << text;
        EXPECT_EQ(boxes_[0].text, expected) << text;
        // Only the empty-box question leaves the counter running under the box.
        EXPECT_EQ(boxes_[0].timerOn, text.empty()) << text;
        if (expected == QStringLiteral("Success!")) {
            EXPECT_EQ(window_->TimeCount, 0);
            EXPECT_TRUE(window_->E_Point->text().isEmpty());
        } else {
            EXPECT_EQ(window_->TimeCount, countBefore);
        }
    }

    void Calculate(bool byEnter) {
        if (byEnter)
            ExpectCalculate([this] { QTest::keyClick(window_->E_Point, Qt::Key_Return); }, true);
        else
            ExpectCalculate([this] { QTest::mouseClick(window_->Btn_Calc, Qt::LeftButton); }, false);
    }

    // Writes an expression over the dealt values, now and then a right one.
    void WriteCandidate() {
        if (!Dealt())
            return;
        static const char ops[] = "+-*/";
        QString text;
        const int numbers = 2 + Pick(4);
        for (int i = 0; i < numbers; ++i) {
            if (i > 0)
                text += QChar(ops[Pick(4)]);
            const bool open = Pick(4) == 0;
            if (open)
                text += '(';
            text += QString::number(Pick(8) == 0 ? Pick(30) : window_->CardValues[std::size_t(Pick(4))]);
            if (open || Pick(6) == 0)
                text += ')';
        }
        if (Pick(3) == 0)
            text = QStringLiteral("%1-%1+%1-%1+24").arg(window_->CardValues[std::size_t(Pick(4))]);
        window_->E_Point->setText(text);
    }

    void StartButton() {
        QTest::mouseClick(window_->But_ReSet, Qt::LeftButton);
        pressedStart_ = true;
        EXPECT_TRUE(window_->E_Point->text().isEmpty());
        EXPECT_EQ(window_->TimeCount, 0);
    }

    void MenuCommand() {
        switch (Pick(3)) {
            case 0: {
                const QString text = window_->E_Point->text();
                window_->N_Start->trigger();
                EXPECT_EQ(window_->E_Point->text(), text);
                EXPECT_EQ(window_->TimeCount, 0);
                break;
            }
            case 1:
                window_->N_GameRu->trigger();
                EXPECT_TRUE(help_->isVisible());
                break;
            default: OpenAbout(); break;
        }
    }

    void OpenAbout() {
        bool seen = false;
        const bool byButton = Pick(2) == 0;
        QTimer::singleShot(0, [&seen, byButton] {
            if (auto* about = qobject_cast<TFormAbout*>(QApplication::activeModalWidget())) {
                seen = about->titleLabel->text() == QStringLiteral("24 points card Game(Stand-alone)");
                if (byButton)
                    about->CloseButtonClick();
                else
                    about->close();
            }
        });
        window_->N_About->trigger();
        QCoreApplication::processEvents();
        EXPECT_TRUE(seen);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }

    void ShortcutKey() {
        window_->activateWindow();
        switch (Pick(3)) {
            case 0: QTest::keyClick(window_->E_Point, Qt::Key_F1); break;
            case 1: QTest::keyClick(window_->E_Point, Qt::Key_F2); break;
            default: {
                const QString text = window_->E_Point->text();
                QTimer::singleShot(0, [] {
                    if (QWidget* modal = QApplication::activeModalWidget())
                        modal->close();
                });
                QTest::keyClick(window_->E_Point, Qt::Key_A, Qt::AltModifier);
                // Without the table active no dialog opened; the closer must not outlive this event.
                QCoreApplication::processEvents();
                EXPECT_EQ(window_->E_Point->text(), text);
                break;
            }
        }
    }

    void Tick() {
        // A real timer ticks only while it is on.
        if (!window_->Tim_Point.Enabled())
            return;
        const std::int32_t before = window_->TimeCount;
        window_->Tim_Point.Fire();
        EXPECT_EQ(window_->TimeCount, before + 1);
        EXPECT_EQ(window_->Lab_Time->text(), QString::number(before + 1));
    }

    void CloseWindow() {
        const std::vector<std::int32_t> cards = window_->CardValues;
        const std::int32_t count = window_->TimeCount;
        const bool closed = window_->close();
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0].text, QStringLiteral("Do you want to quit the game?"));
        EXPECT_EQ(closed, !window_->isVisible());
        EXPECT_EQ(window_->CardValues, cards);
        EXPECT_EQ(window_->TimeCount, count);
        if (closed) {
            // The player starts the table again to play on.
            window_->show();
            window_->activateWindow();
        }
    }

    void HideRules() {
        if (Pick(2))
            QTest::mouseClick(help_->closeButton, Qt::LeftButton);
        else
            help_->close();
        EXPECT_FALSE(help_->isVisible());
    }

    void CheckInvariants() {
        TFrm_Point& w = *window_;
        ASSERT_TRUE(w.CardValues.empty() || w.CardValues.size() == 4);
        EXPECT_EQ(w.Btn_Calc->isEnabled(), Dealt());
        EXPECT_EQ(w.Tim_Point.Enabled(), Dealt());
        EXPECT_GE(w.TimeCount, 0);
        bool ok = false;
        EXPECT_GE(w.Lab_Time->text().toInt(&ok), 0);
        EXPECT_TRUE(ok);
        const QString start = pressedStart_ ? QStringLiteral("Resume") : QStringLiteral("Start Game");
        EXPECT_EQ(w.But_ReSet->text(), start);
        EXPECT_EQ(w.N_Start->text(), pressedStart_ ? start : QStringLiteral("Start Game(F2)"));
        for (int card = 1; card <= 4; ++card) {
            const QImage& shown = w.cardImages[std::size_t(card) - 1]->picture.Bitmap().Image();
            if (!Dealt()) {
                EXPECT_EQ(shown, pictures_[0]) << "card " << card;
                continue;
            }
            const std::int32_t value = w.CardValues[std::size_t(card) - 1];
            ASSERT_GE(value, 1);
            ASSERT_LE(value, 13);
            // A court card is counted as 1 once checked; its picture stays.
            bool matches = shown == pictures_[std::size_t(value)];
            for (int court = 11; value == 1 && !matches && court <= 13; ++court)
                matches = shown == pictures_[std::size_t(court)];
            EXPECT_TRUE(matches) << "card " << card << " value " << value;
        }
    }

    struct Box {
        QString text;
        bool timerOn;
    };

    std::mt19937_64 rng_;
    std::array<QImage, 14> pictures_;
    std::unique_ptr<TFrm_Point> window_;
    TFrm_Help* help_ = nullptr;  // the table's own
    std::vector<Box> boxes_;
    bool pressedStart_ = false;
};

// The offscreen platform cannot raise windows and says so at every showing of
// the rules; thousands of those lines would bury a failure.
QtMessageHandler previousHandler = nullptr;

void QuietRaise(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QStringLiteral("does not support raise")))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}

TEST(RandomPlayer, KeepsTheTableConsistent) {
    previousHandler = qInstallMessageHandler(QuietRaise);
    const auto run = tk::testing::RandomPlayerRun::FromEnvironment(20000, 24);
    const std::uint64_t seed = run.seed;
    const std::uint64_t events = std::uint64_t(run.events);
    Player player(seed);
    for (std::uint64_t i = 0; i < events; ++i) {
        SCOPED_TRACE("RANDOM_PLAYER_SEED=" + std::to_string(seed) + " event " + std::to_string(i));
        player.Step();
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "replay with RANDOM_PLAYER_SEED=" << seed << " RANDOM_PLAYER_EVENTS=" << i + 1;
            break;
        }
    }
    qInstallMessageHandler(previousHandler);
}

}  // namespace
