#pragma once

#include "moves.h"
#include "solver.h"

#include <list>
#include <memory>
#include <vector>

// The search exactly as described for plain lists: linear key search, linear
// sorted insertion. Slow, and the yardstick that the fast solver must match
// move for move.
class ListSolver {
public:
    explicit ListSolver(const TMove& start) : start_(start.Cells) {}
    ~ListSolver();

    void Run();

    TSolveOutcome outcome = soNoSolution;
    std::vector<TMove::TCells> solution;
    int closedCount = 0;
    int openCount = 0;
    // Keys of the open list after the first expansion, head first (for inspection).
    std::vector<std::int32_t> openKeysAfterFirstExpansion;

private:
    TMove* FindKey(std::int32_t key, bool* inOpen);
    bool AddToOpen(TMove* s);

    TMove start_;
    std::list<TMove*> open_;
    std::list<TMove*> closed_;
};
