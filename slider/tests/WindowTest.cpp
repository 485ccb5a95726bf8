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
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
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
        form2_ = form_->findChild<TForm2*>(QStringLiteral("Form2"));
        ASSERT_NE(form2_, nullptr);
        form2_->TestSeam().timeOfDay = [this] { return clock_; };
    }
    void TearDown() override {
        if (form_)
            delete form_.data();
        tk::ServeWindowThreadQueue();
    }

    QAction* Command(const char* name) const { return form_->findChild<QAction*>(QString::fromLatin1(name)); }
    QMenu* Menu(const char* name) const { return form_->findChild<QMenu*>(QString::fromLatin1(name)); }
    // The progress window's button bears a tile's design name too: tiles are looked for on the backdrop.
    QPushButton* Tile(int k) const {
        return form_->findChild<QWidget*>(QStringLiteral("Panel3"))
            ->findChild<QPushButton*>(QStringLiteral("Button%1").arg(k + 1));
    }
    QString Status() const { return form_->findChild<QLabel*>(QStringLiteral("StatusBar1"))->text(); }
    QLabel* ProgressLabel(const char* name) const { return form2_->findChild<QLabel*>(QString::fromLatin1(name)); }
    QPushButton* ProgressButton() const { return form2_->findChild<QPushButton*>(QStringLiteral("Button1")); }
    tk::ImageView* Animation() const { return form2_->findChild<tk::ImageView*>(QStringLiteral("Image1")); }
    tk::Timer& ReplayTimer() { return form_->TestSeam().replayTimer; }
    tk::Timer& AnimationTimer() { return form2_->TestSeam().animationTimer; }
    TSolver& Solver() { return form_->TestSeam().solver; }
    bool HaveSolution() { return form_->TestSeam().haveSolution; }

    // The board as the tiles show it: each tile named after its number, the blank's "Blank".
    TMove::TCells BoardCells() const {
        TMove::TCells cells{};
        for (int k = 0; k < 9; ++k) {
            const QString name = Tile(k)->accessibleName();
            cells[k] = name == QStringLiteral("Blank") ? 0 : name.mid(5).toInt();
        }
        return cells;
    }
    std::string Board() const { return Text(BoardCells()); }
    int BlankCell() const { return TMove(BoardCells()).BlankIndex(); }

    // Puts a board on the window through a new game with scripted draws,
    // then counts the given number of moves by clicking tiles.
    void SetBoard(const char* text, int moves = 0) {
        const TMove target(Cells(text));
        // An odd count ends with one move into the board, from a neighbour of its blank.
        TMove first = target;
        int into = -1;
        if (moves % 2 == 1) {
            into = target.BlankIndex();
            first.Slide(0);
        }
        tk::Random::Script(ShuffleDrawsBetween(BoardCells(), first.Cells));
        Command("NNewGame")->trigger();
        ASSERT_EQ(tk::Random::ScriptedLeft(), 0u);
        if (into >= 0)
            Tile(into)->click();
        for (int i = 0; i < moves / 2; ++i) {
            const int blank = BlankCell();
            const int neighbour = BlankNeighbours(blank)[0];
            Tile(neighbour)->click();
            Tile(blank)->click();
        }
        ASSERT_EQ(Board(), Text(target.Cells));
        ASSERT_EQ(Status(), target.IsGoal() ? QStringLiteral("Position solved in %1 move(s).").arg(moves)
                                            : QStringLiteral("Move: %1").arg(moves));
    }
    bool CommandsEnabled() const {
        const bool e = Command("NNewGame")->isEnabled();
        EXPECT_EQ(Command("NSolve")->isEnabled(), e);
        EXPECT_EQ(Command("NextMove")->isEnabled(), e);
        EXPECT_EQ(Command("Progress1")->isEnabled(), e);
        EXPECT_TRUE(Command("NAbout")->isEnabled());
        EXPECT_TRUE(Command("NQuit")->isEnabled());
        return e;
    }
    // Waits until the worker blocks in a hand-off or has handed over its completion.
    static void AwaitHandOff() {
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (tk::PendingWindowThreadCalls() == 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(100us);
        ASSERT_GT(tk::PendingWindowThreadCalls(), 0);
    }
    // Every tile but the blank's shows its number's picture; the blank's is hidden.
    void ExpectTilesMatchBoard() {
        const TMove::TCells cells = BoardCells();
        ASSERT_TRUE(IsPermutation(cells)) << Text(cells);
        for (int k = 0; k < 9; ++k) {
            const int v = cells[k];
            EXPECT_EQ(Tile(k)->isVisibleTo(form_), v != 0) << k;
            if (v != 0) {
                EXPECT_TRUE(ShowsTilePicture(Tile(k)->icon(), v)) << k;
            }
        }
    }

    // Frame i of the animation as drawn.
    static QImage Frame(int i) { return tk::LoadBitmapResource(QStringLiteral("ANI%1").arg(i)).Image(); }

    QPointer<TForm1> form_;
    TForm2* form2_ = nullptr;
    double clock_ = 0.5;  // noon
};

