#pragma once

#include <array>
#include <cstdint>
#include <memory>

// The key of the goal with tiles 7 and 8 exchanged: 1 2 3 / 4 5 6 / 8 7 _.
// It lies in the other class of arrangements, so meeting it proves the goal
// unreachable.
constexpr std::int32_t SwappedGoalKey = 123456870;

// One arrangement of the 3 x 3 board, row-major, 0 the blank.
class TMove {
public:
    using TCells = std::array<std::int32_t, 9>;

    // A position with no parent at depth 0 (also how positions are copied).
    explicit TMove(TCells cells);
    virtual ~TMove() = default;

    // Not owned; only meaningful while the search lists own the whole chain.
    const TMove* Parent = nullptr;
    TCells Cells{};
    // Moves from the start of the search.
    std::int32_t Depth = 0;

    bool IsGoal() const;
    // Lowest index holding 0, or 9 when there is no blank.
    int BlankIndex() const;
    int SuccessorCount() const;
    // The i-th possible move of the blank in the order up, left, right, down;
    // none when i is out of range.
    std::unique_ptr<TMove> Successor(int i) const;
    // Makes the i-th possible move on this board itself; false, and nothing
    // moved, when i is out of range.
    bool Slide(int i);
    // The nine cells read as a decimal number.
    std::int32_t Key() const;
    // Sum of the Manhattan distances of the tiles from their goal cells.
    int Distance() const;
    // The player's move: the tile at cell slides into the blank when the two
    // are neighbours; returns whether it moved.
    bool SlideTile(int cell);
};

// The neighbour cells of the blank at index b, in successor order; -1 ends the list.
const std::array<std::int8_t, 4>& BlankNeighbours(int b);
