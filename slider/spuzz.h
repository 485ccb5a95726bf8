#pragma once

#include "Timer.h"
#include "moves.h"
#include "solver.h"

#include <QIcon>
#include <QMainWindow>

#include <array>
#include <cstdint>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class TForm2;

// The puzzle window: a 3 x 3 board of tiles that slide into the blank when
// clicked, a shuffle, and a solver that shows a shortest solution step by
// step or replays it on a timer.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    TForm1();
    ~TForm1() override;

    // The window's test seam: the replay timer, whose ticks tests fire; the
    // current solver, whose end tests wait for; and, read-only, whether it
    // holds the board's solution and the next step to show.
    struct TTestSeam {
        tk::Timer& replayTimer;
        TSolver& solver;
        bool haveSolution;
        int replayIndex;
    };
    TTestSeam TestSeam();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The tiles' arrow keys.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the solver's completion does with the solution.
    enum TSolveMode : std::uint8_t {
        smNextMove = 1,  // show one step
        smSolve = 2,     // replay every step
    };

    // What a screen reader is told when a position is shown: the tile that
    // moved and where it went, or, after a shuffle, the whole board.
    enum class THeard : std::uint8_t { Move, WholeBoard };

    void FormCreate();
    void ShowPosition(const TMove& position, THeard heard = THeard::Move);
    void SetControlsEnabled(bool enabled);
    void StartSolve();
    void SolverDone(tk::WorkerThread* sender);
    void BreakSolve(QObject* sender);

    void NNewGameClick();
    void NextMoveClick();
    void NSolveClick();
    void NAboutClick();
    void NQuitClick();
    void TileClick(QPushButton* sender);
    void ReplayTimerTick();
    // Returns whether the key was used.
    bool FormKeyPress(QChar key);

    void SetStatus(const QString& text);
    // Has the screen reader say the status line as it now reads.
    void AnnounceStatus();
    // Has the screen reader say news about the puzzle, also while the
    // progress window has the keyboard.
    void Announce(const QString& news);
    // An arrow key on the tile of `cell`: the focus goes to the next tile
    // that way across the grid, over the blank, and stays at the edge.
    // Returns whether the key was one of the arrows.
    bool FocusAcrossGrid(int cell, int key);
    // Stops the current solver without its completion handler.
    void AbandonSolver();

    // The client area, holding the sunken frame, the tiles over it and the status line.
    QWidget* backdrop_ = nullptr;
    QFrame* boardFrame_ = nullptr;
    QLabel* statusLine_ = nullptr;
    // The menu bar's commands.
    QMenu* gameMenu_ = nullptr;
    QAction* newGameAction_ = nullptr;
    QMenu* solutionMenu_ = nullptr;
    QAction* progressAction_ = nullptr;  // checkable: its mark is the whole command
    QAction* solutionSeparator_ = nullptr;
    QAction* nextMoveAction_ = nullptr;
    QAction* solveAction_ = nullptr;
    QAction* aboutAction_ = nullptr;
    QAction* quitAction_ = nullptr;
    // One solution step every 1500 ms; off at start.
    tk::Timer replayTimer_;
    // The progress window: a child of this one, hidden until a solve shows it.
    TForm2* progressForm_ = nullptr;

    // tiles_[k] is the button of cell k.
    std::array<QPushButton*, 9> tiles_{};
    // The icon of tile v at index v, made once; index 0 unused.
    std::array<QIcon, 9> tileIcons_;
    TMove position_{GoalCells};
    // The cells the tiles show; all blank until the first position is shown.
    TMove::TCells shownCells_{};
    // Index in the solution of the next step to show.
    int replayIndex_ = 0;
    // Tiles moved by the player since the last new game.
    int moveCount_ = 0;
    // Always present; the first one is never started.
    std::unique_ptr<TSolver> solver_;
    // The current solver holds a solution for the board.
    bool haveSolution_ = false;
    TSolveMode solveMode_ = smSolve;
    bool placed_ = false;
};