TEST_F(SliderWindow, StartsShuffledWithTheDesignedLayout) {
    EXPECT_EQ(form_->windowTitle(), "Slider");
    EXPECT_EQ(form_->findChild<QWidget*>(QStringLiteral("Panel3"))->size(), QSize(341, 366));
    EXPECT_EQ(form_->findChild<QWidget*>(QStringLiteral("StatusBar1"))->geometry(), QRect(0, 347, 341, 19));
    EXPECT_EQ(form_->findChild<QWidget*>(QStringLiteral("Panel4"))->geometry(), QRect(8, 8, 326, 337));
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(Tile(k)->geometry(), QRect(16 + 103 * (k % 3), 16 + 103 * (k / 3), 104, 104));
        EXPECT_EQ(Tile(k)->property("Tag").toInt(), k);
    }
    EXPECT_EQ(Status(), "Move: 0");
    EXPECT_TRUE(Command("Progress1")->isChecked());
    EXPECT_FALSE(ReplayTimer().Enabled());
    EXPECT_EQ(ReplayTimer().Interval(), 1500u);
    EXPECT_TRUE(CommandsEnabled());
    EXPECT_FALSE(HaveSolution());
    EXPECT_FALSE(Solver().Started());
    ASSERT_TRUE(IsPermutation(BoardCells()));
    EXPECT_EQ(Inversions(BoardCells()) % 2, 0) << "every shuffle can reach the goal";
    ExpectTilesMatchBoard();
    EXPECT_FALSE(form2_->isVisible());
}

TEST_F(SliderWindow, MenuBarHasTheDesignedCaptionsAccessKeysAndShortcuts) {
    const QList<QAction*> bar = form_->menuBar()->actions();
    ASSERT_EQ(bar.size(), 4);
    EXPECT_EQ(bar[0]->menu(), Menu("NGame"));
    EXPECT_EQ(bar[1]->menu(), Menu("NSolution"));
    // About and Quit are commands on the bar itself.
    EXPECT_EQ(bar[2], Command("NAbout"));
    EXPECT_EQ(bar[3], Command("NQuit"));
    EXPECT_EQ(Command("NAbout")->menu(), nullptr);
    EXPECT_EQ(Command("NQuit")->menu(), nullptr);
    const QList<QAction*> game = Menu("NGame")->actions();
    ASSERT_EQ(game.size(), 1);
    EXPECT_EQ(game[0], Command("NNewGame"));
    const QList<QAction*> solution = Menu("NSolution")->actions();
    ASSERT_EQ(solution.size(), 4);
    EXPECT_EQ(solution[0], Command("Progress1"));
    EXPECT_EQ(solution[1], Command("N1"));
    EXPECT_TRUE(Command("N1")->isSeparator());
    EXPECT_EQ(solution[2], Command("NextMove"));
    EXPECT_EQ(solution[3], Command("NSolve"));
    EXPECT_TRUE(Command("Progress1")->isCheckable());

    struct CommandCase {
        QAction* action;
        const char* caption;
        Qt::Key accessKey;
        QKeySequence shortcut;
    };
    const CommandCase commands[] = {
        {bar[0], "&Game", Qt::Key_G, {}},
        {Command("NNewGame"), "&New Game", Qt::Key_N, QKeySequence(Qt::CTRL | Qt::Key_N)},
        {bar[1], "&Solution", Qt::Key_S, {}},
        {Command("Progress1"), "&Progress", Qt::Key_P, {}},
        {Command("NextMove"), "Next &Move", Qt::Key_M, QKeySequence(Qt::CTRL | Qt::Key_M)},
        {Command("NSolve"), "&Solve", Qt::Key_S, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {Command("NAbout"), "&About", Qt::Key_A, {}},
        {Command("NQuit"), "&Quit", Qt::Key_Q, {}},
    };
    for (const CommandCase& c : commands) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(c.action->text(), c.caption);
        EXPECT_EQ(QKeySequence::mnemonic(c.action->text()), QKeySequence(Qt::ALT | c.accessKey));
        EXPECT_EQ(c.action->shortcut(), c.shortcut);
    }
}

