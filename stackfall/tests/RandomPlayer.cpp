// A seeded random player: drives the real window with keys, clicks, menu
// commands, ticks and the About dialog, and checks the game's invariants after
// every event. RANDOM_PLAYER_SEED picks the game (the same seed replays it),
// RANDOM_PLAYER_EVENTS how long it plays.

#include "RandomPlayer.h"
#include "Controls.h"
#include "Dialogs.h"
#include "Random.h"
#include "Resources.h"
#include "UFormMain.h"
#include "UnitFormAbout.h"
#include "Widgets.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <random>
#include <string>

namespace {

// Closes the modal About dialog as soon as it is up, whenever that is.
class AboutCloser {
public:
    AboutCloser() {
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* about = qobject_cast<TFormAbout*>(QApplication::activeModalWidget())) {
                tk::testing::Require<QPushButton>(*about, "Button1")->click();
                closed_ = true;
                timer_.stop();
            }
        });
        timer_.start();
    }
    bool Closed() const { return closed_; }

private:
    QTimer timer_;
    bool closed_ = false;
};

class Player {
public:
    explicit Player(std::uint64_t seed) : rng_(seed) {
        tk::Random::FixSeed(seed);
        tk::testing::AnswerMessageBoxes([this](const tk::testing::MessageBoxCall&) { return Pick(1, 7); });
        NewWindow();
    }

    // Board, piece and score folded into one number: equal runs give equal numbers.
    std::uint64_t Fingerprint() const {
        std::uint64_t h = 1469598103934665603ull;
        auto mix = [&h](std::int64_t v) { h = (h ^ static_cast<std::uint64_t>(v)) * 1099511628211ull; };
        if (const TDispGroup* g = form_->Game()) {
            for (const auto& row : g->Board())
                for (Cell v : row) mix(static_cast<int>(v));
            mix(g->Score());
            mix(g->Piece().X);
            mix(g->Piece().Y);
            mix(g->Piece().Kind);
            mix(g->Interval());
        }
        return h;
    }

    // A failed piece stays at the spawn place with the timer off; a piece
    // landed by Down while paused lies lower, but for a stack at the very top.
    static bool Failed(const TDispGroup& g) {
        return g.Piece().Falling == 0 && g.Piece().X == 7 && g.Piece().Y == 2 && !g.Running();
    }

    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

    // One random event; returns what it was, for the failure message.
    std::string Step() {
        const int roll = Pick(0, 99);
        const TDispGroup* game = form_->Game();
        if (game && Failed(*game) && Pick(0, 9) == 0) {
            // A player who sees "Fail!" mostly starts again.
            Action(Pick(0, 1) ? "N13" : "N2")->trigger();
            return "again after a failure";
        }
        if (roll < 55)
            return Key();
        if (roll < 80) {
            if (form_->Game())
                form_->Game()->Tick();
            return "tick";
        }
        if (roll < 90)
            return Command();
        if (roll < 95) {
            QWidget* board = Find<QWidget>("Image1");
            const QPoint at(Pick(0, board->width() - 1), Pick(0, board->height() - 1));
            QTest::mouseClick(Pick(0, 1) ? board : Find<QWidget>("StatusBar1"), Qt::LeftButton, {}, at);
            return "click";
        }
        WithoutRealTicks([] { QCoreApplication::processEvents(); });
        return "events";
    }

    // What the run went through, printed at the end so a seed's reach can be judged.
    int maxScore = 0;
    int failures = 0;
    int windows = 1;

