// A seeded random player: drives the real window with keys, clicks, every
// menu command and timer ticks, and checks the game's invariants after each
// event. RANDOM_PLAYER_SEED and RANDOM_PLAYER_EVENTS choose the run; the same
// seed replays the same run, the game's own random draws included.
#include "RandomPlayer.h"
#include "Controls.h"
#include "Dialogs.h"
#include "ModalProbe.h"
#include "Random.h"
#include "SnakeTestSupport.h"
#include "UnitFormAbout.h"
#include "UnitFormMain.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <memory>
#include <random>
#include <sstream>
#include <string>

namespace {

// Each call of Event draws a number, picks one kind of action by weight and carries it out on the
// window in form_; Broken then reads that window and its board and reports what no longer holds.
// The choices come from rng_, while the game draws from tk::Random, which the constructor fixes
// with the same seed, so extra draws on one side do not shift the other. Quitting replaces form_
// with a fresh window, so references to the board or canvas must not be kept from one event to the
// next.
class Player {
public:
    // The unsigned product wraps around harmlessly, and the added 1 gives seed 0 a nonzero engine
    // seed. Seeding and the message box answers come before the first window is built.
    explicit Player(std::uint64_t seed) : seed_(seed), rng_(seed * 0x9E3779B97F4A7C15ull + 1) {
        tk::Random::FixSeed(seed);
        // Each answer takes one draw from rng_, so a message box shown during an event shifts all
        // later choices, and a replay shifts them the same way.
        tk::testing::AnswerMessageBoxes([this](const tk::testing::MessageBoxCall& call) {
            // The row is the numeric value of call.buttons, so the rows must stay in the order of
            // that enumeration. Rows with fewer than three distinct answers repeat one to fill up:
            // in the second row mrOk comes up two times in three.
            static const int buttons[][3] = {{tk::mrOk, tk::mrOk, tk::mrOk},
                                             {tk::mrOk, tk::mrCancel, tk::mrOk},
                                             {tk::mrYes, tk::mrNo, tk::mrYes},
                                             {tk::mrYes, tk::mrNo, tk::mrCancel},
                                             {tk::mrRetry, tk::mrCancel, tk::mrRetry}};
            return buttons[static_cast<int>(call.buttons)][Pick(3)];
        });
        NewWindow();
    }

    // One random event; returns a description for the failure report.
    std::string Event() {
        // The limits are cumulative, in thousandths: 40% ticks, 30% keys, 4% clicks, 0.5% About,
        // 0.2% Quit, and the remaining 25.3% menu commands. In 20000 events that makes about 40
        // quits.
        const int roll = Pick(1000);
        if (roll < 400)
            return Tick();
        if (roll < 700)
            return Key();
        if (roll < 740)
            return Click();
        if (roll < 745)
            return About();
        if (roll < 747)
            return Quit();
        return Command();
    }