// Tests and accessibility tools find every control by the name of its design:
// one control of the right kind to each name.
TEST_F(SliderWindow, EveryControlBearsItsDesignName) {
    EXPECT_EQ(form_->objectName(), "Form1");
    EXPECT_EQ(form_->menuBar()->objectName(), "MainMenu1");
    const std::pair<const char*, const char*> puzzle[] = {
        {"NGame", "QMenu"},    {"NSolution", "QMenu"}, {"NNewGame", "QAction"}, {"NextMove", "QAction"},
        {"NSolve", "QAction"}, {"NAbout", "QAction"},  {"NQuit", "QAction"},    {"Progress1", "QAction"},
        {"N1", "QAction"},     {"Panel3", "QWidget"},  {"Panel4", "QFrame"},    {"StatusBar1", "QLabel"},
        {"Form2", "TForm2"},
    };
    for (const auto& [name, kind] : puzzle) {
        const QList<QObject*> found = form_->findChildren<QObject*>(QString::fromLatin1(name));
        ASSERT_EQ(found.size(), 1) << name;
        EXPECT_TRUE(found[0]->inherits(kind)) << name;
    }
    const QWidget* backdrop = form_->findChild<QWidget*>(QStringLiteral("Panel3"));
    for (int k = 0; k < 9; ++k) {
        const QList<QPushButton*> found = backdrop->findChildren<QPushButton*>(QStringLiteral("Button%1").arg(k + 1));
        ASSERT_EQ(found.size(), 1) << k;
        EXPECT_EQ(found[0]->geometry().topLeft(), QPoint(16 + 103 * (k % 3), 16 + 103 * (k / 3))) << k;
    }

    const std::pair<const char*, const char*> progress[] = {
        {"Image1", "tk::ImageView"}, {"Label1", "QLabel"},    {"Label2", "QLabel"},
        {"Label5", "QLabel"},        {"Label4", "QLabel"},    {"Label3", "QLabel"},
        {"Label6", "QLabel"},        {"LabelTime", "QLabel"}, {"Button1", "QPushButton"},
    };
    for (const auto& [name, kind] : progress) {
        const QList<QObject*> found = form2_->findChildren<QObject*>(QString::fromLatin1(name));
        ASSERT_EQ(found.size(), 1) << name;
        EXPECT_TRUE(found[0]->inherits(kind)) << name;
    }
}