    void Check(const std::string& what) {
        ASSERT_TRUE(tk::testing::MessageBoxLog().empty()) << "the window shows no messages; after " << what;
        TFormMain& f = *form_;
        if (!f.Game())
            return;
        const TDispGroup& g = *f.Game();
        const tk::Canvas& picture = *Find<tk::ImageView>("Image1")->GetCanvas();
        ASSERT_EQ(Find<QWidget>("Image1")->size(), QSize(256, 336));
        ASSERT_GE(g.Interval(), 1u);
        ASSERT_GE(g.Score(), 0);
        ASSERT_EQ(g.Score() % 15, 0);
        for (int col = 0; col <= 15; ++col) ASSERT_EQ(g.Board()[0][col], Cell::Empty) << "row 0 is never used";
        for (int row = 1; row <= 20; ++row)
            for (int col = 0; col <= 15; ++col) {
                const Cell v = g.Board()[row][col];
                if (row == 1 || row == 20 || col == 0 || col == 15) {
                    ASSERT_EQ(v, Cell::Solid) << "wall at " << col << ", " << row << " after " << what;
                    const tk::Color centre = picture.Pixel(col * 16 + 8, row * 16 + 8);
                    ASSERT_EQ(centre, sheet_.Pixel(8, 8))
                        << "wall drawing at " << col << ", " << row << " after " << what;
                } else {
                    ASSERT_TRUE(v == Cell::Empty || v == Cell::Solid || v == Cell::FullRow)
                        << static_cast<int>(v) << " at " << col << ", " << row;
                }
            }
        const TDiamonds& p = g.Piece();
        maxScore = std::max(maxScore, g.Score());
        // Counted on entering the state; pointers would not replay.
        if (Failed(g) && !wasFailed_)
            ++failures;
        wasFailed_ = Failed(g);
        ASSERT_GE(p.Kind, 1);
        ASSERT_LE(p.Kind, 7);
        ASSERT_TRUE(p.Falling == 0 || p.Falling == 1);
        ASSERT_GE(p.X, 0);
        ASSERT_LE(p.X, 13);
        ASSERT_GE(p.Y, 2);
        ASSERT_LE(p.Y, 18);
        ASSERT_EQ(p.Cells[1][1], 1) << "the centre cell stays";
        if (p.Falling == 0) {
            ASSERT_EQ(p.ImageIndex, 1);
            return;
        }
        ASSERT_GE(p.ImageIndex, 4);
        ASSERT_LE(p.ImageIndex, 14);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (p.Cells[i][j] == 1) {
                    ASSERT_EQ(g.Board()[p.Y + i][p.X + j], Cell::Empty)
                        << "falling piece on a taken cell " << p.X + j << ", " << p.Y + i << " after " << what;
                }
    }

private:
    // A control of the window, found by its design name.
    template <class Control>
    Control* Find(const char* designName) const {
        return tk::testing::Require<Control>(*form_, QString::fromLatin1(designName));
    }
    QAction* Action(const char* designName) const { return Find<QAction>(designName); }

    void NewWindow() {
        form_ = std::make_unique<TFormMain>();
        form_->show();
        // Mostly the first thing a player does; sometimes the window idles first.
        if (Pick(0, 9) != 0)
            Action("N2")->trigger();
    }

