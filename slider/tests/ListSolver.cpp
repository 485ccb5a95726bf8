#include "ListSolver.h"

#include <algorithm>

ListSolver::~ListSolver() {
    for (TMove* m : open_) delete m;
    for (TMove* m : closed_) delete m;
}

TMove* ListSolver::FindKey(std::int32_t key, bool* inOpen) {
    TMove* found = nullptr;
    *inOpen = false;
    for (TMove* m : open_) {
        if (m->Key() == key) {
            found = m;
            *inOpen = true;
            break;
        }
    }
    for (TMove* m : closed_) {
        if (m->Key() == key) {
            *inOpen = false;
            return m;
        }
    }
    return found;
}

bool ListSolver::AddToOpen(TMove* s) {
    bool inOpen = false;
    if (TMove* f = FindKey(s->Key(), &inOpen)) {
        if (s->Depth >= f->Depth)
            return false;
        if (inOpen) {
            open_.remove(f);
            delete f;
        }
    }
    const int a = s->Distance() + s->Depth;
    auto it = open_.begin();
    while (it != open_.end() && (*it)->Distance() + (*it)->Depth <= a) ++it;
    open_.insert(it, s);
    return true;
}

void ListSolver::Run() {
    outcome = soNoSolution;
    open_.push_back(new TMove(start_.Cells));
    bool swapped = false;
    bool first = true;
    while (!open_.empty() && !swapped && !open_.front()->IsGoal()) {
        TMove* m = open_.front();
        open_.pop_front();
        closed_.push_back(m);
        for (int i = 0; i < m->SuccessorCount(); ++i) {
            std::unique_ptr<TMove> s = m->Successor(i);
            if (s->Key() == SwappedGoalKey)
                swapped = true;
            if (AddToOpen(s.get()))
                s.release();
        }
        if (first) {
            for (TMove* o : open_) openKeysAfterFirstExpansion.push_back(o->Key());
            first = false;
        }
    }
    closedCount = static_cast<int>(closed_.size());
    openCount = static_cast<int>(open_.size());
    if (!open_.empty() && !swapped) {
        outcome = soSolved;
        TMove* goal = open_.front();
        solution.push_back(goal->Cells);
        for (const TMove* p = goal->Parent; p && p->Parent; p = p->Parent) solution.push_back(p->Cells);
        std::reverse(solution.begin(), solution.end());
    }
}