// The shortcuts reach their commands from the keyboard, and a disabled
// command ignores its shortcut.
TEST_F(SliderWindow, ShortcutsRunTheirCommandsUnlessDisabled) {
    Command("Progress1")->trigger();  // no progress window
    form_->show();
    QApplication::setActiveWindow(form_);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_));

    SetBoard(ThreeAway, 5);
    std::deque<int> draws;
    for (int i = 0; i < 1001; ++i) draws.push_back(i % 2);
    tk::Random::Script(draws);
    QTest::keyClick(form_, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(tk::Random::ScriptedLeft(), 0u) << "Ctrl+N starts a new game";
    EXPECT_EQ(Status(), "Move: 0");

    SetBoard(ThreeAway);
    QTest::keyClick(form_, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(Status(), "Please wait...");
    Solver().WaitFor();
    EXPECT_EQ(Status(), "1/2") << "Ctrl+M shows one step";
    EXPECT_FALSE(ReplayTimer().Enabled());

    SetBoard(ThreeAway);
    QTest::keyClick(form_, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Status(), "Please wait...");
    Solver().WaitFor();
    EXPECT_TRUE(ReplayTimer().Enabled()) << "Ctrl+S replays the solution";

    // The replay has the commands disabled: no new game, no step, no search.
    ASSERT_FALSE(CommandsEnabled());
    const TSolver* solver = &Solver();
    tk::Random::Script({0, 0, 0});
    for (Qt::Key key : {Qt::Key_N, Qt::Key_M, Qt::Key_S}) QTest::keyClick(form_, key, Qt::ControlModifier);
    EXPECT_EQ(tk::Random::ScriptedLeft(), 3u);
    EXPECT_EQ(Board(), ThreeAway);
    EXPECT_EQ(&Solver(), solver) << "no search was started";
    EXPECT_EQ(Status(), "");
}

TEST_F(SliderWindow, NewGameShufflesWithScriptedDrawsAndResetsTheCount) {
    SetBoard("1 2 3 / 4 5 6 / 7 8 _", 17);
    // The walk starts from the board and takes the scripted move indexes in turn.
    std::deque<int> draws;
    for (int i = 0; i < 1001; ++i) draws.push_back(i % 2);
    tk::Random::Script(draws);
    Command("NNewGame")->trigger();
    TMove expected(Cells("1 2 3 / 4 5 6 / 7 8 _"));
    for (int i = 0; i < 1001; ++i) expected.Slide(i % 2);
    EXPECT_EQ(BoardCells(), expected.Cells);
    EXPECT_EQ(tk::Random::ScriptedLeft(), 0u);
    EXPECT_EQ(Status(), "Move: 0");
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
    Tile(c.tile)->click();
    EXPECT_EQ(Board(), c.after);
    EXPECT_EQ(Status(), c.status);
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
    Tile(8)->click();
    EXPECT_EQ(Status(), "Position solved in 23 move(s).");
    Tile(5)->click();
    EXPECT_EQ(Status(), "Move: 24");
}

TEST_F(SliderWindow, SolveOnTheGoalShowsTheGoalAgainAsOneStep) {
    Command("Progress1")->trigger();  // no progress window
    EXPECT_FALSE(Command("Progress1")->isChecked());
    SetBoard("1 2 3 / 4 5 6 / 7 8 _");
    Command("NSolve")->trigger();
    EXPECT_EQ(Status(), "Please wait...");
    EXPECT_FALSE(CommandsEnabled());
    Solver().WaitFor();
    EXPECT_EQ(Status(), "");
    EXPECT_TRUE(ReplayTimer().Enabled());
    EXPECT_FALSE(CommandsEnabled());
    EXPECT_FALSE(form2_->isVisible());
    ReplayTimer().Fire();
    EXPECT_EQ(Status(), "1/1");
    EXPECT_EQ(Board(), "1 2 3 / 4 5 6 / 7 8 _");
    EXPECT_FALSE(ReplayTimer().Enabled());
    EXPECT_TRUE(CommandsEnabled());
}

TEST_F(SliderWindow, NextMoveStepsThroughTheSolution) {
    SetBoard(ThreeAway, 4);
    Command("NextMove")->trigger();
    EXPECT_EQ(Status(), "Please wait...");
    Solver().WaitFor();
    EXPECT_EQ(Board(), "1 2 3 / 4 5 6 / 7 _ 8");
    EXPECT_EQ(Status(), "1/2");
    EXPECT_TRUE(CommandsEnabled());
    EXPECT_FALSE(ReplayTimer().Enabled());
    Command("NextMove")->trigger();
    EXPECT_EQ(Board(), "1 2 3 / 4 5 6 / 7 8 _");
    EXPECT_EQ(Status(), "2/2");
    // The whole solution was shown: nothing changes any more.
    Command("NextMove")->trigger();
    EXPECT_FALSE(ReplayTimer().Enabled());
    Command("NSolve")->trigger();
    ReplayTimer().Fire();
    EXPECT_EQ(Board(), "1 2 3 / 4 5 6 / 7 8 _");
    EXPECT_EQ(Status(), "2/2");
    EXPECT_FALSE(ReplayTimer().Enabled());
    EXPECT_TRUE(CommandsEnabled());
    // Replay steps are not the player's moves: the next click is the fifth.
    Tile(BlankCell() - 1)->click();
    EXPECT_EQ(Status(), "Move: 5");
}

TEST_F(SliderWindow, SolveReplaysWithCommandsDisabledAndEscPausesIt) {
    Command("Progress1")->trigger();
    SetBoard("1 2 3 / 4 5 6 / _ 7 8");
    Command("NSolve")->trigger();
    Solver().WaitFor();
    EXPECT_FALSE(CommandsEnabled());
    ReplayTimer().Fire();
    EXPECT_EQ(Status(), "1/2");
    EXPECT_EQ(Board(), "1 2 3 / 4 5 6 / 7 _ 8");
    EXPECT_FALSE(CommandsEnabled());
    // Esc: the replay stops where it is; the solution stays.
    QTest::keyClick(form_, Qt::Key_Escape);
    EXPECT_FALSE(ReplayTimer().Enabled());
    EXPECT_TRUE(CommandsEnabled());
    EXPECT_TRUE(HaveSolution());
    // Solve continues the replay from the next step, the commands left enabled.
    Command("NSolve")->trigger();
    EXPECT_TRUE(ReplayTimer().Enabled());
    EXPECT_TRUE(CommandsEnabled());
    ReplayTimer().Fire();
    EXPECT_EQ(Status(), "2/2");
    EXPECT_EQ(Board(), "1 2 3 / 4 5 6 / 7 8 _");
    EXPECT_FALSE(ReplayTimer().Enabled());
    EXPECT_FALSE(Solver().Started() && !Solver().Finished());
}

TEST_F(SliderWindow, TileClickDuringAReplayIsOverwrittenByTheNextStep) {
    Command("Progress1")->trigger();
    SetBoard("1 2 3 / 4 5 6 / _ 7 8");
    Command("NSolve")->trigger();
    Solver().WaitFor();
    Tile(3)->click();  // above the blank
    EXPECT_EQ(Board(), "1 2 3 / _ 5 6 / 4 7 8");
    EXPECT_FALSE(HaveSolution());
    EXPECT_TRUE(ReplayTimer().Enabled());
    ReplayTimer().Fire();
    EXPECT_EQ(Board(), "1 2 3 / 4 5 6 / 7 _ 8");
    ReplayTimer().Fire();
    EXPECT_EQ(Board(), "1 2 3 / 4 5 6 / 7 8 _");
    EXPECT_EQ(Status(), "2/2");
}

TEST_F(SliderWindow, ProgressWindowAccompaniesASolveAndItsClicksAndEsc) {
    form_->move(400, 120);
    SetBoard(Hard);
    Command("NSolve")->trigger();
    // The worker waits in its first hand-off: the window is still fully in control.
    AwaitHandOff();
    EXPECT_TRUE(form2_->isVisible());
    EXPECT_EQ(form2_->pos(), QPoint(400 - 226, 120));
    EXPECT_EQ(ProgressButton()->text(), "Cancel");
    EXPECT_TRUE(AnimationTimer().Enabled());
    EXPECT_EQ(ProgressLabel("LabelTime")->text(), "0:00:00");
    EXPECT_EQ(Animation()->GetCanvas()->Image(), Frame(1)) << "the first frame is shown at once";
    // A tile click and Esc while the search runs.
    const int blank = BlankCell();
    Tile(blank - 3)->click();
    EXPECT_EQ(BlankCell(), blank - 3);
    EXPECT_FALSE(CommandsEnabled());
    QTest::keyClick(form_, Qt::Key_Escape);
    EXPECT_TRUE(CommandsEnabled());
    EXPECT_FALSE(Solver().Terminated());
    // Each served hand-off is one expansion; more may be handed over while serving.
    const int served = tk::ServeWindowThreadQueue();
    EXPECT_GE(served, 1);
    EXPECT_EQ(ProgressLabel("Label5")->text(), QString::number(served));
    // Esc on the progress window presses its button: hidden, then the break.
    QTest::keyClick(form2_, Qt::Key_Escape);
    EXPECT_FALSE(form2_->isVisible());
    EXPECT_EQ(ProgressButton()->text(), "Close");
    EXPECT_TRUE(Solver().Terminated());
    EXPECT_EQ(Status(), "Break requested.");
    EXPECT_TRUE(CommandsEnabled());
    Solver().WaitFor();
    EXPECT_EQ(Solver().Outcome(), soBroken);
    EXPECT_EQ(Status(), "Break requested.");
    EXPECT_FALSE(HaveSolution());
    EXPECT_FALSE(ReplayTimer().Enabled());
}

TEST_F(SliderWindow, SolveEndStopsTheAnimationAndTheButtonThenOnlyCloses) {
    form_->move(100, 50);  // too close to the screen's left edge
    SetBoard(ThreeAway);
    Command("NSolve")->trigger();
    EXPECT_EQ(form2_->pos(), QPoint(0, 50));
    clock_ += 7.0 / 86400;
    AnimationTimer().Fire();
    EXPECT_EQ(ProgressLabel("LabelTime")->text(), "0:00:07");
    Solver().WaitFor();
    EXPECT_TRUE(form2_->isVisible());
    EXPECT_EQ(ProgressButton()->text(), "Close");
    EXPECT_FALSE(AnimationTimer().Enabled());
    EXPECT_EQ(ProgressLabel("Label5")->text(), QString::number(Solver().ClosedCount()));
    EXPECT_EQ(ProgressLabel("Label3")->text(), QString::number(Solver().OpenCount()));
    EXPECT_EQ(ProgressLabel("LabelTime")->text(), "0:00:07");
    ProgressButton()->click();
    EXPECT_FALSE(form2_->isVisible());
    EXPECT_FALSE(Solver().Terminated());
    EXPECT_TRUE(ReplayTimer().Enabled()) << "the replay was not broken off";
}

TEST_F(SliderWindow, NewSolveWhileTheFinishedProgressWindowIsVisibleKeepsItStill) {
    SetBoard(ThreeAway);
    Command("NextMove")->trigger();
    Solver().WaitFor();
    ASSERT_EQ(ProgressButton()->text(), "Close");
    const QImage frame = Animation()->GetCanvas()->Image();
    Tile(BlankCell() - 3)->click();
    Command("NextMove")->trigger();
    // No new show: the animation stays still, but the button breaks the new solve.
    EXPECT_EQ(ProgressButton()->text(), "Close");
    EXPECT_FALSE(AnimationTimer().Enabled());
    EXPECT_EQ(Animation()->GetCanvas()->Image(), frame);
    ProgressButton()->click();
    EXPECT_EQ(Status(), "Break requested.");
    Solver().WaitFor();
}

// The window manager's close (title bar, Alt+F4) comes to the native window, as here.
TEST_F(SliderWindow, AWindowManagersCloseOfTheProgressWindowActsAsItsButton) {
    SetBoard(Hard);
    Command("NSolve")->trigger();
    AwaitHandOff();
    ASSERT_TRUE(form2_->windowHandle());
    form2_->windowHandle()->close();
    EXPECT_FALSE(form2_->isVisible());
    EXPECT_TRUE(Solver().Terminated()) << "while searching it is Cancel";
    EXPECT_EQ(Status(), "Break requested.");
    EXPECT_TRUE(CommandsEnabled());
    Solver().WaitFor();
    EXPECT_EQ(Solver().Outcome(), soBroken);
    EXPECT_FALSE(ReplayTimer().Enabled()) << "no replay follows";

    SetBoard(ThreeAway);
    Command("NSolve")->trigger();
    Solver().WaitFor();
    ASSERT_TRUE(form2_->isVisible());
    form2_->windowHandle()->close();
    EXPECT_FALSE(form2_->isVisible());
    EXPECT_TRUE(ReplayTimer().Enabled()) << "after the solve it is Close: the replay goes on";
}

TEST_F(SliderWindow, ClosingDuringASearchAbandonsItWithoutTheCompletion) {
    SetBoard(Hard);
    Command("NSolve")->trigger();
    AwaitHandOff();
    TSolver* solver = &Solver();
    form_->close();
    ASSERT_TRUE(form_);  // freed on the next turn of the event loop
    EXPECT_TRUE(solver->Finished());
    EXPECT_EQ(tk::PendingWindowThreadCalls(), 0);
    EXPECT_EQ(Status(), "Please wait...") << "the completion handler did not run";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form_.isNull());
}

