// A seeded random player: drives the real card table with random keys,
// clicks, menu commands, timer ticks and answers, and checks the table's
// invariants after every event. RANDOM_PLAYER_SEED and RANDOM_PLAYER_EVENTS
// choose the run; a failure names the seed and the event, and the same seed
// replays it.

#include "RandomPlayer.h"
#include "Dialogs.h"
#include "ExpressionBox.h"
#include "ModalProbe.h"
#include "Random.h"
#include "ReferenceExpression.h"
#include "TableControls.h"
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

#include <deque>
#include <memory>
#include <optional>
#include <random>

namespace {

// What Calculate must answer for a text and the dealt ranks, read from the
// plain reading of the rules.
QString ExpectedVerdict(const std::string& text, const std::vector<int>& ranks) {
    std::vector<std::int32_t> cards(ranks.begin(), ranks.end());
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
        window_ = std::make_unique<TFrm_Point>();
        t_.emplace(*window_);
        window_->show();
        window_->activateWindow();
        tk::testing::AnswerMessageBoxes([this](const tk::testing::MessageBoxCall& call) { return Answer(call); });
    }

    ~Player() {
        tk::testing::AnswerMessageBoxesWithDefault();
        t_.reset();
        window_.reset();
    }

    void Step() {
        boxes_.clear();
        // Whatever deals in this step deals these ranks: the player knows the
        // cards that must show, and a deal by its use of the numbers.
        std::deque<int> draws;
        for (int i = 0; i < 4; ++i) draws.push_back(Pick(13));
        tk::Random::Script(draws);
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
            case 14: t_->box->clear(); break;
            default: WriteCandidate(); break;
        }
        const std::size_t left = tk::Random::ScriptedLeft();
        ASSERT_TRUE(left == 0 || left == 4) << "a deal drew " << 4 - left << " cards";
        if (left == 0) {
            cards_.clear();
            for (int draw : draws) cards_.push_back(draw + 1);
            count_ = 0;
        }
        tk::Random::Script({});
        CheckInvariants();
    }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    int Answer(const tk::testing::MessageBoxCall& call) {
        boxes_.push_back({call.text, t_->timer.Enabled()});
        if (call.buttons == tk::MsgButtons::OkCancel)
            return Pick(2) ? tk::mrOk : tk::mrCancel;
        return tk::mrOk;
    }

    bool Dealt() const { return !cards_.empty(); }
    bool DealtThisStep() const { return tk::Random::ScriptedLeft() == 0; }

    void TypeCharacter() {
        static const char pool[] = "0123456789+-*/()^ .xA=";
        const char c = pool[Pick(int(sizeof pool) - 1)];
        const QString before = t_->box->text();
        const bool refused = Dealt() && !tally::IsValidChar(c);
        QTest::keyClick(t_->box, c);
        if (refused) {
            EXPECT_EQ(t_->box->text(), before) << "typed " << c;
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
            ExpectCalculate([&] { QTest::keyClick(t_->box, key); }, true);
            return;
        }
        QTest::keyClick(t_->box, key);
    }

    void PasteKey() {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
        QApplication::sendEvent(t_->box, &press);
        EXPECT_EQ(boxes_.size(), Dealt() ? 1u : 0u);
    }

    // Runs a Calculate (by click or Enter) and holds its answer to the rules.
    template <class Action>
    void ExpectCalculate(Action act, bool byEnter) {
        const std::string text = tally::BoxTextToBytes(t_->box->text());
        const bool runs = Dealt() && !(byEnter && text.empty());
        const QString expected = runs ? ExpectedVerdict(text, cards_) : QString();
        act();
        if (!runs) {
            EXPECT_TRUE(boxes_.empty());
            return;
        }
        ASSERT_EQ(boxes_.size(), 1u) << text;
        EXPECT_EQ(boxes_[0].text, expected) << text;
        // Only the empty-box question leaves the counter running under the box.
        EXPECT_EQ(boxes_[0].timerOn, text.empty()) << text;
        // Only a success deals anew, and empties the box.
        const bool success = expected == QStringLiteral("Success!");
        EXPECT_EQ(DealtThisStep(), success) << text;
        if (success) {
            EXPECT_TRUE(t_->box->text().isEmpty());
        }
    }

    void Calculate(bool byEnter) {
        if (byEnter)
            ExpectCalculate([this] { QTest::keyClick(t_->box, Qt::Key_Return); }, true);
        else
            ExpectCalculate([this] { QTest::mouseClick(t_->calculate, Qt::LeftButton); }, false);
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
            text += QString::number(Pick(8) == 0 ? Pick(30) : CountsAs(cards_[std::size_t(Pick(4))]));
            if (open || Pick(6) == 0)
                text += ')';
        }
        if (Pick(3) == 0)
            text = QStringLiteral("%1-%1+%1-%1+24").arg(CountsAs(cards_[std::size_t(Pick(4))]));
        t_->box->setText(text);
    }

    static int CountsAs(int rank) { return rank > 10 ? 1 : rank; }

    void StartButton() {
        QTest::mouseClick(t_->start, Qt::LeftButton);
        pressedStart_ = true;
        EXPECT_TRUE(DealtThisStep());
        EXPECT_TRUE(t_->box->text().isEmpty());
    }

    void MenuCommand() {
        switch (Pick(3)) {
            case 0: {
                const QString text = t_->box->text();
                t_->startCommand->trigger();
                EXPECT_TRUE(DealtThisStep());
                EXPECT_EQ(t_->box->text(), text);
                break;
            }
            case 1:
                t_->rulesCommand->trigger();
                EXPECT_TRUE(t_->rules->isVisible());
                break;
            default: OpenAbout(); break;
        }
    }

    void OpenAbout() {
        bool ours = false;
        const bool byButton = Pick(2) == 0;
        const bool seen = tk::testing::ProbeModalDialog<TFormAbout>(
            [this] { t_->aboutCommand->trigger(); },
            [&ours](TFormAbout& about) {
                ours = tallytest::Require<QLabel>(about, "Label1")->text() ==
                       QStringLiteral("24 points card Game(Stand-alone)");
                return true;
            },
            [byButton](TFormAbout& about) {
                if (byButton)
                    tallytest::Require<QPushButton>(about, "Button1")->click();
                else
                    about.close();
            });
        EXPECT_TRUE(seen);
        EXPECT_TRUE(ours);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }

    void ShortcutKey() {
        window_->activateWindow();
        switch (Pick(3)) {
            case 0: QTest::keyClick(t_->box, Qt::Key_F1); break;
            case 1: QTest::keyClick(t_->box, Qt::Key_F2); break;
            default: {
                const QString text = t_->box->text();
                QTimer::singleShot(0, [] {
                    if (QWidget* modal = QApplication::activeModalWidget())
                        modal->close();
                });
                QTest::keyClick(t_->box, Qt::Key_A, Qt::AltModifier);
                // Without the table active no dialog opened; the closer must not outlive this event.
                QCoreApplication::processEvents();
                EXPECT_EQ(t_->box->text(), text);
                break;
            }
        }
    }

    void Tick() {
        // A real timer ticks only while it is on.
        if (!t_->timer.Enabled())
            return;
        t_->timer.Fire();
        ++count_;
        shownCount_ = count_;
    }

    void CloseWindow() {
        const bool closed = window_->close();
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0].text, QStringLiteral("Do you want to quit the game?"));
        EXPECT_EQ(closed, !window_->isVisible());
        if (closed) {
            // The player starts the table again to play on.
            window_->show();
            window_->activateWindow();
        }
    }

    void HideRules() {
        if (Pick(2))
            QTest::mouseClick(tallytest::Require<QPushButton>(*t_->rules, "Button1"), Qt::LeftButton);
        else
            t_->rules->close();
        EXPECT_FALSE(t_->rules->isVisible());
    }

    // What the table shows against the player's own reckoning: the cards it
    // dealt, the seconds it ticked, and the commands a deal makes available.
    void CheckInvariants() {
        const tallytest::TableControls& t = *t_;
        EXPECT_EQ(t.calculate->isEnabled(), Dealt());
        EXPECT_EQ(t.timer.Enabled(), Dealt());
        // The label keeps the old count until the first tick after a deal.
        EXPECT_EQ(t.seconds->text().toStdString(), std::to_string(shownCount_));
        const QString start = pressedStart_ ? QStringLiteral("Resume") : QStringLiteral("Start Game");
        EXPECT_EQ(t.start->text(), start);
        EXPECT_EQ(t.startCommand->text(), pressedStart_ ? start : QStringLiteral("Start Game(F2)"));
        const std::vector<int> shown = tallytest::ShownRanks(t);
        EXPECT_EQ(shown, Dealt() ? cards_ : std::vector<int>(4, 0));
    }

    struct Box {
        QString text;
        bool timerOn;
    };

    std::mt19937_64 rng_;
    std::unique_ptr<TFrm_Point> window_;
    std::optional<tallytest::TableControls> t_;
    std::vector<Box> boxes_;
    bool pressedStart_ = false;
    // The player's reckoning: the ranks dealt as card 1 to card 4 (none
    // before the first deal), the seconds since the deal, and the count the
    // label last showed.
    std::vector<int> cards_;
    int count_ = 0;
    int shownCount_ = 0;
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
