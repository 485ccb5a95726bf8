#pragma once

#include "moves.h"
#include "solver.h"

#include <list>
#include <memory>
#include <vector>

// The search exactly as described for plain lists: linear search for a known
// position, linear sorted insertion. Slow, and the yardstick that the fast
// solver must match move for move.
class ListSolver {
public:
    explicit ListSolver(const TMove& start) : start_(start.Cells) {}

    void Run();

    TSolveOutcome outcome = soNoSolution;
    std::vector<TCells> solution;
    int closedCount = 0;
    int openCount = 0;
    // The open list after the first expansion, head first (for inspection).
    std::vector<TCells> openAfterFirstExpansion;

private:
    // A position of the search: its board, where it was made from, and the moves from the start.
    struct Node {
        TMove position;
        const Node* parent;
        int depth;
    };

    Node* Find(const TCells& cells, bool* inOpen);
    bool AddToOpen(std::unique_ptr<Node>& s);

    TMove start_;
    std::list<std::unique_ptr<Node>> open_;
    std::list<std::unique_ptr<Node>> closed_;
};