TEST_F(SliderWindow, WithoutProgressANewSolveReplacesTheRunningSolver) {
    Command("Progress1")->trigger();
    SetBoard(Hard);
    Command("NSolve")->trigger();
    TSolver* first = &Solver();
    QTest::keyClick(form_, Qt::Key_Escape);
    EXPECT_TRUE(CommandsEnabled());
    Command("NextMove")->trigger();
    EXPECT_NE(&Solver(), first);
    EXPECT_EQ(Status(), "Please wait...");
    Solver().WaitFor();
    EXPECT_EQ(Solver().Outcome(), soSolved);
    EXPECT_EQ(Status(), QString("1/%1").arg(Solver().Solution().size()));
}

// A solve replaces a solver whose completion is still waiting to be served:
// that completion runs during the replacement and must leave neither a
// solution marked as present nor a running replay timer behind.
TEST_F(SliderWindow, OldCompletionDuringANewSolveLeavesNothingBehind) {
    for (bool secondIsSolve : {true, false}) {
        SCOPED_TRACE(secondIsSolve ? "Solve" : "Next Move");
        QTest::keyClick(form_, Qt::Key_Escape);  // ends the previous round's replay
        if (Command("Progress1")->isChecked())
            Command("Progress1")->trigger();
        SetBoard(ThreeAway);
        Command("NSolve")->trigger();
        TSolver* old = &Solver();
        AwaitHandOff();  // the old search has ended; its completion waits
        QTest::keyClick(form_, Qt::Key_Escape);
        SetBoard(Hard);
        if (secondIsSolve)
            Command("NSolve")->trigger();
        else
            Command("NextMove")->trigger();
        ASSERT_NE(&Solver(), old);
        // Next Move's old completion has shown the old first step; the new
        // search solves the board as it stands after that.
        const TMove::TCells searched = BoardCells();
        EXPECT_EQ(Text(searched), secondIsSolve ? Hard : "1 2 3 / 4 5 6 / 7 _ 8");
        EXPECT_FALSE(HaveSolution());
        EXPECT_FALSE(ReplayTimer().Enabled());
        EXPECT_EQ(Status(), "Please wait...");
        EXPECT_FALSE(CommandsEnabled());
        Solver().WaitFor();
        ASSERT_EQ(Solver().Outcome(), soSolved);
        EXPECT_EQ(Solver().Solution().size(), secondIsSolve ? 31u : 1u);
        EXPECT_TRUE(HaveSolution());
    }
}

