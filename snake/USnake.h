#pragma once

#include "Canvas.h"
#include "Resources.h"
#include "Timer.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// One cell of the snake, or the food item.
class TSnake {
public:
    TSnake(std::int32_t x, std::int32_t y, std::int32_t spriteRow, std::uint8_t direction)
        : X(x), Y(y), Direction(direction), SpriteRow(spriteRow) {}

    // Column and row on the board.
    std::int32_t X;
    std::int32_t Y;
    // 0 left, 1 up, 2 right, 3 down; also the sprite sheet column.
    std::uint8_t Direction;
    // 0 head, 1 and 2 body stripes, 3 tail, 4 collision frames, 5 food.
    std::int32_t SpriteRow;
};

// The game board: the snake and its food, the sprite sheet, the timer that
// drives the game, and the drawing of it all on a canvas lent by the window.
class TSnakeList {
public:
    TSnakeList(const tk::Canvas& sheet, std::int32_t boardLeft, std::int32_t boardTop, std::int32_t boardRight,
               std::int32_t boardBottom);
    TSnakeList(const TSnakeList&) = delete;
    TSnakeList& operator=(const TSnakeList&) = delete;

    int Count() const { return static_cast<int>(Cells.size()); }
    // Items(0) is the head, Items(Count() - 2) the tail, Items(Count() - 1) the food.
    TSnake& Items(int index) { return Cells.at(static_cast<std::size_t>(index)); }
    const TSnake& Items(int index) const { return Cells.at(static_cast<std::size_t>(index)); }

    // Assigning a new bitmap to the sheet recomputes TileSize.
    tk::Picture& Sheet() { return sheet_; }
    // Borrowed, never released here; null takes it back, and the board draws nowhere.
    void SetCanvas(tk::Canvas* canvas);

    bool Running() const { return timer_.Enabled(); }
    void SetRunning(bool value);
    // Milliseconds between ticks.
    std::uint32_t Interval() const { return timer_.Interval(); }
    void SetInterval(std::uint32_t value);
    // Test seam: tests fire ticks through it instead of waiting for them.
    tk::Timer& Timer() { return timer_; }

    std::int32_t BoardLeft() const { return boardLeft_; }
    std::int32_t BoardTop() const { return boardTop_; }
    std::int32_t BoardRight() const { return boardRight_; }
    std::int32_t BoardBottom() const { return boardBottom_; }
    std::int32_t TileSize() const { return tileSize_; }
    std::int32_t CrashCount() const { return crashCount_; }
    // Whether "failed!" has been drawn: the fifth crash ends the game, and
    // nothing moves again in it.
    bool Failed() const { return crashCount_ >= 5; }
    bool ShowGrid() const { return showGrid_; }

    void Reset();
    void Step();
    void TurnByKey(std::uint16_t key);
    void TimerTick(tk::Timer* sender);
    void SetShowGrid(bool value);
    void DrawFrame();

    // The text of the status line as last drawn; empty before the first one.
    // Screen readers cannot read it off the pixels.
    const QString& StatusText() const { return statusText_; }
    // Runs whenever the status line shows a different text.
    void SetOnStatusChange(std::function<void()> handler) { onStatusChange_ = std::move(handler); }
    // Runs whenever "failed!" is drawn: the picture alone cannot tell a
    // screen reader that the game has ended.
    void SetOnFailed(std::function<void()> handler) { onFailed_ = std::move(handler); }

    // What a player who cannot see the board is told, in the board's own
    // terms: columns and rows count from 1 at its top-left cell.
    enum class Ahead { Free, Wall, Body };
    // What the head would run into at the next move.
    Ahead WhatIsAhead() const;
    // Cells the head can go on straight before the wall or its body.
    int FreeAhead() const;
    // "food 4 left, 2 down": where the food lies from the head.
    QString FoodText() const;
    // The head's column, row and heading, the food and the room ahead.
    QString WhereText() const;
    // Runs after a tick that placed a new food, once the status line is drawn.
    void SetOnFood(std::function<void()> handler) { onFood_ = std::move(handler); }
    // Runs when a move or a turn puts a wall or the body right ahead: the
    // one moment a player must turn.
    void SetOnDanger(std::function<void(Ahead)> handler) { onDanger_ = std::move(handler); }

private:
    void CheckCrash();
    void MoveSnake();
    void MoveHead();
    void Grow();
    void SheetChanged();
    void EraseCells();
    void DrawGrid();
    void DrawCells();
    void DrawFailed();
    void DrawStatus();
    // Tells the danger handler when what lies ahead has become a wall or the body.
    void ReportAhead();
    // Whether a body cell that will still be there after the next move holds (x, y).
    bool BodyAt(std::int32_t x, std::int32_t y) const;

    std::vector<TSnake> Cells;
    tk::Picture sheet_;
    // Where the board draws while no window lends it a canvas: an empty canvas
    // ignores every drawing operation.
    tk::Canvas noCanvas_;
    tk::Canvas* canvas_ = &noCanvas_;
    tk::Timer timer_;
    // Bounds in cells: left and top inclusive, right and bottom exclusive.
    std::int32_t boardLeft_ = 0;
    std::int32_t boardTop_ = 0;
    std::int32_t boardRight_ = 0;
    std::int32_t boardBottom_ = 0;
    // Pixels per cell: the sheet's width div 4.
    std::int32_t tileSize_ = 0;
    // 0 while playing, 1..4 while a collision is shown, 5 once failed.
    std::int32_t crashCount_ = 0;
    bool showGrid_ = true;
    QString statusText_;
    std::function<void()> onStatusChange_;
    std::function<void()> onFailed_;
    std::function<void()> onFood_;
    std::function<void(Ahead)> onDanger_;
    Ahead lastAhead_ = Ahead::Free;
};
