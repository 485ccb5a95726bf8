#include "Positions.h"
#include "Random.h"
#include "UnitFormAbout.h"
#include "Widgets.h"
#include "WorkerThread.h"
#include "progress.h"
#include "spuzz.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <deque>
#include <thread>

namespace {

using namespace std::chrono_literals;

const char* const Hard = "8 6 7 / 2 5 4 / 3 _ 1";       // 31 moves: the search takes many expansions
const char* const ThreeAway = "1 2 3 / 4 _ 6 / 7 5 8";  // up... solved by down, right

bool IsPermutation(const TMove::TCells& c) {
    std::array<int, 9> seen{};
    for (int v : c) {
        if (v < 0 || v > 8 || seen[v]++)
            return false;
    }
    return true;
}

// Inversions among the tiles: even for every board that can reach the goal.
int Inversions(const TMove::TCells& c) {
    int n = 0;
    for (int i = 0; i < 9; ++i)
        for (int j = i + 1; j < 9; ++j) n += c[i] && c[j] && c[i] > c[j];
    return n;
}

class SliderWindow : public ::testing::Test {
protected:
    void SetUp() override {
        form_ = new TForm1;
        form2_ = form_->progressForm;
        form2_->timeOfDay = [this] { return clock_; };
    }
    void TearDown() override {
        if (form_)
            delete form_.data();
        tk::ServeWindowThreadQueue();
    }