    std::string Key() {
        static const Qt::Key keys[] = {Qt::Key_Left,  Qt::Key_Right,  Qt::Key_Up,     Qt::Key_Down,
                                       Qt::Key_Space, Qt::Key_Return, Qt::Key_Escape, Qt::Key_Enter};
        const bool printable = Pick(0, 9) == 0;
        Qt::Key key;
        QString text;
        const TDiamonds* piece = form_->Game() ? &form_->Game()->Piece() : nullptr;
        if (!printable && piece && Pick(0, 4) != 0) {
            // Most keys steer towards a good place, so rows get completed and
            // the game sees its clears; the rest are random.
            Aim(*form_->Game());
            if (piece->Cells != targetCells_ && piece->Kind != 7)
                key = Qt::Key_Up;
            else
                key = piece->X > target_ ? Qt::Key_Left : (piece->X < target_ ? Qt::Key_Right : Qt::Key_Down);
        } else if (printable) {
            const int c = Pick(0x21, 0x7E);
            text = QString(QChar(c));
            key = c >= 'a' && c <= 'z' ? Qt::Key(c - 'a' + Qt::Key_A) : Qt::Key(c);
        } else {
            key = keys[Pick(0, 7)];
        }
        const bool repeat = Pick(0, 3) == 0;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text, repeat);
        QApplication::sendEvent(form_.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text, repeat);
        QApplication::sendEvent(form_.get(), &release);
        return "key " + std::to_string(int(key)) + (repeat ? " (repeat)" : "");
    }

    static bool Fits(const TDispGroup& g, const TMatrix& cells, int x, int y) {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (cells[i][j] == 1) {
                    const int row = y + i;
                    const int col = x + j;
                    if (row < 2 || row > 19 || col < 1 || col > 14 || g.Board()[row][col] != Cell::Empty)
                        return false;
                }
        return true;
    }

    // Picks a turn and column for the current piece: the drop that completes the
    // most rows and leaves the fewest holes and the lowest stack. Turns nearer
    // the current one win ties, so the aim holds still while it is steered to.
    void Aim(const TDispGroup& g) {
        const TDiamonds& p = g.Piece();
        targetCells_ = p.Cells;
        target_ = p.X;
        long best = std::numeric_limits<long>::min();
        TMatrix cells = p.Cells;
        for (int turn = 0; turn < (p.Kind == 7 ? 1 : 4); ++turn, cells = TDiamonds::Rotated(cells))
            for (int x = 0; x <= 13; ++x) {
                if (!Fits(g, cells, x, p.Y))
                    continue;
                int y = p.Y;
                while (Fits(g, cells, x, y + 1)) ++y;
                Grid b = g.Board();
                for (int i = 0; i < 3; ++i)
                    for (int j = 0; j < 3; ++j)
                        if (cells[i][j] == 1)
                            b[y + i][x + j] = Cell::Solid;
                long full = 0, holes = 0, height = 0;
                for (int row = 2; row <= 19; ++row) {
                    bool rowFull = true;
                    for (int col = 1; col <= 14; ++col) rowFull = rowFull && b[row][col] != Cell::Empty;
                    full += rowFull;
                }
                for (int col = 1; col <= 14; ++col) {
                    bool covered = false;
                    for (int row = 2; row <= 19; ++row) {
                        if (b[row][col] != Cell::Empty) {
                            if (!covered)
                                height += 20 - row;
                            covered = true;
                        } else if (covered) {
                            ++holes;
                        }
                    }
                }
                const long value = full * 1000 - holes * 60 - height * 3;
                if (value > best) {
                    best = value;
                    target_ = x;
                    targetCells_ = cells;
                }
            }
    }

    // Runs f, which spins the event loop, with the game's real timer held, so
    // that only the ticks this player fires reach the game and a seed replays
    // exactly. The model's state is the same before and after.
    template <class F>
    void WithoutRealTicks(F f) {
        TDispGroup* game = form_->Game();
        const bool running = game && game->Running();
        if (running)
            game->SetRunning(false);
        f();
        if (running)
            game->SetRunning(true);
    }

    std::string Command() {
        TFormMain& f = *form_;
        QAction* const commands[] = {Action("N2"),  Action("N13"), Action("N21"), Action("N10"), Action("N11"),
                                     Action("N12"), Action("N14"), Action("N9"),  Action("N7")};
        const char* const names[] = {"Start",        "Resume", "Pause/Continue", "Deceleration", "Speed",
                                     "Normal speed", "Grid",   "About",          "Exit"};
        // Games should last: Start, Resume, About and Exit (which ends the
        // program, so a new one starts) are rare.
        static const int weights[] = {3, 3, 300, 150, 150, 100, 287, 5, 2};
        int roll = Pick(0, 999);
        int i = 0;
        while (roll >= weights[i]) roll -= weights[i++];
        if (commands[i] == Action("N9")) {
            WithoutRealTicks([&] {
                AboutCloser closer;
                commands[i]->trigger();
                EXPECT_TRUE(closer.Closed());
            });
        } else if (commands[i] == Action("N7")) {
            commands[i]->trigger();
            EXPECT_FALSE(f.isVisible());
            EXPECT_EQ(f.Game(), nullptr);
            NewWindow();
            ++windows;
        } else {
            commands[i]->trigger();
        }
        return names[i];
    }

    bool wasFailed_ = false;
    int target_ = 0;
    TMatrix targetCells_{};
    std::mt19937_64 rng_;
    std::unique_ptr<TFormMain> form_;
    const tk::Canvas sheet_ = tk::LoadBitmapResource(101);
};

// The offscreen platform warns on every fixed-size window; thousands of
// windows would bury the report.
void QuietSizeHints(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QStringLiteral("propagateSizeHints")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

TEST(RandomPlayer, KeepsTheGameConsistent) {
    qInstallMessageHandler(QuietSizeHints);
    const auto run = tk::testing::RandomPlayerRun::FromEnvironment(20000, 20261215);
    const std::uint64_t seed = run.seed;
    const std::uint64_t events = std::uint64_t(run.events);
    SCOPED_TRACE(testing::Message() << "RANDOM_PLAYER_SEED=" << seed);
    Player player(seed);
    for (std::uint64_t n = 1; n <= events; ++n) {
        const std::string what = player.Step();
        SCOPED_TRACE(testing::Message() << "event " << n << ": " << what);
        player.Check(what);
        if (testing::Test::HasFatalFailure() || testing::Test::HasNonfatalFailure())
            return;
    }
    std::printf("seed %llu: %llu events, %d windows, best score %d, %d failures, final state %016llx\n",
                static_cast<unsigned long long>(seed), static_cast<unsigned long long>(events), player.windows,
                player.maxScore, player.failures, static_cast<unsigned long long>(player.Fingerprint()));
}

}  // namespace
