// A seeded random player for the puzzle window: random keys, clicks, menu
// commands, timer ticks, About, solver progress served at random moments, and
// the window's invariants checked after every event.
//   RANDOM_PLAYER_SEED    the seed (default 20261215); a failure prints it
//   RANDOM_PLAYER_EVENTS  the number of events (default 20000)
// The solver's worker runs on its own thread, so how far a search has got when
// an event arrives is not replayed; everything the window decides is.

#include "RandomPlayer.h"
#include "Controls.h"
#include "Positions.h"
#include "Random.h"
#include "Resources.h"
#include "TilePicture.h"
#include "UnitFormAbout.h"
#include "Widgets.h"
#include "WorkerThread.h"
#include "progress.h"
#include "spuzz.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <map>
#include <random>
#include <string>

namespace {

class Player {
public:
    explicit Player(std::uint64_t seed) : rng_(seed) { Create(); }
    ~Player() {
        if (form_)
            delete form_.data();
        tk::ServeWindowThreadQueue();
    }

    void Create() {
        form_ = new TForm1;
        form2_ = form_->findChild<TForm2*>(QStringLiteral("Form2"));
        form_->show();
        form_->activateWindow();
    }

    QAction* Command(const char* name) const { return form_->findChild<QAction*>(QString::fromLatin1(name)); }
    // The progress window's button bears a tile's design name too: tiles are looked for on the backdrop.
    QPushButton* Tile(int k) const {
        return form_->findChild<QWidget*>(QStringLiteral("Panel3"))
            ->findChild<QPushButton*>(QStringLiteral("Button%1").arg(k + 1));
    }
    QPushButton* ProgressButton() const { return form2_->findChild<QPushButton*>(QStringLiteral("Button1")); }

    int Pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }

    // One random event; returns its name for the trace.
    std::string Event() {
        switch (Pick(16)) {
            case 0:
            case 1: {
                const int k = Pick(9);
                if (!Tile(k)->isVisible())
                    return "click on the blank";
                QTest::mouseClick(Tile(k), Qt::LeftButton);
                return "click tile " + std::to_string(k);
            }
            case 2: {
                static const Qt::Key keys[] = {Qt::Key_Left,  Qt::Key_Right,  Qt::Key_Up,  Qt::Key_Down, Qt::Key_Return,
                                               Qt::Key_Space, Qt::Key_Escape, Qt::Key_Tab, Qt::Key_A,    Qt::Key_5};
                const Qt::Key key = keys[Pick(10)];
                QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : form_.data();
                if (form2_->isVisible() && Pick(3) == 0)
                    target = form2_;
                QTest::keyClick(target, key);
                return "key " + std::to_string(key);
            }
            case 3: Command("NNewGame")->trigger(); return "New Game";
            case 4: Command("Progress1")->trigger(); return "Progress";
            case 5: Command("NextMove")->trigger(); return "Next Move";
            case 6: Command("NSolve")->trigger(); return "Solve";
            case 7:
            case 8:
                if (!form_->TestSeam().replayTimer.Enabled())
                    return "replay timer off";
                form_->TestSeam().replayTimer.Fire();
                return "replay tick";
            case 9:
                if (!form2_->TestSeam().animationTimer.Enabled())
                    return "animation timer off";
                form2_->TestSeam().animationTimer.Fire();
                return "animation tick";
            case 10:
                if (!form2_->isVisible())
                    return "progress window hidden";
                QTest::mouseClick(ProgressButton(), Qt::LeftButton);
                return "progress button";
            case 11:
            case 12:
                // The event loop getting round to the worker's hand-offs.
                return "served " + std::to_string(tk::ServeWindowThreadQueue());
            case 13:
                if (Pick(4) == 0) {
                    form_->TestSeam().solver.WaitFor();
                    return "wait for the solver";
                }
                QCoreApplication::processEvents();
                return "process events";
            case 14:
                if (Pick(10) != 0)
                    return "no About";
                QTimer::singleShot(0, [] {
                    if (auto* about = qobject_cast<TFormAbout*>(QApplication::activeModalWidget()))
                        tk::testing::Require<QPushButton>(*about, "Button1")->click();
                });
                Command("NAbout")->trigger();
                return "About";
            default:
                if (Pick(40) != 0)
                    return "no Quit";
                Command("NQuit")->trigger();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                EXPECT_TRUE(form_.isNull()) << "Quit frees the window";
                Create();
                return "Quit and start again";
        }
    }

