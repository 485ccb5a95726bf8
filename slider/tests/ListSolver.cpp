/*
 * Runs an A* search over sliding boards, ordering positions by depth plus estimated distance. Run
 * takes the head of the open list, moves it to the closed list and offers its successors to
 * AddToOpen, which uses Find to drop those already reached in as few moves. Both lists own their
 * nodes, and parent pointers link them into the path read back at the end.
 */
#include "ListSolver.h"

#include <algorithm>

ListSolver::Node* ListSolver::Find(const TCells& cells, bool* inOpen) {
    Node* found = nullptr;
    *inOpen = false;
    for (const auto& m : open_) {
        if (m->position.Cells == cells) {
            found = m.get();
            *inOpen = true;
            break;
        }
    }
    for (const auto& m : closed_) {
        if (m->position.Cells == cells) {
            *inOpen = false;
            return m.get();
        }
    }
    return found;
}

bool ListSolver::AddToOpen(std::unique_ptr<Node>& s) {
    bool inOpen = false;
    if (Node* f = Find(s->position.Cells, &inOpen)) {
        if (s->depth >= f->depth)
            return false;
        // Only an open node may be deleted: it has not been expanded, so no other node names it as
        // parent. A closed one stays, since its successors may point to it.
        if (inOpen)
            open_.remove_if([f](const std::unique_ptr<Node>& m) { return m.get() == f; });
    }
    // Passing over equal sums puts the newcomer behind them, so ties leave the list in order of
    // arrival.
    const int a = s->position.Distance() + s->depth;
    auto it = open_.begin();
    while (it != open_.end() && (*it)->position.Distance() + (*it)->depth <= a) ++it;
    open_.insert(it, std::move(s));
    return true;
}

void ListSolver::Run() {
    outcome = soNoSolution;
    open_.push_back(std::make_unique<Node>(Node{start_, nullptr, 0}));
    bool swapped = false;
    bool first = true;
    while (!open_.empty() && !swapped && !open_.front()->position.IsGoal()) {
        // Splicing moves the list element without moving the node, so pointers to it stay valid.
        closed_.splice(closed_.end(), open_, open_.begin());
        const Node* m = closed_.back().get();
        for (int i = 0; i < m->position.SuccessorCount(); ++i) {
            auto s = std::make_unique<Node>(Node{m->position, m, m->depth + 1});
            s->position.Slide(i);
            if (s->position.Cells == SwappedGoalCells)
                swapped = true;
            AddToOpen(s);
        }
        if (first) {
            for (const auto& o : open_) openAfterFirstExpansion.push_back(o->position.Cells);
            first = false;
        }
    }
    closedCount = static_cast<int>(closed_.size());
    openCount = static_cast<int>(open_.size());
    if (!open_.empty() && !swapped) {
        outcome = soSolved;
        const Node* goal = open_.front().get();
        solution.push_back(goal->position.Cells);
        // The walk stops before the node without a parent, leaving the start out of the solution.
        // A start that is already the goal gives a list of that one board.
        for (const Node* p = goal->parent; p && p->parent; p = p->parent) solution.push_back(p->position.Cells);
        std::reverse(solution.begin(), solution.end());
    }
}
