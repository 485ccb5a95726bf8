#pragma once

#include "Random.h"
#include "Resources.h"
#include "Udiamonds.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>

// Board cells read as their meaning in failure messages.
inline void PrintTo(Cell cell, std::ostream* out) {
    static const char* const names[] = {"Empty", "Solid", "FullRow"};
    const auto n = static_cast<std::size_t>(cell);
    *out << (n < 3 ? names[n] : "?") << " (" << n << ")";
}

namespace fixtures {

// A 3x3 matrix from its rows written as ".#./###/...".
inline TMatrix Pattern(const std::string& rows) {
    TMatrix m{};
    int r = 0;
    int c = 0;
    for (char ch : rows) {
        if (ch == '/') {
            ++r;
            c = 0;
            continue;
        }
        m[r][c++] = ch == '#' ? 1 : 0;
    }
    return m;
}

inline std::string Text(const TMatrix& m) {
    std::string s;
    for (int r = 0; r < 3; ++r) {
        if (r > 0)
            s += '/';
        for (int c = 0; c < 3; ++c) s += m[r][c] == 1 ? '#' : (m[r][c] == 0 ? '.' : '?');
    }
    return s;
}

inline tk::Canvas StandardSheet() {
    return tk::LoadBitmapResource(101);
}

// A playfield of the window's geometry whose first piece is (kind, tile),
// optionally drawing on a surface of the window's size.
struct Field {
    std::unique_ptr<TDispGroup> game;
    tk::Canvas surface{256, 336};

    void Start(int kind, int tile, const tk::Canvas& sheet = StandardSheet()) {
        tk::Random::Script({kind - 1, tile - 4});
        game = std::make_unique<TDispGroup>(sheet, 1, 2, 15, 20);
        ASSERT_EQ(tk::Random::ScriptedLeft(), 0u);
    }

    // What the window does after Start: white surface, walls, settled cells and score, piece.
    void Show() {
        game->SetCanvas(&surface);
        surface.FillRect({0, 0, surface.Width(), surface.Height()});
        game->DrawWalls();
        game->DrawBoard(1);
        game->DrawPiece();
    }

    // Replaces the current piece; cells may be given as a pattern.
    void Put(int kind, int x, int y, const std::string& cells = {}, int tile = 5) {
        auto piece = std::make_unique<TDiamonds>(tile, x, y, kind);
        if (!cells.empty())
            piece->Cells = Pattern(cells);
        game->SetPiece(std::move(piece));
    }

    // Interior row (columns 1..14) from 14 characters, '#' = settled block.
    void Row(int row, const std::string& cells) {
        ASSERT_EQ(cells.size(), 14u);
        for (int c = 1; c <= 14; ++c) game->SetCell(c, row, cells[c - 1] == '#' ? Cell::Solid : Cell::Empty);
    }

    // The next piece NewPiece will make.
    static void Next(int kind, int tile) { tk::Random::Script({kind - 1, tile - 4}); }

    const TDiamonds& piece() const { return game->Piece(); }
};

}  // namespace fixtures