    // Empty when every invariant holds, else what broke.
    std::string Broken() {
        std::ostringstream out;
        // The board image stays empty until the first game.
        const tk::Canvas& canvas = snaketest::BoardCanvas(*form_);
        if (canvas.IsEmpty()) {
            if (form_->GameBoard())
                out << "a board exists before the first game";
            return out.str();
        }
        if (!form_->GameBoard())
            return "no board after a game was started";
        TSnakeList& b = *form_->GameBoard();
        int style = 0;
        for (int i = 1; i <= 6; ++i) {
            // style ends as the last checked entry, and each further check mark found on the way
            // is reported together with the one before it.
            if (!snaketest::Command(*form_, ("NStyle" + std::to_string(i)).c_str())->isChecked())
                continue;
            if (style != 0)
                out << "check marks on Style" << style << " and Style" << i << "; ";
            style = i;
        }
        if (style == 0)
            out << "no style checked; ";
        const int tile = style <= 3 ? 10 : 16;
        if (b.TileSize() != tile)
            out << "tile size " << b.TileSize() << " for style " << style << "; ";
        // Head, tail and food are the least a board holds.
        if (b.Count() < 3)
            out << "count " << b.Count() << "; ";
        // The interval is unsigned, so a subtraction that went below zero would show up here as a
        // huge value.
        if (b.Interval() < 1 || b.Interval() > 1099)
            out << "interval " << b.Interval() << "; ";
        if (b.CrashCount() < 0)
            out << "crash count " << b.CrashCount() << "; ";
        // The right and bottom bounds are exclusive. Row 4 is allowed because a collision gives
        // the body cells that row and uses Direction as the frame, 0 to 3.
        for (int i = 0; i < b.Count(); ++i) {
            const TSnake& c = b.Items(i);
            if (c.X < b.BoardLeft() || c.X >= b.BoardRight() || c.Y < b.BoardTop() || c.Y >= b.BoardBottom())
                out << "cell " << i << " off the board at " << c.X << "," << c.Y << "; ";
            if (c.Direction > 3 || c.SpriteRow < 0 || c.SpriteRow > 5)
                out << "cell " << i << " has tile " << int(c.Direction) << "," << c.SpriteRow << "; ";
        }
        const TSnake& food = b.Items(b.Count() - 1);
        if (food.SpriteRow != 5 || food.Direction != 0)
            out << "food tile " << int(food.Direction) << "," << food.SpriteRow << "; ";
        if (b.Items(0).SpriteRow != 0)
            out << "head row " << b.Items(0).SpriteRow << "; ";
        // A collision overwrites the body's rows, so the stripes can be checked only while none is
        // counted. With Count() 6, items 1 to 3 must have rows 1, 2, 1, item 4 is the tail and
        // item 5 the food.
        if (b.CrashCount() == 0) {
            // Stripes alternate from the head, the tail ends the snake.
            for (int i = 1; i <= b.Count() - 3; ++i)
                if (b.Items(i).SpriteRow != (i % 2 ? 1 : 2))
                    out << "body " << i << " row " << b.Items(i).SpriteRow << "; ";
            if (b.Items(b.Count() - 2).SpriteRow != 3)
                out << "tail row " << b.Items(b.Count() - 2).SpriteRow << "; ";
        }
        // This gives 410 by 360 for tile 10 and 650 by 546 for tile 16.
        if (form_->frameGeometry().size() != QSize(40 * tile + 10, 31 * tile + 50))
            out << "window " << form_->frameGeometry().width() << "x" << form_->frameGeometry().height() << "; ";
        const QWidget* image = snaketest::BoardImage(*form_);
        if (canvas.Width() != image->width() || canvas.Height() != image->height())
            out << "canvas " << canvas.Width() << "x" << canvas.Height() << "; ";
        // The frame's corners: nothing a tick draws reaches them.
        const int l = tile - 1, t = 2 * tile - 1, r = 39 * tile + 1, btm = 29 * tile + 1;
        // For tile 10 the corners are (9, 19), (391, 19), (9, 291) and (391, 291), just outside
        // the cells, which cover pixels 10 to 389 across and 20 to 289 down.
        for (const QPoint p : {QPoint(l, t), QPoint(r, t), QPoint(l, btm), QPoint(r, btm)})
            if (canvas.Pixel(p.x(), p.y()) != tk::clBlack)
                out << "frame corner " << p.x() << "," << p.y() << " not black; ";
        return out.str();
    }

private:
    // Returns 0 to n - 1, so n must be at least 1. The standard leaves the distribution's
    // algorithm to the library, so a seed may play differently under another standard library.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    void NewWindow() {
        // The new window is built before the assignment destroys the old one, so both exist for a
        // moment.
        form_ = std::make_unique<TFormMain>();
        form_->show();
    }

    std::string Tick() {
        if (!form_->GameBoard())
            return "tick without a board";
        form_->GameBoard()->Timer().Fire();
        return "tick";
    }