// Replaying entered from stepping leaves the commands enabled; a tile click
// drops the solution but not the timer, and a new search must stop it.
TEST_F(SliderWindow, NewSearchStopsAReplayThatOutlivedItsSolution) {
    Command("Progress1")->trigger();
    SetBoard(ThreeAway);
    Command("NextMove")->trigger();
    Solver().WaitFor();
    Command("NSolve")->trigger();
    ASSERT_TRUE(ReplayTimer().Enabled());
    Tile(BlankCell() - 1)->click();
    Command("NextMove")->trigger();
    EXPECT_FALSE(ReplayTimer().Enabled());
    EXPECT_EQ(Status(), "Please wait...");
    Solver().WaitFor();
    EXPECT_EQ(Status(), QString("1/%1").arg(Solver().Solution().size()));
}

TEST_F(SliderWindow, ProgressFramesCycleAndTheClockFormats) {
    form2_->show();
    EXPECT_EQ(Animation()->GetCanvas()->Image(), Frame(1));
    for (int tick = 2; tick <= 9; ++tick) {
        const int expected = (tick - 1) % 8 + 1;
        AnimationTimer().Fire();
        EXPECT_EQ(Animation()->GetCanvas()->Image(), Frame(expected)) << tick;
    }
    // Frames 1 and 5 are one picture; the cycle still counts eight steps.
    EXPECT_EQ(Frame(1), Frame(5));
    EXPECT_NE(Frame(1), Frame(2));
    // Hidden and shown again: the cycle goes on where it stopped.
    form2_->hide();
    EXPECT_FALSE(AnimationTimer().Enabled());
    clock_ = 1.0 - 3.0 / 86400;
    form2_->show();
    EXPECT_EQ(Animation()->GetCanvas()->Image(), Frame(2));
    AnimationTimer().Fire();
    EXPECT_EQ(Animation()->GetCanvas()->Image(), Frame(3));
    // Past midnight the clock still counts forward.
    clock_ = 4.0 / 86400;
    AnimationTimer().Fire();
    EXPECT_EQ(ProgressLabel("LabelTime")->text(), "0:00:07");
    EXPECT_EQ(TForm2::FormatElapsed(3661.0 / 86400), "1:01:01");
    EXPECT_EQ(TForm2::FormatElapsed(0), "0:00:00");
    EXPECT_EQ(form2_->windowTitle(), "Solving...");
    EXPECT_TRUE(form2_->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(ProgressLabel("Label2")->text(), "Moves evalutated:");
    EXPECT_EQ(ProgressLabel("Label4")->text(), "Moves to go:");
    EXPECT_EQ(ProgressLabel("Label1")->text(), "Please wait....");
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

    EXPECT_EQ(Animation()->geometry(), QRect(4, 4, 48, 48));
    struct Caption {
        QLabel* label;
        QPoint at;
        const char* text;
    };
    for (const Caption& c : {Caption{ProgressLabel("Label1"), {64, 8}, "Please wait...."},
                             Caption{ProgressLabel("Label2"), {64, 27}, "Moves evalutated:"},
                             Caption{ProgressLabel("Label4"), {64, 45}, "Moves to go:"},
                             Caption{ProgressLabel("Label6"), {64, 64}, "Time:"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.label->pos(), c.at);
        EXPECT_EQ(c.label->text(), c.text);
        EXPECT_TRUE(c.label->isVisibleTo(form2_));
    }
    // The values have fixed boxes, so that a new count moves nothing.
    EXPECT_EQ(ProgressLabel("Label5")->geometry(), QRect(156, 28, 53, 13));
    EXPECT_EQ(ProgressLabel("Label3")->geometry(), QRect(156, 48, 53, 13));
    EXPECT_EQ(ProgressLabel("LabelTime")->geometry(), QRect(156, 64, 53, 13));
    EXPECT_EQ(ProgressLabel("Label5")->text(), "") << "empty until the first report";
    EXPECT_EQ(ProgressLabel("Label3")->text(), "");
    EXPECT_EQ(ProgressButton()->geometry(), QRect(72, 92, 75, 25));
    EXPECT_EQ(ProgressButton()->text(), "Hide") << "the design caption, replaced at every show";

    EXPECT_EQ(AnimationTimer().Interval(), 1000u);
    EXPECT_FALSE(AnimationTimer().Enabled());
    form2_->show();
    EXPECT_EQ(AnimationTimer().Interval(), 1000u) << "the animation runs at one frame a second";
    EXPECT_TRUE(AnimationTimer().Enabled());
    // Shown, each caption has the size of its text in the window's font.
    for (QLabel* caption :
         {ProgressLabel("Label1"), ProgressLabel("Label2"), ProgressLabel("Label4"), ProgressLabel("Label6")}) {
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
        title = tk::testing::Require<QLabel>(*about, "Label1")->text();
        tk::testing::Require<QPushButton>(*about, "Button1")->click();
    });
    Command("NAbout")->trigger();
    EXPECT_EQ(title, "Slider Game (3x3 digit)");
}

TEST_F(SliderWindow, QuitClosesAndFreesTheWindow) {
    form_->show();
    Command("NQuit")->trigger();
    EXPECT_FALSE(form_->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form_.isNull());
}

// A tile pressed from the keyboard keeps the focus as it slides, so the
// player hears the tile that moved and can go on; and each tile says whether
// it can slide and which way, which tells where the blank is.
TEST_F(SliderWindow, FocusFollowsTheSlidTileAndTilesSayWhichWayTheySlide) {
    form_->show();
    QApplication::setActiveWindow(form_);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_));
    SetBoard("1 2 3 / 4 5 6 / 7 _ 8");
    Tile(8)->setFocus();
    QTest::keyClick(Tile(8), Qt::Key_Space);
    ASSERT_EQ(Board(), "1 2 3 / 4 5 6 / 7 8 _");
    EXPECT_TRUE(Tile(7)->hasFocus()) << "focus is on " << QApplication::focusWidget()->objectName().toStdString();
    EXPECT_EQ(Tile(7)->accessibleName(), "Tile 8");

    const std::pair<int, const char*> descriptions[] = {
        {0, "Row 1, column 1"},
        {5, "Row 2, column 3; slides down into the blank"},
        {7, "Row 3, column 2; slides right into the blank"},
        {8, "Row 3, column 3"},
        {4, "Row 2, column 2"},
    };
    for (const auto& [cell, description] : descriptions) EXPECT_EQ(Tile(cell)->accessibleDescription(), description);

    // Sliding on from the focused tile moves it back, and the focus with it.
    QTest::keyClick(Tile(7), Qt::Key_Space);
    EXPECT_EQ(Board(), "1 2 3 / 4 5 6 / 7 _ 8");
    EXPECT_TRUE(Tile(8)->hasFocus());
    EXPECT_EQ(Tile(6)->accessibleDescription(), "Row 3, column 1; slides right into the blank");
}

