#pragma once

#include "Canvas.h"
#include "DrawingScope.h"
#include "Resources.h"
#include "Timer.h"

#include <cstdint>
#include <functional>
#include <optional>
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
    ~TSnakeList();
    TSnakeList(const TSnakeList&) = delete;
    TSnakeList& operator=(const TSnakeList&) = delete;

    int Count() const { return static_cast<int>(Cells.size()); }
    // Items(0) is the head, Items(Count() - 2) the tail, Items(Count() - 1) the food.
    TSnake& Items(int index) { return Cells.at(static_cast<std::size_t>(index)); }
    const TSnake& Items(int index) const { return Cells.at(static_cast<std::size_t>(index)); }

    // Assigning a new bitmap to the sheet recomputes TileSize.
    tk::Picture& Sheet() { return sheet_; }
    // Borrowed, never released here.
    tk::Canvas* Canvas() const { return canvas_; }
    void SetCanvas(tk::Canvas* canvas);

    bool Running() const { return timer_.Enabled(); }
    void SetRunning(bool value);
    // Milliseconds between ticks.
    std::uint32_t Interval() const { return timer_.Interval(); }
    void SetInterval(std::uint32_t value);
    // Lets tests and the window fire a tick as the event loop would.
    tk::Timer& Timer() { return timer_; }

    std::int32_t BoardLeft() const { return boardLeft_; }
    std::int32_t BoardTop() const { return boardTop_; }
    std::int32_t BoardRight() const { return boardRight_; }
    std::int32_t BoardBottom() const { return boardBottom_; }
    std::int32_t TileSize() const { return tileSize_; }
    std::int32_t CrashCount() const { return crashCount_; }
    bool ShowGrid() const { return showGrid_; }

    void Reset();
    void Step();
    void TurnByKey(std::uint16_t key);
    void TimerTick(tk::Timer* sender);
    void SetShowGrid(bool value);
    void DrawFrame();

    // The text of the status line as last drawn on the canvas; empty before
    // the first one. Screen readers cannot read it off the pixels.
    const QString& StatusText() const { return statusText_; }
    // Runs whenever the status line shows a different text.
    void SetOnStatusChange(std::function<void()> handler) { onStatusChange_ = std::move(handler); }

private:
    // What one cell of the board shows: LookUnknown, LookBlank, or a sprite
    // composed over the background (LookSprite + ...), with LookEdges set
    // when grid lines were drawn over it afterwards.
    using Look = std::uint16_t;
    static constexpr Look LookUnknown = 0;
    static constexpr Look LookBlank = 1;
    static constexpr Look LookSprite = 2;
    static constexpr Look LookEdges = 0x100;

    // Drawing within a game step goes into Pending; the outermost step paints
    // the cells whose Pending differs from what they show, so a tick costs
    // what changed on the board, not the board.
    using DrawingScope = tk::DrawingScope<TSnakeList>;
    friend DrawingScope;
    int CellIndex(std::int32_t x, std::int32_t y) const;
    void ForgetScreen(Look look);
    void CheckScreen();
    void ComposeSprites();
    void Flush();
    // Which composed sheet (0 plain, 1 with grid lines) holds a sprite look's
    // tile, and the copy of that tile to cell (x, y).
    std::pair<int, tk::Canvas::BlockCopy> SpriteCopy(Look content, std::int32_t x, std::int32_t y) const;
    void PaintCell(int index, std::int32_t x, std::int32_t y);
    void PaintEdges(std::int32_t x, std::int32_t y);
    void DrawOffBoard(const TSnake& cell, bool erase);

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

    std::vector<TSnake> Cells;
    tk::Picture sheet_;
    tk::Canvas* canvas_ = nullptr;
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

    // One entry per board cell, row by row: what the canvas shows there and what it is to show.
    std::vector<Look> shown_;
    std::vector<Look> pending_;
    // Whether the right and bottom grid lines, which lie outside every cell, show / are to be drawn.
    bool outerShown_ = false;
    bool outerPending_ = false;
    int scopeDepth_ = 0;
    // The canvas and brush the record above was made with; another one makes it void.
    const tk::Canvas* shownCanvas_ = nullptr;
    tk::Color shownBrush_ = tk::clWhite;
    // The sprite sheet drawn over the background, and over the background with
    // grid lines, with a plain background tile in a fifth column.
    tk::Canvas composed_[2];
    bool composedValid_ = false;
    // Where each sprite look lies in its composed sheet, in pixels.
    int spriteX_[48] = {};
    int spriteY_[48] = {};
    // Flush's lists, kept to spare an allocation a tick: the sprite tiles to
    // copy from each composed sheet, and the sprite cells that then get grid lines.
    std::vector<tk::Canvas::BlockCopy> spriteCopies_[2];
    std::vector<std::pair<std::int32_t, std::int32_t>> edgedSprites_;
    tk::Color composedBrush_ = tk::clWhite;
    // The status line as last drawn, so that an unchanged one is not drawn again.
    struct StatusLook {
        QString text;
        QString font;
        int size = 0;
        tk::Color colour = 0;
        tk::Color brush = 0;
        bool transparent = false;
        int width = 0;
        bool operator==(const StatusLook&) const = default;
    };
    std::optional<StatusLook> statusShown_;
    QString statusText_;
    std::function<void()> onStatusChange_;
};
