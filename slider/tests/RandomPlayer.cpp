// A seeded random player for the puzzle window: random keys, clicks, menu
// commands, timer ticks, About, solver progress served at random moments, and
// the window's invariants checked after every event.
//   RANDOM_PLAYER_SEED    the seed (default 20261215); a failure prints it
//   RANDOM_PLAYER_EVENTS  the number of events (default 20000)
// The solver's worker runs on its own thread, so how far a search has got when
// an event arrives is not replayed; everything the window decides is.

#include "RandomPlayer.h"
#include "Positions.h"
#include "Random.h"
#include "UnitFormAbout.h"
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
        form2_ = form_->progressForm;
        form_->show();
        form_->activateWindow();
    }

    int Pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }

    // One random event; returns its name for the trace.
    std::string Event() {
        switch (Pick(16)) {
            case 0:
            case 1: {
                const int k = Pick(9);
                if (!form_->Tiles[k]->isVisible())
                    return "click on the blank";
                QTest::mouseClick(form_->Tiles[k], Qt::LeftButton);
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
            case 3: form_->NNewGame->trigger(); return "New Game";
            case 4: form_->progressAction->trigger(); return "Progress";
            case 5: form_->NextMove->trigger(); return "Next Move";
            case 6: form_->NSolve->trigger(); return "Solve";
            case 7:
            case 8:
                if (!form_->replayTimer.Enabled())
                    return "replay timer off";
                form_->replayTimer.Fire();
                return "replay tick";
            case 9:
                if (!form2_->animationTimer.Enabled())
                    return "animation timer off";
                form2_->animationTimer.Fire();
                return "animation tick";
            case 10:
                if (!form2_->isVisible())
                    return "progress window hidden";
                QTest::mouseClick(form2_->cancelButton, Qt::LeftButton);
                return "progress button";
            case 11:
            case 12:
                // The event loop getting round to the worker's hand-offs.
                return "served " + std::to_string(tk::ServeWindowThreadQueue());
            case 13:
                if (Pick(4) == 0) {
                    form_->Solver->WaitFor();
                    return "wait for the solver";
                }
                QCoreApplication::processEvents();
                return "process events";
            case 14:
                if (Pick(10) != 0)
                    return "no About";
                QTimer::singleShot(0, [] {
                    if (auto* about = qobject_cast<TFormAbout*>(QApplication::activeModalWidget()))
                        about->CloseButtonClick();
                });
                form_->NAbout->trigger();
                return "About";
            default:
                if (Pick(40) != 0)
                    return "no Quit";
                form_->NQuit->trigger();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                EXPECT_TRUE(form_.isNull()) << "Quit frees the window";
                Create();
                return "Quit and start again";
        }
    }

    void CheckInvariants() {
        const TMove& p = *form_->Position;
        std::array<int, 9> seen{};
        for (int v : p.Cells) {
            ASSERT_TRUE(v >= 0 && v <= 8) << Text(p.Cells);
            ASSERT_EQ(seen[v]++, 0) << "not a permutation: " << Text(p.Cells);
        }
        int inversions = 0;
        for (int i = 0; i < 9; ++i)
            for (int j = i + 1; j < 9; ++j) inversions += p.Cells[i] && p.Cells[j] && p.Cells[i] > p.Cells[j];
        ASSERT_EQ(inversions % 2, 0) << "the board left the goal's class: " << Text(p.Cells);
        ASSERT_EQ(p.Cells[form_->Blank], 0);
        for (int k = 0; k < 9; ++k) {
            const int v = p.Cells[k];
            ASSERT_EQ(form_->Tiles[k]->isVisibleTo(form_->backdrop), v != 0) << "tile " << k;
            if (v != 0) {
                ASSERT_EQ(form_->Tiles[k]->icon().pixmap(32, 32).toImage(), form_->tilePictures[v].toImage())
                    << "picture of tile " << k;
            }
        }
        // The four commands switch together.
        const bool enabled = form_->NNewGame->isEnabled();
        ASSERT_EQ(form_->NSolve->isEnabled(), enabled);
        ASSERT_EQ(form_->NextMove->isEnabled(), enabled);
        ASSERT_EQ(form_->progressAction->isEnabled(), enabled);
        ASSERT_TRUE(form_->NAbout->isEnabled() && form_->NQuit->isEnabled());
        // Nothing reads a solver's results while its worker runs.
        const bool running = form_->Solver->Started() && !form_->Solver->Finished();
        if (running) {
            ASSERT_FALSE(form_->replayTimer.Enabled()) << "replay timer during a search";
            ASSERT_FALSE(form_->HaveSolution) << "solution marked while searching";
        }
        if (form_->HaveSolution) {
            ASSERT_EQ(form_->Solver->Outcome(), soSolved);
        }
        if (!running && form_->Solver->Started()) {
            ASSERT_NE(form_->Solver->Outcome(), soNoSolution) << "every board can reach the goal";
        }
        // The index belongs to the finished solver's list (a new search sets it when it ends).
        if (!running) {
            const int n = static_cast<int>(form_->Solver->Solution().size());
            ASSERT_TRUE(form_->ReplayIndex >= 0 && form_->ReplayIndex <= n) << form_->ReplayIndex << " of " << n;
        }
        static const QRegularExpression status(
            QStringLiteral("^(Move: \\d+|Position solved in \\d+ move\\(s\\)\\.|Please wait\\.\\.\\.|"
                           "\\d+/\\d+|Break requested\\.|)$"));
        const QString text = form_->statusLine->text();
        ASSERT_TRUE(status.match(text).hasMatch()) << text.toStdString();
        const QRegularExpressionMatch step = QRegularExpression(QStringLiteral("^(\\d+)/(\\d+)$")).match(text);
        if (step.hasMatch()) {
            ASSERT_GE(step.captured(1).toInt(), 1);
            ASSERT_LE(step.captured(1).toInt(), step.captured(2).toInt());
        }
        // The progress window's button tells whether it is animating.
        ASSERT_EQ(form2_->cancelButton->text() == QStringLiteral("Cancel"), form2_->animationTimer.Enabled());
        ASSERT_TRUE(form2_->FrameIndex >= 1 && form2_->FrameIndex <= 8);
    }

private:
    std::mt19937_64 rng_;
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
