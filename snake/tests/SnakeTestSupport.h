#pragma once

#include "Controls.h"
#include "Random.h"
#include "USnake.h"
#include "Widgets.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace snaketest {

constexpr int Tile = 10;

// The colour of the sheet tile (column, row) in the test sheet: every tile its own.
inline tk::Color TileColor(int column, int row) {
    return tk::RGB(40 + column * 50, 30 + row * 40, 90);
}

// A 10-pixel sheet whose tiles are filled with TileColor, except for key
// pixels in the top row of every tile and in its left column's upper half,
// so that grid lines on a cell's top and left edges show through; head tiles
// also have a key pixel at (3, 3), where whatever lies beneath the head shows.
inline tk::Canvas TestSheet() {
    tk::Canvas sheet(4 * Tile, 6 * Tile);
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 4; ++column) {
            for (int sy = 0; sy < Tile; ++sy) {
                for (int sx = 0; sx < Tile; ++sx) {
                    const bool key = sy == 0 || (sx == 0 && sy < Tile / 2) || (row == 0 && sx == 3 && sy == 3);
                    sheet.SetPixel(column * Tile + sx, row * Tile + sy, key ? tk::clKey : TileColor(column, row));
                }
            }
        }
    }
    return sheet;
}

// A board on the program's bounds with the test sheet and a canvas of the
// board's size, its frame drawn as the window prepares it.
struct Board {
    tk::Canvas canvas{400, 300};
    std::unique_ptr<TSnakeList> list;

    explicit Board(bool withCanvas = true) {
        // Unless a test chose its food, it lies in the bottom right corner, out of the way.
        if (tk::Random::ScriptedLeft() == 0)
            tk::Random::Script({26, 37});
        list = std::make_unique<TSnakeList>(TestSheet(), 1, 2, 39, 29);
        if (withCanvas) {
            list->SetCanvas(&canvas);
            list->DrawFrame();
        }
    }
    TSnakeList* operator->() { return list.get(); }
    TSnakeList& operator*() { return *list; }

    void Tick() { list->TimerTick(&list->Timer()); }
    TSnake& Head() { return list->Items(0); }
    TSnake& Food() { return list->Items(list->Count() - 1); }
    // Puts the food on the cell the head moves to next, and ticks: the snake eats.
    void Feed() {
        const TSnake& head = Head();
        static const int dx[] = {-1, 0, 1, 0};
        static const int dy[] = {0, -1, 0, 1};
        Food().X = head.X + dx[head.Direction];
        Food().Y = head.Y + dy[head.Direction];
        Tick();
        // The new food goes where this snake will not reach in a test.
        Food().X = 38;
        Food().Y = 28;
    }
    // The colour at pixel (sx, sy) of the cell (x, y).
    tk::Color CellPixel(int x, int y, int sx, int sy) const { return canvas.Pixel(x * Tile + sx, y * Tile + sy); }
};

// The window's controls, found by the names their design gives them.
inline QAction* Command(const QWidget& form, const char* designName) {
    return tk::testing::Require<QAction>(form, QString::fromLatin1(designName));
}
inline QMenu* Menu(const QWidget& form, const char* designName) {
    return tk::testing::Require<QMenu>(form, QString::fromLatin1(designName));
}
inline tk::ImageView* BoardImage(const QWidget& form) {
    return tk::testing::Require<tk::ImageView>(form, QStringLiteral("Image1"));
}
// The bitmap behind the board image.
inline const tk::Canvas& BoardCanvas(const QWidget& form) {
    return *BoardImage(form)->GetCanvas();
}

}  // namespace snaketest
