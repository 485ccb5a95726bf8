#include "moves.h"

#include <cstdlib>

namespace {

// For each blank cell, the cells it can swap with in the order up, left, right, down.
constexpr std::array<std::array<std::int8_t, 4>, 10> Neighbours = [] {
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

}  // namespace

const std::array<std::int8_t, 4>& BlankNeighbours(int b) {
    return Neighbours[(b >= 0 && b <= 9) ? b : 9];
}

TMove::TMove(TCells cells) : Cells(cells) {}

bool TMove::IsGoal() const {
    for (int i = 0; i < 8; ++i) {
        if (Cells[i] != i + 1)
            return false;
    }
    return true;
}

int TMove::BlankIndex() const {
    for (int i = 0; i < 9; ++i) {
        if (Cells[i] == 0)
            return i;
    }
    return 9;
}

int TMove::SuccessorCount() const {
    const int b = BlankIndex();
    if (b == 9)
        return 0;
    if (b == 4)
        return 4;
    return b % 2 == 1 ? 3 : 2;
}

std::unique_ptr<TMove> TMove::Successor(int i) const {
    auto s = std::make_unique<TMove>(Cells);
    if (!s->Slide(i))
        return nullptr;
    s->Parent = this;
    s->Depth = Depth + 1;
    return s;
}

bool TMove::Slide(int i) {
    if (i < 0 || i >= SuccessorCount())
        return false;
    const int b = BlankIndex();
    const int n = Neighbours[b][i];
    Cells[b] = Cells[n];
    Cells[n] = 0;
    return true;
}

std::int32_t TMove::Key() const {
    // Unsigned arithmetic: a board that is not a permutation may not fit, and must not be undefined.
    std::uint32_t k = 0;
    for (int i = 0; i < 9; ++i) k = k * 10u + static_cast<std::uint32_t>(Cells[i]);
    return static_cast<std::int32_t>(k);
}

bool TMove::SlideTile(int cell) {
    const int b = BlankIndex();
    for (const std::int8_t n : BlankNeighbours(b)) {
        if (n < 0)
            break;
        if (n == cell) {
            Cells[b] = Cells[cell];
            Cells[cell] = 0;
            return true;
        }
    }
    return false;
}

int TMove::Distance() const {
    int sum = 0;
    for (int k = 0; k < 9; ++k) {
        const int v = Cells[k];
        if (v == 0)
            continue;
        sum += std::abs((v - 1) / 3 - k / 3) + std::abs((v - 1) % 3 - k % 3);
    }
    return sum;
}