    // Puts a board on the window as a new game would, with a chosen move count.
    void SetBoard(const char* text, int moves = 0) {
        form_->Position = std::make_unique<TMove>(Cells(text));
        form_->MoveCount = moves;
        form_->ShowPosition(*form_->Position);
        form_->HaveSolution = false;
    }
    std::string Board() const { return Text(form_->Position->Cells); }
    bool CommandsEnabled() const {
        const bool e = form_->NNewGame->isEnabled();
        EXPECT_EQ(form_->NSolve->isEnabled(), e);
        EXPECT_EQ(form_->NextMove->isEnabled(), e);
        EXPECT_EQ(form_->progressAction->isEnabled(), e);
        EXPECT_TRUE(form_->NAbout->isEnabled());
        EXPECT_TRUE(form_->NQuit->isEnabled());
        return e;
    }
    // Waits until the worker blocks in a hand-off or has handed over its completion.
    static void AwaitHandOff() {
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (tk::PendingWindowThreadCalls() == 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(100us);
        ASSERT_GT(tk::PendingWindowThreadCalls(), 0);
    }
    // Every tile shows its digit's picture; the blank's tile is hidden.
    void ExpectTilesMatchBoard() {
        for (int k = 0; k < 9; ++k) {
            const int v = form_->Position->Cells[k];
            EXPECT_EQ(form_->Tiles[k]->isVisibleTo(form_->backdrop), v != 0) << k;
            if (v != 0) {
                EXPECT_EQ(form_->Tiles[k]->icon().pixmap(32, 32).toImage(), form_->tilePictures[v].toImage()) << k;
            }
        }
        EXPECT_EQ(form_->Position->Cells[form_->Blank], 0);
    }

    QPointer<TForm1> form_;
    TForm2* form2_ = nullptr;
    double clock_ = 0.5;  // noon
};

TEST_F(SliderWindow, StartsShuffledWithTheDesignedLayout) {
    EXPECT_EQ(form_->windowTitle(), "Slider");
    EXPECT_EQ(form_->backdrop->size(), QSize(341, 366));
    EXPECT_EQ(form_->statusLine->geometry(), QRect(0, 347, 341, 19));
    EXPECT_EQ(form_->boardFrame->geometry(), QRect(8, 8, 326, 337));
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(form_->Tiles[k]->geometry(), QRect(16 + 103 * (k % 3), 16 + 103 * (k / 3), 104, 104));
        EXPECT_EQ(form_->Tiles[k]->property("Tag").toInt(), k);
    }
    EXPECT_EQ(form_->statusLine->text(), "Move: 0");
    EXPECT_TRUE(form_->progressAction->isChecked());
    EXPECT_FALSE(form_->replayTimer.Enabled());
    EXPECT_EQ(form_->replayTimer.Interval(), 1500u);
    EXPECT_TRUE(CommandsEnabled());
    EXPECT_FALSE(form_->HaveSolution);
    EXPECT_FALSE(form_->Solver->Started());
    ASSERT_TRUE(IsPermutation(form_->Position->Cells));
    EXPECT_EQ(Inversions(form_->Position->Cells) % 2, 0) << "every shuffle can reach the goal";
    ExpectTilesMatchBoard();
    EXPECT_FALSE(form2_->isVisible());
    for (const QPixmap& p : std::vector<QPixmap>(form_->tilePictures.begin() + 1, form_->tilePictures.end())) {
        EXPECT_EQ(p.size(), QSize(32, 32));
        EXPECT_TRUE(p.hasAlphaChannel());
    }
}

TEST_F(SliderWindow, MenuBarHasTheDesignedCaptionsAccessKeysAndShortcuts) {
    const QList<QAction*> bar = form_->menuBar()->actions();
    ASSERT_EQ(bar.size(), 4);
    EXPECT_EQ(bar[0]->menu(), form_->NGame);
    EXPECT_EQ(bar[1]->menu(), form_->NSolution);
    // About and Quit are commands on the bar itself.
    EXPECT_EQ(bar[2], form_->NAbout);
    EXPECT_EQ(bar[3], form_->NQuit);
    EXPECT_EQ(form_->NAbout->menu(), nullptr);
    EXPECT_EQ(form_->NQuit->menu(), nullptr);
    const QList<QAction*> game = form_->NGame->actions();
    ASSERT_EQ(game.size(), 1);
    EXPECT_EQ(game[0], form_->NNewGame);
    const QList<QAction*> solution = form_->NSolution->actions();
    ASSERT_EQ(solution.size(), 4);
    EXPECT_EQ(solution[0], form_->progressAction);
    EXPECT_EQ(solution[1], form_->solutionSeparator);
    EXPECT_TRUE(form_->solutionSeparator->isSeparator());
    EXPECT_EQ(solution[2], form_->NextMove);
    EXPECT_EQ(solution[3], form_->NSolve);
    EXPECT_TRUE(form_->progressAction->isCheckable());

    struct Command {
        QAction* action;
        const char* caption;
        Qt::Key accessKey;
        QKeySequence shortcut;
    };
    const Command commands[] = {
        {bar[0], "&Game", Qt::Key_G, {}},
        {form_->NNewGame, "&New Game", Qt::Key_N, QKeySequence(Qt::CTRL | Qt::Key_N)},
        {bar[1], "&Solution", Qt::Key_S, {}},
        {form_->progressAction, "&Progress", Qt::Key_P, {}},
        {form_->NextMove, "Next &Move", Qt::Key_M, QKeySequence(Qt::CTRL | Qt::Key_M)},
        {form_->NSolve, "&Solve", Qt::Key_S, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {form_->NAbout, "&About", Qt::Key_A, {}},
        {form_->NQuit, "&Quit", Qt::Key_Q, {}},
    };
    for (const Command& c : commands) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(c.action->text(), c.caption);
        EXPECT_EQ(QKeySequence::mnemonic(c.action->text()), QKeySequence(Qt::ALT | c.accessKey));
        EXPECT_EQ(c.action->shortcut(), c.shortcut);
    }
}

// Tests and accessibility tools find every control by the name of its design.
TEST_F(SliderWindow, EveryControlBearsItsDesignName) {
    const std::pair<const char*, QObject*> puzzle[] = {
        {"MainMenu1", form_->menuBar()},
        {"NGame", form_->NGame},
        {"NNewGame", form_->NNewGame},
        {"NSolution", form_->NSolution},
        {"NextMove", form_->NextMove},
        {"NSolve", form_->NSolve},
        {"NAbout", form_->NAbout},
        {"NQuit", form_->NQuit},
        {"Progress1", form_->progressAction},
        {"N1", form_->solutionSeparator},
        {"Panel3", form_->backdrop},
        {"Panel4", form_->boardFrame},
        {"StatusBar1", form_->statusLine},
        {"Form2", form2_},
    };
    EXPECT_EQ(form_->objectName(), "Form1");
    for (const auto& [name, control] : puzzle) {
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(form_->findChild<QObject*>(QString::fromLatin1(name)), control) << name;
    }
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(form_->findChild<QPushButton*>(QStringLiteral("Button%1").arg(k + 1)), form_->Tiles[k]) << k;

    const std::pair<const char*, QObject*> progress[] = {
        {"Image1", form2_->animationImage},  {"Label1", form2_->headingLabel},
        {"Label2", form2_->expandedCaption}, {"Label5", form2_->expandedCountLabel},
        {"Label4", form2_->waitingCaption},  {"Label3", form2_->waitingCountLabel},
        {"Label6", form2_->timeCaption},     {"LabelTime", form2_->LabelTime},
        {"Button1", form2_->cancelButton},
    };
    for (const auto& [name, control] : progress) {
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(form2_->findChild<QObject*>(QString::fromLatin1(name)), control) << name;
    }
}

// The shortcuts reach their commands from the keyboard, and a disabled
// command ignores its shortcut.
TEST_F(SliderWindow, ShortcutsRunTheirCommandsUnlessDisabled) {
    form_->progressAction->trigger();  // no progress window
    form_->show();
    QApplication::setActiveWindow(form_);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_));

    SetBoard(ThreeAway, 5);
    std::deque<int> draws;
    for (int i = 0; i < 1001; ++i) draws.push_back(i % 2);
    tk::Random::Script(draws);
    QTest::keyClick(form_, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(tk::Random::ScriptedLeft(), 0u) << "Ctrl+N starts a new game";
    EXPECT_EQ(form_->MoveCount, 0);
    EXPECT_EQ(form_->statusLine->text(), "Move: 0");

    SetBoard(ThreeAway);
    QTest::keyClick(form_, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(form_->SolveMode, smNextMove);
    EXPECT_EQ(form_->statusLine->text(), "Please wait...");
    form_->Solver->WaitFor();
    EXPECT_EQ(form_->statusLine->text(), "1/2") << "Ctrl+M shows one step";
    EXPECT_FALSE(form_->replayTimer.Enabled());

    SetBoard(ThreeAway);
    QTest::keyClick(form_, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(form_->SolveMode, smSolve);
    EXPECT_EQ(form_->statusLine->text(), "Please wait...");
    form_->Solver->WaitFor();
    EXPECT_TRUE(form_->replayTimer.Enabled()) << "Ctrl+S replays the solution";
    form_->replayTimer.SetEnabled(false);

    SetBoard(ThreeAway, 5);
    form_->SetControlsEnabled(false);
    const TSolver* solver = form_->Solver.get();
    for (Qt::Key key : {Qt::Key_N, Qt::Key_M, Qt::Key_S}) QTest::keyClick(form_, key, Qt::ControlModifier);
    EXPECT_EQ(form_->MoveCount, 5);
    EXPECT_EQ(Board(), ThreeAway);
    EXPECT_EQ(form_->Solver.get(), solver) << "no search was started";
    EXPECT_EQ(form_->statusLine->text(), "Move: 5");
}

TEST_F(SliderWindow, NewGameShufflesWithScriptedDrawsAndResetsTheCount) {
    SetBoard("1 2 3 / 4 5 6 / 7 8 _", 17);
    // The walk starts from the board and takes the scripted move indexes in turn.
    std::deque<int> draws;
    for (int i = 0; i < 1001; ++i) draws.push_back(i % 2);
    tk::Random::Script(draws);
    form_->NNewGame->trigger();
    TMove expected(Cells("1 2 3 / 4 5 6 / 7 8 _"));
    for (int i = 0; i < 1001; ++i) expected = TMove(expected.Successor(i % 2)->Cells);
    EXPECT_EQ(form_->Position->Cells, expected.Cells);
    EXPECT_EQ(tk::Random::ScriptedLeft(), 0u);
    EXPECT_EQ(form_->MoveCount, 0);
    EXPECT_EQ(form_->statusLine->text(), "Move: 0");
    ExpectTilesMatchBoard();
}

struct ClickCase {
    const char* before;
    int tile;
    const char* after;  // the same board when the click is ignored
    const char* status;
};

class TileClicks : public SliderWindow, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(TileClicks, OnlyNeighboursOfTheBlankMove) {
    const ClickCase& c = GetParam();
    SetBoard(c.before, 22);
    form_->Tiles[c.tile]->click();
    EXPECT_EQ(Board(), c.after);
    EXPECT_EQ(form_->statusLine->text(), c.status);
    ExpectTilesMatchBoard();
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, TileClicks,
    ::testing::Values(ClickCase{"1 2 3 / 4 5 6 / 7 _ 8", 4, "1 2 3 / 4 _ 6 / 7 5 8", "Move: 23"},  // above
                      ClickCase{"1 2 3 / 4 5 6 / 7 _ 8", 6, "1 2 3 / 4 5 6 / _ 7 8", "Move: 23"},  // left
                      ClickCase{"1 2 3 / 4 5 6 / 7 _ 8", 8, "1 2 3 / 4 5 6 / 7 8 _", "Position solved in 23 move(s)."},
                      ClickCase{"1 2 3 / 4 _ 6 / 7 5 8", 7, "1 2 3 / 4 5 6 / 7 _ 8", "Move: 23"},  // below
                      ClickCase{"1 2 3 / 4 5 6 / 7 _ 8", 3, "1 2 3 / 4 5 6 / 7 _ 8", "Move: 22"},  // diagonal
                      ClickCase{"1 2 3 / 4 5 6 / 7 _ 8", 5, "1 2 3 / 4 5 6 / 7 _ 8", "Move: 22"},  // diagonal
                      ClickCase{"1 2 3 / 4 5 6 / 7 _ 8", 1, "1 2 3 / 4 5 6 / 7 _ 8", "Move: 22"},  // two cells away
                      // Row ends do not wrap: cell 2 and cell 3 are not neighbours.
                      ClickCase{"1 2 3 / _ 4 5 / 6 7 8", 2, "1 2 3 / _ 4 5 / 6 7 8", "Move: 22"}));

TEST_F(SliderWindow, ClicksGoOnCountingAfterTheGoal) {
    SetBoard("1 2 3 / 4 5 6 / 7 _ 8", 22);
    form_->Tiles[8]->click();
    EXPECT_EQ(form_->statusLine->text(), "Position solved in 23 move(s).");
    form_->Tiles[5]->click();
    EXPECT_EQ(form_->statusLine->text(), "Move: 24");
}

TEST_F(SliderWindow, SolveOnTheGoalShowsTheGoalAgainAsOneStep) {
    form_->progressAction->trigger();  // no progress window
    EXPECT_FALSE(form_->progressAction->isChecked());
    SetBoard("1 2 3 / 4 5 6 / 7 8 _");
    form_->NSolve->trigger();
    EXPECT_EQ(form_->statusLine->text(), "Please wait...");
    EXPECT_FALSE(CommandsEnabled());
    form_->Solver->WaitFor();
    EXPECT_EQ(form_->statusLine->text(), "");
    EXPECT_TRUE(form_->replayTimer.Enabled());
    EXPECT_FALSE(CommandsEnabled());
    EXPECT_FALSE(form2_->isVisible());
    form_->replayTimer.Fire();
    EXPECT_EQ(form_->statusLine->text(), "1/1");
    EXPECT_EQ(Board(), "1 2 3 / 4 5 6 / 7 8 _");
    EXPECT_FALSE(form_->replayTimer.Enabled());
    EXPECT_TRUE(CommandsEnabled());
}

TEST_F(SliderWindow, NextMoveStepsThroughTheSolution) {
    SetBoard(ThreeAway, 4);
    form_->NextMove->trigger();
    EXPECT_EQ(form_->statusLine->text(), "Please wait...");
    form_->Solver->WaitFor();
    EXPECT_EQ(Board(), "1 2 3 / 4 5 6 / 7 _ 8");
    EXPECT_EQ(form_->statusLine->text(), "1/2");
    EXPECT_TRUE(CommandsEnabled());
    EXPECT_FALSE(form_->replayTimer.Enabled());
    form_->NextMove->trigger();
    EXPECT_EQ(Board(), "1 2 3 / 4 5 6 / 7 8 _");
    EXPECT_EQ(form_->statusLine->text(), "2/2");
    // The whole solution was shown: nothing changes any more.
    form_->NextMove->trigger();
    EXPECT_FALSE(form_->replayTimer.Enabled());
    form_->NSolve->trigger();
    form_->replayTimer.Fire();
    EXPECT_EQ(Board(), "1 2 3 / 4 5 6 / 7 8 _");
    EXPECT_EQ(form_->statusLine->text(), "2/2");
    EXPECT_FALSE(form_->replayTimer.Enabled());
    EXPECT_TRUE(CommandsEnabled());
    EXPECT_EQ(form_->MoveCount, 4) << "replay steps are not the player's moves";
}

TEST_F(SliderWindow, SolveReplaysWithCommandsDisabledAndEscPausesIt) {
    form_->progressAction->trigger();
    SetBoard("1 2 3 / 4 5 6 / _ 7 8");
    form_->NSolve->trigger();
    form_->Solver->WaitFor();
    EXPECT_FALSE(CommandsEnabled());
    form_->replayTimer.Fire();
    EXPECT_EQ(form_->statusLine->text(), "1/2");
    EXPECT_EQ(Board(), "1 2 3 / 4 5 6 / 7 _ 8");
    EXPECT_FALSE(CommandsEnabled());
    // Esc: the replay stops where it is; the solution stays.
    QTest::keyClick(form_, Qt::Key_Escape);
    EXPECT_FALSE(form_->replayTimer.Enabled());
    EXPECT_TRUE(CommandsEnabled());
    EXPECT_TRUE(form_->HaveSolution);
    // Solve continues the replay from the next step, the commands left enabled.
    form_->NSolve->trigger();
    EXPECT_TRUE(form_->replayTimer.Enabled());
    EXPECT_TRUE(CommandsEnabled());
    form_->replayTimer.Fire();
    EXPECT_EQ(form_->statusLine->text(), "2/2");
    EXPECT_EQ(Board(), "1 2 3 / 4 5 6 / 7 8 _");
    EXPECT_FALSE(form_->replayTimer.Enabled());
    EXPECT_FALSE(form_->Solver->Started() && !form_->Solver->Finished());
}

TEST_F(SliderWindow, TileClickDuringAReplayIsOverwrittenByTheNextStep) {
    form_->progressAction->trigger();
    SetBoard("1 2 3 / 4 5 6 / _ 7 8");
    form_->NSolve->trigger();
    form_->Solver->WaitFor();
    form_->Tiles[3]->click();  // above the blank
    EXPECT_EQ(Board(), "1 2 3 / _ 5 6 / 4 7 8");
    EXPECT_FALSE(form_->HaveSolution);
    EXPECT_TRUE(form_->replayTimer.Enabled());
    form_->replayTimer.Fire();
    EXPECT_EQ(Board(), "1 2 3 / 4 5 6 / 7 _ 8");
    form_->replayTimer.Fire();
    EXPECT_EQ(Board(), "1 2 3 / 4 5 6 / 7 8 _");
    EXPECT_EQ(form_->statusLine->text(), "2/2");
}

TEST_F(SliderWindow, ProgressWindowAccompaniesASolveAndItsClicksAndEsc) {
    form_->move(400, 120);
    SetBoard(Hard);
    form_->NSolve->trigger();
    // The worker waits in its first hand-off: the window is still fully in control.
    AwaitHandOff();
    EXPECT_TRUE(form2_->isVisible());
    EXPECT_EQ(form2_->pos(), QPoint(400 - 226, 120));
    EXPECT_EQ(form2_->cancelButton->text(), "Cancel");
    EXPECT_TRUE(form2_->animationTimer.Enabled());
    EXPECT_EQ(form2_->LabelTime->text(), "0:00:00");
    EXPECT_EQ(form2_->FrameIndex, 2) << "the first frame is shown at once";
    EXPECT_EQ(form2_->animationImage->GetCanvas()->Image(), form2_->Frames[0].Image());
    // A tile click and Esc while the search runs.
    const int blank = form_->Blank;
    form_->Tiles[blank - 3]->click();
    EXPECT_EQ(form_->Blank, blank - 3);
    EXPECT_FALSE(CommandsEnabled());
    QTest::keyClick(form_, Qt::Key_Escape);
    EXPECT_TRUE(CommandsEnabled());
    EXPECT_FALSE(form_->Solver->Terminated());
    // Each served hand-off is one expansion; more may be handed over while serving.
    const int served = tk::ServeWindowThreadQueue();
    EXPECT_GE(served, 1);
    EXPECT_EQ(form2_->expandedCountLabel->text(), QString::number(served));
    // Esc on the progress window presses its button: hidden, then the break.
    QTest::keyClick(form2_, Qt::Key_Escape);
    EXPECT_FALSE(form2_->isVisible());
    EXPECT_EQ(form2_->cancelButton->text(), "Close");
    EXPECT_TRUE(form_->Solver->Terminated());
    EXPECT_EQ(form_->statusLine->text(), "Break requested.");
    EXPECT_TRUE(CommandsEnabled());
    form_->Solver->WaitFor();
    EXPECT_EQ(form_->Solver->Outcome(), soBroken);
    EXPECT_EQ(form_->statusLine->text(), "Break requested.");
    EXPECT_FALSE(form_->HaveSolution);
    EXPECT_FALSE(form_->replayTimer.Enabled());
    EXPECT_FALSE(form2_->OnBreak);
}

TEST_F(SliderWindow, SolveEndStopsTheAnimationAndTheButtonThenOnlyCloses) {
    form_->move(100, 50);  // too close to the screen's left edge
    SetBoard(ThreeAway);
    form_->NSolve->trigger();
    EXPECT_EQ(form2_->pos(), QPoint(0, 50));
    clock_ += 7.0 / 86400;
    form2_->animationTimer.Fire();
    EXPECT_EQ(form2_->LabelTime->text(), "0:00:07");
    form_->Solver->WaitFor();
    EXPECT_TRUE(form2_->isVisible());
    EXPECT_EQ(form2_->cancelButton->text(), "Close");
    EXPECT_FALSE(form2_->animationTimer.Enabled());
    EXPECT_EQ(form2_->expandedCountLabel->text(), QString::number(form_->Solver->ClosedCount()));
    EXPECT_EQ(form2_->waitingCountLabel->text(), QString::number(form_->Solver->OpenCount()));
    EXPECT_EQ(form2_->LabelTime->text(), "0:00:07");
    form2_->cancelButton->click();
    EXPECT_FALSE(form2_->isVisible());
    EXPECT_FALSE(form_->Solver->Terminated());
    EXPECT_TRUE(form_->replayTimer.Enabled()) << "the replay was not broken off";
}

TEST_F(SliderWindow, NewSolveWhileTheFinishedProgressWindowIsVisibleKeepsItStill) {
    SetBoard(ThreeAway);
    form_->NextMove->trigger();
    form_->Solver->WaitFor();
    ASSERT_EQ(form2_->cancelButton->text(), "Close");
    const int frame = form2_->FrameIndex;
    form_->Tiles[form_->Blank - 3]->click();
    form_->NextMove->trigger();
    // No new show: the animation stays still, but the button breaks the new solve.
    EXPECT_EQ(form2_->cancelButton->text(), "Close");
    EXPECT_FALSE(form2_->animationTimer.Enabled());
    EXPECT_EQ(form2_->FrameIndex, frame);
    ASSERT_TRUE(form2_->OnBreak);
    form2_->cancelButton->click();
    EXPECT_EQ(form_->statusLine->text(), "Break requested.");
    form_->Solver->WaitFor();
}

// The window manager's close (title bar, Alt+F4) comes to the native window, as here.
TEST_F(SliderWindow, AWindowManagersCloseOfTheProgressWindowActsAsItsButton) {
    SetBoard(Hard);
    form_->NSolve->trigger();
    AwaitHandOff();
    ASSERT_TRUE(form2_->windowHandle());
    form2_->windowHandle()->close();
    EXPECT_FALSE(form2_->isVisible());
    EXPECT_TRUE(form_->Solver->Terminated()) << "while searching it is Cancel";
    EXPECT_EQ(form_->statusLine->text(), "Break requested.");
    EXPECT_TRUE(CommandsEnabled());
    form_->Solver->WaitFor();
    EXPECT_EQ(form_->Solver->Outcome(), soBroken);
    EXPECT_FALSE(form_->replayTimer.Enabled()) << "no replay follows";

    SetBoard(ThreeAway);
    form_->NSolve->trigger();
    form_->Solver->WaitFor();
    ASSERT_TRUE(form2_->isVisible());
    form2_->windowHandle()->close();
    EXPECT_FALSE(form2_->isVisible());
    EXPECT_TRUE(form_->replayTimer.Enabled()) << "after the solve it is Close: the replay goes on";
}

TEST_F(SliderWindow, ClosingDuringASearchAbandonsItWithoutTheCompletion) {
    SetBoard(Hard);
    form_->NSolve->trigger();
    AwaitHandOff();
    TSolver* solver = form_->Solver.get();
    form_->close();
    ASSERT_TRUE(form_);  // freed on the next turn of the event loop
    EXPECT_TRUE(solver->Finished());
    EXPECT_EQ(tk::PendingWindowThreadCalls(), 0);
    EXPECT_EQ(form_->statusLine->text(), "Please wait...") << "the completion handler did not run";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form_.isNull());
}

TEST_F(SliderWindow, WithoutProgressANewSolveReplacesTheRunningSolver) {
    form_->progressAction->trigger();
    SetBoard(Hard);
    form_->NSolve->trigger();
    TSolver* first = form_->Solver.get();
    QTest::keyClick(form_, Qt::Key_Escape);
    EXPECT_TRUE(CommandsEnabled());
    form_->NextMove->trigger();
    EXPECT_NE(form_->Solver.get(), first);
    EXPECT_EQ(form_->statusLine->text(), "Please wait...");
    form_->Solver->WaitFor();
    EXPECT_EQ(form_->Solver->Outcome(), soSolved);
    EXPECT_EQ(form_->statusLine->text(), QString("1/%1").arg(form_->Solver->Solution().size()));
}

// A solve replaces a solver whose completion is still waiting to be served:
// that completion runs during the replacement and must leave neither a
// solution marked as present nor a running replay timer behind.
TEST_F(SliderWindow, OldCompletionDuringANewSolveLeavesNothingBehind) {
    for (bool secondIsSolve : {true, false}) {
        SCOPED_TRACE(secondIsSolve ? "Solve" : "Next Move");
        QTest::keyClick(form_, Qt::Key_Escape);  // ends the previous round's replay
        if (form_->progressAction->isChecked())
            form_->progressAction->trigger();
        SetBoard(ThreeAway);
        form_->NSolve->trigger();
        TSolver* old = form_->Solver.get();
        AwaitHandOff();  // the old search has ended; its completion waits
        QTest::keyClick(form_, Qt::Key_Escape);
        SetBoard(Hard);
        if (secondIsSolve)
            form_->NSolve->trigger();
        else
            form_->NextMove->trigger();
        ASSERT_NE(form_->Solver.get(), old);
        // Next Move's old completion has shown the old first step; the new
        // search solves the board as it stands after that.
        const TMove::TCells searched = form_->Position->Cells;
        EXPECT_EQ(Text(searched), secondIsSolve ? Hard : "1 2 3 / 4 5 6 / 7 _ 8");
        EXPECT_FALSE(form_->HaveSolution);
        EXPECT_FALSE(form_->replayTimer.Enabled());
        EXPECT_EQ(form_->statusLine->text(), "Please wait...");
        EXPECT_FALSE(CommandsEnabled());
        form_->Solver->WaitFor();
        ASSERT_EQ(form_->Solver->Outcome(), soSolved);
        EXPECT_EQ(form_->Solver->Solution().size(), secondIsSolve ? 31u : 1u);
        EXPECT_TRUE(form_->HaveSolution);
    }
}

// Replaying entered from stepping leaves the commands enabled; a tile click
// drops the solution but not the timer, and a new search must stop it.
TEST_F(SliderWindow, NewSearchStopsAReplayThatOutlivedItsSolution) {
    form_->progressAction->trigger();
    SetBoard(ThreeAway);
    form_->NextMove->trigger();
    form_->Solver->WaitFor();
    form_->NSolve->trigger();
    ASSERT_TRUE(form_->replayTimer.Enabled());
    form_->Tiles[form_->Blank - 1]->click();
    form_->NextMove->trigger();
    EXPECT_FALSE(form_->replayTimer.Enabled());
    EXPECT_EQ(form_->statusLine->text(), "Please wait...");
    form_->Solver->WaitFor();
    EXPECT_EQ(form_->statusLine->text(), QString("1/%1").arg(form_->Solver->Solution().size()));
}

TEST_F(SliderWindow, ProgressFramesCycleAndTheClockFormats) {
    form2_->show();
    EXPECT_EQ(form2_->FrameIndex, 2);
    for (int tick = 2; tick <= 9; ++tick) {
        const int expected = (tick - 1) % 8 + 1;
        form2_->animationTimer.Fire();
        EXPECT_EQ(form2_->animationImage->GetCanvas()->Image(), form2_->Frames[expected - 1].Image()) << tick;
    }
    EXPECT_EQ(form2_->FrameIndex, 2);
    EXPECT_EQ(form2_->Frames[0].Image(), form2_->Frames[4].Image());
    EXPECT_NE(form2_->Frames[0].Image(), form2_->Frames[1].Image());
    // Hidden and shown again: the cycle goes on.
    form2_->hide();
    EXPECT_FALSE(form2_->animationTimer.Enabled());
    form2_->show();
    EXPECT_EQ(form2_->FrameIndex, 3);
    // Past midnight the clock still counts forward.
    form2_->StartTime = 1.0 - 3.0 / 86400;
    clock_ = 4.0 / 86400;
    form2_->animationTimer.Fire();
    EXPECT_EQ(form2_->LabelTime->text(), "0:00:07");
    EXPECT_EQ(TForm2::FormatElapsed(3661.0 / 86400), "1:01:01");
    EXPECT_EQ(TForm2::FormatElapsed(0), "0:00:00");
    EXPECT_EQ(form2_->windowTitle(), "Solving...");
    EXPECT_TRUE(form2_->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(form2_->expandedCaption->text(), "Moves evalutated:");
    EXPECT_EQ(form2_->waitingCaption->text(), "Moves to go:");
    EXPECT_EQ(form2_->headingLabel->text(), "Please wait....");
}

TEST_F(SliderWindow, ProgressWindowHasTheDesignedLayout) {
    EXPECT_EQ(form2_->windowTitle(), "Solving...");
    EXPECT_EQ(form2_->size(), QSize(218, 123));
    EXPECT_EQ(form2_->minimumSize(), form2_->maximumSize()) << "not resizable";
    const Qt::WindowFlags flags = form2_->windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    // Arial, or the face the system shows for it.
    const QString arial = QFontInfo(QFont(QStringLiteral("Arial"))).family();
    EXPECT_EQ(QFontInfo(form2_->font()).family(), arial);
    EXPECT_EQ(form2_->font().pixelSize(), 11);

    EXPECT_EQ(form2_->animationImage->geometry(), QRect(4, 4, 48, 48));
    struct Caption {
        QLabel* label;
        QPoint at;
        const char* text;
    };
    for (const Caption& c :
         {Caption{form2_->headingLabel, {64, 8}, "Please wait...."},
          Caption{form2_->expandedCaption, {64, 27}, "Moves evalutated:"},
          Caption{form2_->waitingCaption, {64, 45}, "Moves to go:"}, Caption{form2_->timeCaption, {64, 64}, "Time:"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.label->pos(), c.at);
        EXPECT_EQ(c.label->text(), c.text);
        EXPECT_TRUE(c.label->isVisibleTo(form2_));
    }
    // The values have fixed boxes, so that a new count moves nothing.
    EXPECT_EQ(form2_->expandedCountLabel->geometry(), QRect(156, 28, 53, 13));
    EXPECT_EQ(form2_->waitingCountLabel->geometry(), QRect(156, 48, 53, 13));
    EXPECT_EQ(form2_->LabelTime->geometry(), QRect(156, 64, 53, 13));
    EXPECT_EQ(form2_->expandedCountLabel->text(), "") << "empty until the first report";
    EXPECT_EQ(form2_->waitingCountLabel->text(), "");
    EXPECT_EQ(form2_->cancelButton->geometry(), QRect(72, 92, 75, 25));
    EXPECT_EQ(form2_->cancelButton->text(), "Hide") << "the design caption, replaced at every show";

    EXPECT_EQ(form2_->animationTimer.Interval(), 1000u);
    EXPECT_FALSE(form2_->animationTimer.Enabled());
    form2_->show();
    EXPECT_EQ(form2_->animationTimer.Interval(), 1000u) << "the animation runs at one frame a second";
    EXPECT_TRUE(form2_->animationTimer.Enabled());
    // Shown, each caption has the size of its text in the window's font.
    for (QLabel* caption :
         {form2_->headingLabel, form2_->expandedCaption, form2_->waitingCaption, form2_->timeCaption}) {
        SCOPED_TRACE(caption->text().toStdString());
        EXPECT_EQ(caption->size(), caption->sizeHint());
        EXPECT_EQ(QFontInfo(caption->font()).family(), arial);
    }
}

TEST_F(SliderWindow, AboutShowsSlidersDialog) {
    QString title;
    QTimer::singleShot(0, [&] {
        auto* about = qobject_cast<TFormAbout*>(QApplication::activeModalWidget());
        ASSERT_NE(about, nullptr);
        title = about->titleLabel->text();
        about->CloseButtonClick();
    });
    form_->NAbout->trigger();
    EXPECT_EQ(title, "Slider Game (3x3 digit)");
}

TEST_F(SliderWindow, QuitClosesAndFreesTheWindow) {
    form_->show();
    form_->NQuit->trigger();
    EXPECT_FALSE(form_->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form_.isNull());
}

// A screen reader can tell which tile stands where.
TEST(SliderAccessibility, TilesAreNamedAfterTheirNumbersAndDescribedByTheirPlace) {
    TForm1 form;
    for (int k = 0; k < 9; ++k) {
        const int v = form.Position->Cells[k];
        EXPECT_TRUE(form.Tiles[k]->accessibleDescription().startsWith(
            QStringLiteral("Row %1, column %2").arg(k / 3 + 1).arg(k % 3 + 1)));
        if (v != 0) {
            EXPECT_EQ(form.Tiles[k]->accessibleName(), QStringLiteral("Tile %1").arg(v)) << k;
        }
    }
    // The button a tile has left stays in a screen reader's tree, hidden: it
    // must not go on bearing that tile's name.
    const int blank = form.Blank;
    QPushButton* neighbour = form.Tiles[blank % 3 == 0 ? blank + 1 : blank - 1];
    const QString moved = neighbour->accessibleName();
    neighbour->click();
    EXPECT_EQ(form.Tiles[blank]->accessibleName(), moved);
    EXPECT_EQ(neighbour->accessibleName(), "Blank");
}

}  // namespace
