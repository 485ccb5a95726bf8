#pragma once

#include "Canvas.h"
#include "Resources.h"
#include "Timer.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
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

// What a board cell holds. The rules never tell a wall from a settled block.
enum class Cell : std::uint8_t {
    Empty = 0,
    // A wall or a settled block.
    Solid = 1,
    // A cell of a full row being removed; a full top row keeps it for good.
    FullRow = 2,
};

// The board, [row][column] from the top-left corner.
using Grid = std::vector<std::vector<Cell>>;

// Tiles of the sheet with a role of their own; a falling piece is drawn with
// one from FirstPieceTile up to the sheet's ImageCount - 2.
enum Tile : std::int32_t { WallTile = 0, SettledTile = 1, FullRowTile = 2, FirstPieceTile = 4 };

// The square: turning it would shift it one column, so it never turns.
constexpr std::int32_t SquareKind = 7;

// The game: board with walls, current piece, score, tick timer and its own copy
// of the tile sheet. It draws as it goes on a canvas that the window lends it;
// until then on an empty canvas, which keeps nothing.
class TDispGroup {
public:
    TDispGroup(const tk::Canvas& bitmap, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);
    virtual ~TDispGroup();
    TDispGroup(const TDispGroup&) = delete;
    TDispGroup& operator=(const TDispGroup&) = delete;

    // Borrowed from the window and never released here; none draws nowhere again.
    void SetCanvas(tk::Canvas* canvas) { canvas_ = canvas ? canvas : &noCanvas_; }

    std::uint32_t Interval() const;
    void SetInterval(std::uint32_t ms);
    bool Running() const;
    void SetRunning(bool running);
    bool ShowGrid() const { return showGrid_; }
    void SetShowGrid(bool value);

    void HandleKey(std::uint16_t key);
    void Restart();
    // The timer's handler: one game step.
    void Tick();

    std::int32_t Left() const { return left_; }
    std::int32_t Right() const { return right_; }
    std::int32_t Bottom() const { return bottom_; }
    std::int32_t TileSize() const { return tileSize_; }
    std::int32_t ImageCount() const { return imageCount_; }
    // The playfield's own copy of the tile sheet.
    const tk::Picture& Picture() const { return picture_; }

    std::int32_t Score() const { return score_; }
    // [row][column]; row 0 lies above the top wall and is never used.
    const Grid& Board() const { return board_; }
    const TDiamonds& Piece() const { return *piece_; }
    // Test seam: tests and the benchmark set up positions that play would take
    // many moves to reach, or never reaches (a piece of any cells, anywhere).
    // Nothing is drawn.
    void SetCell(std::int32_t col, std::int32_t row, Cell value) { board_.at(row).at(col) = value; }
    void SetPiece(std::unique_ptr<TDiamonds> piece) { piece_ = std::move(piece); }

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

    // The text of the score line as last drawn; empty before the first one.
    // Screen readers cannot read it off the pixels.
    const QString& ScoreText() const { return scoreText_; }
    // Runs whenever the score line shows a different text.
    void SetOnScoreChange(std::function<void()> handler) { onScoreChange_ = std::move(handler); }
    // Runs whenever "Fail!" is drawn: the picture alone cannot tell a screen
    // reader that the game has ended.
    void SetOnFail(std::function<void()> handler) { onFail_ = std::move(handler); }

    // What a player who cannot see the playfield is told. Columns count from
    // 1 at the left wall, rows from 1 at the floor, as a player counts them.
    // How high the stack stands in each column, left to right.
    std::vector<int> Heights() const;
    // The falling piece's shape and rotation in words: "T pointing up".
    QString ShapeText() const;
    // The shape, its columns and rows, and the rows it would land on.
    QString PieceText() const;
    // The shape and columns alone, as a new piece is told: short enough to
    // be heard out between fast ticks.
    QString ArrivalText() const;
    // "stack heights 0, 0, 2, ...", every column left to right.
    QString HeightsText() const;
    // "landed, 1 row removed, stack 3 high".
    QString LandingText(int rowsRemoved) const;
    // Runs at the tick that settles a piece, with the rows it removed,
    // before the score line is drawn.
    void SetOnLanding(std::function<void(int)> handler) { onLanding_ = std::move(handler); }
    // Runs when a tick brings a new piece that fits.
    void SetOnNewPiece(std::function<void()> handler) { onNewPiece_ = std::move(handler); }

    // Pen colour of the grid lines.
    static constexpr tk::Color GridColor = 0x00FFF0F0;

private:
    // Whether a piece with these cells and its box at board cell (x, y)
    // would be blocked. Box cells outside the board are not tested; by the
    // rules only empty ones can lie there.
    bool Blocked(const TMatrix& cells, std::int32_t x, std::int32_t y) const;
    bool IsWall(std::int32_t col, std::int32_t row) const;
    // Erases the piece, moves it by one of the steps and draws it again.
    void MovePiece(void (TDispGroup::*move)());
    void DrawScore();
    tk::Rect CellRect(std::int32_t col, std::int32_t row) const;
    tk::Rect TileRect(std::int32_t image) const;

    tk::Picture picture_;
    // What the game draws on until a window lends it a canvas: an empty one,
    // on which every drawing operation does nothing.
    tk::Canvas noCanvas_;
    tk::Canvas* canvas_ = &noCanvas_;
    // The game tick; its handler is Tick.
    tk::Timer timer_;
    std::int32_t score_ = 0;
    std::unique_ptr<TDiamonds> piece_;
    // Bottom + 1 rows of Right + 1 columns.
    Grid board_;
    // The walls stand in column left_ - 1 and right_, row top_ - 1 and bottom_.
    std::int32_t left_ = 0;
    std::int32_t top_ = 0;
    std::int32_t right_ = 0;
    std::int32_t bottom_ = 0;
    // Pixels per cell edge: the sheet's width div 4.
    std::int32_t tileSize_ = 0;
    std::int32_t imageCount_ = 0;
    bool showGrid_ = false;
    QString scoreText_;
    std::function<void()> onScoreChange_;
    std::function<void()> onFail_;
    std::function<void(int)> onLanding_;
    std::function<void()> onNewPiece_;
};