    std::string Key() {
        static const Qt::Key arrows[] = {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down};
        static const Qt::Key others[] = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Escape,
                                         Qt::Key_A,      Qt::Key_Z,     Qt::Key_5,     Qt::Key_Tab};
        Qt::Key key;
        // 0 to 3 steer for the food, 4 to 7 press a random arrow, 8 and 9 press something else.
        // Without a board there is no food to steer for, and 0 to 3 fall through to the random
        // arrows.
        const int kind = Pick(10);
        if (kind < 4 && form_->GameBoard()) {
            // Half of the arrows steer for the food, so that snakes grow long.
            const TSnake& head = form_->GameBoard()->Items(0);
            const TSnake& food = form_->GameBoard()->Items(form_->GameBoard()->Count() - 1);
            // With the head at (19, 18) and the food at (5, 9) both axes differ, so a draw decides
            // between Left and Up. Once one axis matches, the other is taken without a draw.
            if (food.X != head.X && (food.Y == head.Y || Pick(2) == 0))
                key = food.X < head.X ? Qt::Key_Left : Qt::Key_Right;
            else
                key = food.Y < head.Y ? Qt::Key_Up : Qt::Key_Down;
        } else if (kind < 8)
            key = arrows[Pick(4)];
        else if (Pick(3) == 0)
            key = others[Pick(8)];
        else
            key = Qt::Key(Qt::Key_Space + Pick(95));  // printable characters
        // Qt's key codes from space to tilde equal the ASCII codes, so the key doubles as its own
        // text; arrows and keys such as Return lie outside that range and carry none.
        const QString text =
            key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde ? QString(QChar(static_cast<char16_t>(key))) : QString();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        // sendEvent delivers at once and does not take ownership, so the events can live on the
        // stack and their effect is complete when Broken looks.
        QApplication::sendEvent(form_.get(), &press);
        QApplication::sendEvent(form_.get(), &release);
        return "key " + std::to_string(int(key));
    }

    std::string Click() {
        QWidget* image = snaketest::BoardImage(*form_);
        const QSize size = image->size();
        // An image of zero width or height would otherwise hand Pick an empty range.
        const QPoint at(Pick(std::max(1, size.width())), Pick(std::max(1, size.height())));
        QTest::mouseClick(image, Qt::LeftButton, {}, at);
        return "click";
    }

    std::string Command() {
        static const char* const commands[] = {"NNew",    "NStyle1", "NStyle2", "NStyle3", "NStyle4",
                                               "NStyle5", "NStyle6", "NResume", "NPause",  "N10",
                                               "N11",     "N12",     "N14"};
        // The 13 must match the length of the list above. Quit and About are left out because they
        // have events of their own.
        QAction* command = snaketest::Command(*form_, commands[Pick(13)]);
        command->trigger();
        return "command " + command->text().toStdString();
    }

    std::string About() {
        // Real ticks in the dialog's own loop would not replay; the game waits meanwhile.
        const bool running = form_->GameBoard() && form_->GameBoard()->Running();
        if (form_->GameBoard())
            form_->GameBoard()->SetRunning(false);
        const bool shown = tk::testing::ProbeModalDialog<TFormAbout>(
            [this] { snaketest::Command(*form_, "NAbout")->trigger(); }, [](TFormAbout&) { return true; },
            [](TFormAbout& about) { tk::testing::Require<QPushButton>(about, "Button1")->click(); });
        // The state from before the dialog is put back, so a paused game stays paused.
        if (form_->GameBoard())
            form_->GameBoard()->SetRunning(running);
        return shown ? "about" : "about (not shown)";
    }

    std::string Quit() {
        snaketest::Command(*form_, "NQuit")->trigger();
        // This must be read before NewWindow replaces form_. The test searches the returned text
        // for "still open", as it does for "not shown" from About, so the wording matters.
        const bool closed = !form_->isVisible() && !form_->GameBoard();
        NewWindow();
        return closed ? "quit" : "quit (window still open)";
    }

    std::uint64_t seed_;
    std::mt19937_64 rng_;
    std::unique_ptr<TFormMain> form_;
};

// Sizing a fixed window on the offscreen platform warns every time; thousands
// of new games would bury the report.
QtMessageHandler previousHandler = nullptr;

void QuietSizeHints(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("propagateSizeHints")))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace

TEST(SnakeRandomPlayer, RandomEventsKeepTheGameSound) {
    previousHandler = qInstallMessageHandler(QuietSizeHints);
    const auto run = tk::testing::RandomPlayerRun::FromEnvironment(20000, 20261215);
    const std::uint64_t seed = run.seed;
    const std::uint64_t events = std::uint64_t(run.events);
    // The player is created after the message handler is installed, so its first window is already
    // quiet.
    Player player(seed);
    std::deque<std::string> recent;
    for (std::uint64_t e = 0; e < events; ++e) {
        const std::string event = player.Event();
        recent.push_back(event);
        // Eight descriptions are kept, the latest being the event that broke the invariant.
        if (recent.size() > 8)
            recent.pop_front();
        ASSERT_EQ(event.find("not shown"), std::string::npos) << "seed " << seed << ", event " << e;
        ASSERT_EQ(event.find("still open"), std::string::npos) << "seed " << seed << ", event " << e;
        const std::string broken = player.Broken();
        if (!broken.empty()) {
            std::string last;
            for (const std::string& r : recent) last += "\n  " + r;
            // FAIL leaves the test at once, so the handler is put back first.
            qInstallMessageHandler(previousHandler);
            FAIL() << "seed " << seed << ", event " << e << ": " << broken << "\nlast events:" << last;
        }
    }
    qInstallMessageHandler(previousHandler);
}