struct ArrowCase {
    const char* board;
    int from;
    Qt::Key key;
    int to;  // the cell whose tile then has the focus
};

void PrintTo(const ArrowCase& c, std::ostream* os) {
    *os << c.board << ", " << QKeySequence(c.key).toString().toStdString() << " from cell " << c.from;
}

class TileArrows : public SliderWindow, public ::testing::WithParamInterface<ArrowCase> {};

// The arrows go across the grid, not along the Tab order, which runs on from
// one row's end to the next row's start; the blank's hidden button is passed
// over, and at the edge the focus stays. Nothing slides.
TEST_P(TileArrows, MoveTheFocusAcrossTheGrid) {
    const ArrowCase& c = GetParam();
    form_->show();
    QApplication::setActiveWindow(form_);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_));
    SetBoard(c.board);
    Tile(c.from)->setFocus();
    ASSERT_TRUE(Tile(c.from)->hasFocus());
    QTest::keyClick(Tile(c.from), c.key);
    EXPECT_TRUE(Tile(c.to)->hasFocus()) << "focus is on " << QApplication::focusWidget()->objectName().toStdString();
    EXPECT_EQ(Board(), c.board);
    EXPECT_EQ(Status(), "Move: 0");
}

INSTANTIATE_TEST_SUITE_P(
    Arrows, TileArrows,
    ::testing::Values(ArrowCase{"1 2 3 / 4 5 6 / 7 _ 8", 2, Qt::Key_Down, 5},   // row 1, column 3 to the cell below
                      ArrowCase{"1 2 3 / 4 5 6 / 7 _ 8", 5, Qt::Key_Up, 2},     // and back
                      ArrowCase{"1 2 3 / 4 5 6 / 7 _ 8", 3, Qt::Key_Left, 3},   // no wrap to the row above
                      ArrowCase{"1 2 3 / 4 5 6 / 7 _ 8", 5, Qt::Key_Right, 5},  // nor to the row below
                      ArrowCase{"1 2 3 / 4 5 6 / 7 _ 8", 0, Qt::Key_Up, 0},
                      ArrowCase{"1 2 3 / 4 5 6 / 7 _ 8", 4, Qt::Key_Right, 5},
                      ArrowCase{"1 2 3 / 4 _ 6 / 7 5 8", 1, Qt::Key_Down, 7},   // over the blank
                      ArrowCase{"1 2 3 / 4 _ 6 / 7 5 8", 3, Qt::Key_Right, 5},  // over the blank
                      ArrowCase{"1 2 3 / 4 5 6 / 7 _ 8", 4, Qt::Key_Down, 4},   // the blank at the edge
                      ArrowCase{"1 2 3 / 4 5 6 / 7 _ 8", 8, Qt::Key_Left, 6}));

