/*
 * Finds the blank by scanning the cells and takes its moves from BlankNeighbours, so counting and
 * sliding follow the same list. A board without a blank gets index 9, whose list is empty, and
 * both slides refuse it.
 */
#include "moves.h"

int TMove::BlankIndex() const {
    for (int i = 0; i < 9; ++i) {
        if (Cells[i] == 0)
            return i;
    }
    return 9;
}

int TMove::SuccessorCount() const {
    int count = 0;
    for (const std::int8_t n : BlankNeighbours(BlankIndex())) count += n >= 0;
    return count;
}

bool TMove::Slide(int i) {
    if (i < 0 || i >= SuccessorCount())
        return false;
    const int b = BlankIndex();
    const int n = BlankNeighbours(b)[i];
    Cells[b] = Cells[n];
    Cells[n] = 0;
    return true;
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
        // The blank is left out, so one slide changes the sum by exactly one.
        if (Cells[k] != 0)
            sum += TileDistance(Cells[k], k);
    }
    return sum;
}
