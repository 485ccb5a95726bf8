#pragma once

#include "moves.h"
#include "solver.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

// "1 2 3 / 4 5 6 / 7 8 _" to cells: digits in row-major order, '_' the blank.
inline TMove::TCells Cells(const std::string& text) {
    TMove::TCells cells{};
    int i = 0;
    for (char c : text) {
        if (c == '_')
            cells.at(i++) = 0;
        else if (c >= '0' && c <= '9')
            cells.at(i++) = c - '0';
    }
    return cells;
}

inline std::string Text(const TMove::TCells& cells) {
    std::string s;
    for (int i = 0; i < 9; ++i) {
        s += cells[i] == 0 ? '_' : static_cast<char>('0' + cells[i]);
        if (i == 2 || i == 5)
            s += " / ";
        else if (i != 8)
            s += ' ';
    }
    return s;
}

inline TMove::TCells UnpackCells(std::uint64_t packed) {
    TMove::TCells cells{};
    for (int i = 0; i < 9; ++i) cells[i] = static_cast<std::int32_t>((packed >> (4 * i)) & 15u);
    return cells;
}

// The draws that make New Game's shuffle walk from one board to another of
// the goal's class: the slide index of every move of a path between them,
// then indexes out of range, which leave the board as it is, up to the
// shuffle's 1001 draws.
inline std::deque<int> ShuffleDrawsBetween(const TMove::TCells& from, const TMove::TCells& to) {
    // For every board of the goal's class, by PositionIndex: the board one
    // move nearer the goal (the goal names itself), from a walk out of the goal.
    static const std::vector<std::uint64_t> towardGoal = [] {
        std::vector<std::uint64_t> parent(PositionsPerClass, 0);
        const std::uint64_t goal = PackCells(GoalCells);
        std::vector<std::uint64_t> queue = {goal};
        parent[PositionIndex(goal, 8)] = goal;
        for (std::size_t head = 0; head < queue.size(); ++head) {
            const TMove board(UnpackCells(queue[head]));
            for (int i = 0; i < board.SuccessorCount(); ++i) {
                TMove next = board;
                next.Slide(i);
                const std::uint64_t packed = PackCells(next.Cells);
                std::uint64_t& p = parent[PositionIndex(packed, next.BlankIndex())];
                if (p == 0) {
                    p = queue[head];
                    queue.push_back(packed);
                }
            }
        }
        return parent;
    }();
    const auto pathToGoal = [](TMove::TCells cells) {
        std::vector<TMove::TCells> path = {cells};
        while (cells != GoalCells) {
            cells = UnpackCells(towardGoal.at(PositionIndex(PackCells(cells), TMove(cells).BlankIndex())));
            path.push_back(cells);
        }
        return path;
    };
    std::vector<TMove::TCells> path = pathToGoal(from);
    const std::vector<TMove::TCells> back = pathToGoal(to);
    path.insert(path.end(), back.rbegin() + 1, back.rend());
    std::deque<int> draws;
    for (std::size_t s = 0; s + 1 < path.size(); ++s) {
        const TMove board(path[s]);
        for (int i = 0; i < board.SuccessorCount(); ++i) {
            TMove next = board;
            next.Slide(i);
            if (next.Cells == path[s + 1])
                draws.push_back(i);
        }
    }
    draws.resize(1001, 4);
    return draws;
}