    void CheckInvariants() {
        // The board as the tiles show it: each named after its number, the blank's button "Blank" and hidden.
        TMove::TCells cells{};
        for (int k = 0; k < 9; ++k) {
            const QString name = Tile(k)->accessibleName();
            cells[k] = name == QStringLiteral("Blank") ? 0 : name.mid(5).toInt();
        }
        std::array<int, 9> seen{};
        for (int v : cells) {
            ASSERT_TRUE(v >= 0 && v <= 8) << Text(cells);
            ASSERT_EQ(seen[v]++, 0) << "not a permutation: " << Text(cells);
        }
        int inversions = 0;
        for (int i = 0; i < 9; ++i)
            for (int j = i + 1; j < 9; ++j) inversions += cells[i] && cells[j] && cells[i] > cells[j];
        ASSERT_EQ(inversions % 2, 0) << "the board left the goal's class: " << Text(cells);
        for (int k = 0; k < 9; ++k) {
            const int v = cells[k];
            ASSERT_EQ(Tile(k)->isVisibleTo(form_), v != 0) << "tile " << k;
            if (v != 0) {
                // Each icon is compared with its picture once, then known by its key.
                const QIcon icon = Tile(k)->icon();
                const auto known = iconTiles_.find(icon.cacheKey());
                if (known == iconTiles_.end()) {
                    ASSERT_TRUE(ShowsTilePicture(icon, v)) << "picture of tile " << k;
                    iconTiles_[icon.cacheKey()] = v;
                } else {
                    ASSERT_EQ(known->second, v) << "picture of tile " << k;
                }
            }
        }
        // The four commands switch together.
        const bool enabled = Command("NNewGame")->isEnabled();
        ASSERT_EQ(Command("NSolve")->isEnabled(), enabled);
        ASSERT_EQ(Command("NextMove")->isEnabled(), enabled);
        ASSERT_EQ(Command("Progress1")->isEnabled(), enabled);
        ASSERT_TRUE(Command("NAbout")->isEnabled() && Command("NQuit")->isEnabled());
        // Nothing reads a solver's results while its worker runs.
        const TForm1::TTestSeam seam = form_->TestSeam();
        const bool running = seam.solver.Started() && !seam.solver.Finished();
        if (running) {
            ASSERT_FALSE(seam.replayTimer.Enabled()) << "replay timer during a search";
            ASSERT_FALSE(seam.haveSolution) << "solution marked while searching";
        }
        if (seam.haveSolution) {
            ASSERT_EQ(seam.solver.Outcome(), soSolved);
        }
        if (!running && seam.solver.Started()) {
            ASSERT_NE(seam.solver.Outcome(), soNoSolution) << "every board can reach the goal";
        }
        // The index belongs to the finished solver's list (a new search sets it when it ends).
        if (!running) {
            const int n = static_cast<int>(seam.solver.Solution().size());
            ASSERT_TRUE(seam.replayIndex >= 0 && seam.replayIndex <= n) << seam.replayIndex << " of " << n;
        }
        static const QRegularExpression status(
            QStringLiteral("^(Move: \\d+|Position solved in \\d+ move\\(s\\)\\.|Please wait\\.\\.\\.|"
                           "\\d+/\\d+|Break requested\\.|)$"));
        const QString text = form_->findChild<QLabel*>(QStringLiteral("StatusBar1"))->text();
        ASSERT_TRUE(status.match(text).hasMatch()) << text.toStdString();
        const QRegularExpressionMatch step = QRegularExpression(QStringLiteral("^(\\d+)/(\\d+)$")).match(text);
        if (step.hasMatch()) {
            ASSERT_GE(step.captured(1).toInt(), 1);
            ASSERT_LE(step.captured(1).toInt(), step.captured(2).toInt());
        }
        // The progress window's button tells whether it is animating.
        ASSERT_EQ(ProgressButton()->text() == QStringLiteral("Cancel"), form2_->TestSeam().animationTimer.Enabled());
        // The animation shows one of its eight frames, once it has shown any.
        if (const tk::Canvas* shown = form2_->findChild<tk::ImageView*>(QStringLiteral("Image1"))->GetCanvas()) {
            ASSERT_TRUE(std::any_of(frames_.begin(), frames_.end(),
                                    [&](const QImage& frame) { return frame == shown->Image(); }));
        }
    }

private:
    std::mt19937_64 rng_;
    // Tile numbers by the key of the icon that was found to show them.
    std::map<qint64, int> iconTiles_;
    const std::array<QImage, 8> frames_ = [] {
        std::array<QImage, 8> frames;
        for (int i = 0; i < 8; ++i) frames[i] = tk::LoadBitmapResource(QStringLiteral("ANI%1").arg(i + 1)).Image();
        return frames;
    }();
    QPointer<TForm1> form_;
    TForm2* form2_ = nullptr;
};

TEST(RandomPlayer, KeepsThePuzzleWindowConsistent) {
    const auto run = tk::testing::RandomPlayerRun::FromEnvironment(20000, 20261215);
    const std::uint64_t seed = run.seed;
    const std::uint64_t events = std::uint64_t(run.events);
    tk::Random::FixSeed(seed);
    Player player(seed);
    for (std::uint64_t i = 0; i < events; ++i) {
        const std::string what = player.Event();
        SCOPED_TRACE("seed " + std::to_string(seed) + ", event " + std::to_string(i) + ": " + what);
        player.CheckInvariants();
        if (::testing::Test::HasFatalFailure() || ::testing::Test::HasNonfatalFailure())
            FAIL() << "replay with RANDOM_PLAYER_SEED=" << seed;
    }
}

}  // namespace
