#pragma once

#include "Canvas.h"
#include "Resources.h"
#include "Timer.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// A 3x3 box of cells, [row][column] from the top-left; row 0 is the top row.
using TMatrix = std::array<std::array<std::int32_t, 3>, 3>;

// The seven shapes, index 1..7 by kind (index 0 is unused). Every shape holds
// its centre cell and has a cell in its top row; the playfield relies on both.
extern const std::array<TMatrix, 8> Shapes;

// The falling piece: a shape in a 3x3 box whose top-left cell stands on board
// cell (X, Y).
class TDiamonds {
public:
    TDiamonds(std::int32_t imageIndex, std::int32_t x, std::int32_t y, std::int32_t kind);

    void LoadShape();
    // A quarter turn clockwise as seen on the screen, about the box centre.
    static TMatrix Rotated(const TMatrix& source);

    // 1 = the box cell belongs to the piece.
    TMatrix Cells{};
    // Shape number 1..7.
    std::int32_t Kind = 0;
    // Board column of the box's left column.
    std::int32_t X = 0;
    // Board row of the box's top row; rows grow downward.
    std::int32_t Y = 0;
    // Tile of the sheet the piece is drawn with.
    std::int32_t ImageIndex = 0;
    // 1 while the piece may move; 0 once landed or failed, and never 1 again.
    std::int32_t Falling = 0;
};

// The game: board with walls, current piece, score, tick timer and its own copy
// of the tile sheet. It draws on a canvas that the window lends it; without a
// canvas the rules run and nothing is drawn.
class TDispGroup {
public:
    TDispGroup(const tk::Canvas& bitmap, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
    virtual ~TDispGroup();
    TDispGroup(const TDispGroup&) = delete;
    TDispGroup& operator=(const TDispGroup&) = delete;

    std::uint32_t Interval() const;
    void SetInterval(std::uint32_t ms);
    bool Running() const;
    void SetRunning(bool running);
    bool ShowGrid() const { return ShowGrid_; }
    void SetShowGrid(bool value);

    void HandleKey(std::uint16_t key);
    void Restart();
    void Tick();

    std::int32_t Left() const { return Left_; }
    std::int32_t Top() const { return Top_; }
    std::int32_t Right() const { return Right_; }
    std::int32_t Bottom() const { return Bottom_; }
    std::int32_t TileSize() const { return TileSize_; }
    std::int32_t ImageCount() const { return ImageCount_; }

    // The steps of a tick and of the keys.
    void MoveDown();
    void MoveLeft();
    void MoveRight();
    void Rotate();
    void FixPiece();
    void ClearFullRows();
    void NewPiece();
    void CheckPlace();
    void ResetBoard();

    // Drawing; none of these changes the game.
    void PictureChanged();
    void DrawTile(std::int32_t image, std::int32_t col, std::int32_t row, bool keyed);
    void ClearCell(std::int32_t col, std::int32_t row);
    void ErasePiece();
    void DrawPiece();
    void DrawWalls();
    void DrawGrid();
    void DrawBoard(std::int32_t image);
    void ClearRow(std::int32_t row);
    void DrawRow(std::int32_t image, std::int32_t row);
    void ClearInterior();
    void DrawFailure();

    // The text of the score line as last drawn on the canvas; empty before
    // the first one. Screen readers cannot read it off the pixels.
    const QString& ScoreText() const { return ScoreText_; }
    // Runs whenever the score line shows a different text.
    void SetOnScoreChange(std::function<void()> handler) { OnScoreChange_ = std::move(handler); }

    // Pen colour of the grid lines.
    static constexpr tk::Color GridColor = 0x00FFF0F0;

    // The playfield's own copy of the tile sheet.
    tk::Picture Picture;
    // Borrowed from the window; never released here.
    tk::Canvas* Canvas = nullptr;
    // The game tick; its handler is Tick.
    tk::Timer Timer;
    std::int32_t Score = 0;
    std::unique_ptr<TDiamonds> Piece;
    // [row][column]: 0 empty, 1 wall or settled block, 2 a full row being removed.
    std::vector<std::vector<std::int32_t>> Board;

private:
    // Sum of a box cell and the board cell under it above 1 means blocked.
    bool Blocked(std::int32_t cell, std::int32_t row, std::int32_t col) const { return cell + Board[row][col] > 1; }
    void DrawScore();

    // What one cell of the surface shows: unknown, background, a tile copied
    // opaque, or a tile keyed over the background with or without grid lines;
    // Edges when grid lines were drawn over that afterwards.
    enum LookKind : std::int16_t { LookUnknown, LookBlank, LookTile, LookKeyedBlank, LookKeyedGrid };
    struct Look {
        std::int16_t Kind = LookUnknown;
        std::int16_t Tile = 0;
        bool Edges = false;
        bool operator==(const Look&) const = default;
    };
    // The font and text of a line as drawn, which alone make its picture.
    struct TextLook {
        QString Text;
        QString Font;
        int Size = 0;
        tk::Color Colour = 0;
        tk::Color Brush = 0;
        bool Transparent = false;
        bool operator==(const TextLook&) const = default;
    };

    // The drawing within a game step goes into Pending_; the outermost step
    // paints the cells whose Pending_ differs from what they show, so a tick
    // costs what changed on the surface, not the whole field.
    class DrawingScope;
    int CellIndex(std::int32_t col, std::int32_t row) const;
    tk::Rect CellRect(std::int32_t col, std::int32_t row) const;
    bool Deferring() const { return ScopeDepth_ > 0; }
    void CheckScreen();
    void ForgetScreen();
    void Flush();
    void PaintCell(int index);
    void PaintEdges(std::int32_t col, std::int32_t row);
    TextLook LookOfText(const QString& text) const;
    void WriteScore(const QString& text);

    std::int32_t Left_ = 0;
    std::int32_t Top_ = 0;
    std::int32_t Right_ = 0;
    std::int32_t Bottom_ = 0;
    std::int32_t TileSize_ = 0;
    std::int32_t ImageCount_ = 0;
    bool ShowGrid_ = false;

    // One entry per cell of the walls and the interior (rows Top - 1 .. Bottom,
    // columns Left - 1 .. Right), row by row.
    std::vector<Look> Shown_;
    std::vector<Look> Pending_;
    // Per tile of the sheet: whether it has key-coloured pixels.
    std::vector<bool> TileKeyed_;
    int ScopeDepth_ = 0;
    // The surface and brush the record was made with; another one voids it.
    const tk::Canvas* ShownCanvas_ = nullptr;
    tk::Color ShownBrush_ = tk::clWhite;
    std::optional<TextLook> ScoreShown_;
    // Score lines drawn within the step, in order.
    std::vector<QString> ScorePending_;
    QString ScoreText_;
    std::function<void()> OnScoreChange_;
};
