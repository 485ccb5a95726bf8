#pragma once

#include "Timer.h"
#include "moves.h"
#include "solver.h"

#include <QIcon>
#include <QMainWindow>
#include <QPixmap>

#include <array>
#include <cstdint>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class TForm2;

// What the solver's completion does with the solution.
enum TSolveMode : std::uint8_t {
    smNextMove = 1,  // show one step
    smSolve = 2,     // replay every step
};

// The puzzle window: a 3 x 3 board of tiles that slide into the blank when
// clicked, a shuffle, and a solver that shows a shortest solution step by
// step or replays it on a timer.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    TForm1();
    ~TForm1() override;

    // The client area, holding the sunken frame, the tiles over it and the status line.
    QWidget* backdrop = nullptr;
    QFrame* boardFrame = nullptr;
    QLabel* statusLine = nullptr;
    // The menu bar's commands.
    QMenu* NGame = nullptr;
    QAction* NNewGame = nullptr;
    QMenu* NSolution = nullptr;
    QAction* progressAction = nullptr;  // checkable: its mark is the whole command
    QAction* solutionSeparator = nullptr;
    QAction* NextMove = nullptr;
    QAction* NSolve = nullptr;
    QAction* NAbout = nullptr;
    QAction* NQuit = nullptr;
    // One solution step every 1500 ms; off at start.
    tk::Timer replayTimer;
    // The progress window: a child of this one, hidden until a solve shows it.
    TForm2* progressForm = nullptr;

    // Tiles[k] is the button of cell k.
    std::array<QPushButton*, 9> Tiles{};
    // The picture of tile v at index v, and the icon made of it once; index 0 unused.
    std::array<QPixmap, 9> tilePictures;
    std::array<QIcon, 9> tileIcons;
    std::unique_ptr<TMove> Position;
    // Cell of the blank in Position.
    int Blank = 8;
    // Index in the solution of the next step to show.
    int ReplayIndex = 0;
    // Tiles moved by the player since the last new game.
    int MoveCount = 0;
    // Always present; the first one is never started.
    std::unique_ptr<TSolver> Solver;
    // The current Solver holds a solution for the board.
    bool HaveSolution = false;
    TSolveMode SolveMode = smSolve;

    void FormCreate();
    void ShowPosition(const TMove& position);
    void SetControlsEnabled(bool enabled);
    void StartSolve();
    void SolverDone(TSolveOutcome outcome);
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

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void SetStatus(const QString& text);
    // Stops the current solver without its completion handler.
    void AbandonSolver();

    bool placed_ = false;
};
