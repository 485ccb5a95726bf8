#pragma once

#include <array>
#include <cstdint>

// The rules of the 3 x 3 board, each stated once here. The solver keeps its
// boards in a packed form and derives that form of every rule from these.

// Row-major cells, 0 the blank.
using TCells = std::array<std::int32_t, 9>;

// 1 2 3 / 4 5 6 / 7 8 _
constexpr TCells GoalCells = {1, 2, 3, 4, 5, 6, 7, 8, 0};
// The goal with tiles 7 and 8 exchanged. It lies in the other class of
// arrangements, so meeting it proves the goal unreachable.
constexpr TCells SwappedGoalCells = {1, 2, 3, 4, 5, 6, 8, 7, 0};

// Moves between cells a and b: rows apart plus columns apart.
constexpr int CellDistance(int a, int b) {
    const int rows = a / 3 > b / 3 ? a / 3 - b / 3 : b / 3 - a / 3;
    const int cols = a % 3 > b % 3 ? a % 3 - b % 3 : b % 3 - a % 3;
    return rows + cols;
}

// Moves between tile v (1 to 8) at cell k and its goal cell.
constexpr int TileDistance(int v, int k) {
    return CellDistance(v - 1, k);
}

// The goal test looks at cells 0 to 7 only.
constexpr bool IsGoalCells(const TCells& cells) {
    for (int i = 0; i < 8; ++i) {
        if (cells[i] != GoalCells[i])
            return false;
    }
    return true;
}

// For each cell of the blank, and 9 for a board without one, the cells it can
// swap with in the order up, left, right, down; -1 ends each list.
inline constexpr std::array<std::array<std::int8_t, 4>, 10> BlankNeighbourTable = [] {
    std::array<std::array<std::int8_t, 4>, 10> table{};
    for (int b = 0; b < 9; ++b) {
        int n = 0;
        table[b] = {-1, -1, -1, -1};
        if (b > 2)
            table[b][n++] = static_cast<std::int8_t>(b - 3);
        if (b % 3 > 0)
            table[b][n++] = static_cast<std::int8_t>(b - 1);
        if (b % 3 < 2)
            table[b][n++] = static_cast<std::int8_t>(b + 1);
        if (b < 6)
            table[b][n++] = static_cast<std::int8_t>(b + 3);
    }
    // A board without a blank has no moves; indexing past the cells would be the alternative.
    table[9] = {-1, -1, -1, -1};
    return table;
}();

// The neighbour cells of the blank at index b, in successor order; -1 ends the list.
inline const std::array<std::int8_t, 4>& BlankNeighbours(int b) {
    return BlankNeighbourTable[(b >= 0 && b <= 9) ? b : 9];
}

// One arrangement of the board: the puzzle window's position, a copied value.
class TMove {
public:
    using TCells = ::TCells;

    explicit TMove(TCells cells) : Cells(cells) {}

    TCells Cells{};

    bool IsGoal() const { return IsGoalCells(Cells); }
    // Lowest index holding 0, or 9 when there is no blank.
    int BlankIndex() const;
    int SuccessorCount() const;
    // Makes the i-th possible move of the blank, in the order up, left,
    // right, down; false, and nothing moved, when i is out of range.
    bool Slide(int i);
    // Sum of the tiles' distances from their goal cells.
    int Distance() const;
    // The player's move: the tile at cell slides into the blank when the two
    // are neighbours; returns whether it moved.
    bool SlideTile(int cell);
};