// The progress window is a dialog to a screen reader; it takes the keyboard
// when it shows, and its Esc gives the keyboard back to the puzzle, where Esc
// stops a replay.
TEST_F(SliderWindow, ProgressWindowTakesTheKeyboardAndEscGivesItBack) {
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form2_)->role(), QAccessible::Dialog);
    const auto active = [](QWidget* window) {
        return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
    };
    form_->show();
    QApplication::setActiveWindow(form_);
    ASSERT_TRUE(active(form_));
    SetBoard(ThreeAway);
    Command("NSolve")->trigger();
    Solver().WaitFor();
    ASSERT_TRUE(active(form2_));
    EXPECT_EQ(QApplication::focusWidget(), ProgressButton());
    ASSERT_TRUE(ReplayTimer().Enabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(form2_->isVisible());
    ASSERT_TRUE(active(form_));
    EXPECT_TRUE(ReplayTimer().Enabled()) << "closing the finished window leaves the replay running";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(ReplayTimer().Enabled());
}

// A screen reader can tell which tile stands where.
TEST(SliderAccessibility, TilesAreNamedAfterTheirNumbersAndDescribedByTheirPlace) {
    // Draws out of range leave the start-up board 8 7 6 / 5 4 3 / 2 1 _ unshuffled.
    tk::Random::Script(std::deque<int>(1001, 4));
    TForm1 form;
    const auto tile = [&](int k) {
        return form.findChild<QWidget*>(QStringLiteral("Panel3"))
            ->findChild<QPushButton*>(QStringLiteral("Button%1").arg(k + 1));
    };
    for (int k = 0; k < 9; ++k) {
        EXPECT_TRUE(tile(k)->accessibleDescription().startsWith(
            QStringLiteral("Row %1, column %2").arg(k / 3 + 1).arg(k % 3 + 1)));
        EXPECT_EQ(tile(k)->accessibleName(), k == 8 ? QStringLiteral("Blank") : QStringLiteral("Tile %1").arg(8 - k))
            << k;
    }
    // The button a tile has left stays in a screen reader's tree, hidden: it
    // must not go on bearing that tile's name.
    tile(7)->click();
    EXPECT_EQ(tile(8)->accessibleName(), "Tile 1");
    EXPECT_EQ(tile(7)->accessibleName(), "Blank");
}

}  // namespace
