#pragma once

#include "WorkerThread.h"
#include "moves.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

enum TSolveOutcome : std::uint8_t {
    soSolved = 0,      // Solution holds a shortest solution
    soNoSolution = 1,  // no start, the open list ran empty, or the swapped goal was met
    soBroken = 2,      // stopped by a termination request
};

// Boards as the search keeps them: four bits a cell, cell 0 in the low bits.
constexpr std::uint64_t PackCells(const TCells& cells) {
    std::uint64_t packed = 0;
    for (int i = 0; i < 9; ++i) packed |= static_cast<std::uint64_t>(cells[i]) << (4 * i);
    return packed;
}

// A move never changes the parity of the tiles' reading order (a sideways
// move keeps the order, an upright one carries a tile past two others), so
// the boards fall into two classes of 9!/2, and a search stays in the class
// of its start.
constexpr std::uint32_t PositionsPerClass = 181440;

// Where a packed board stands within its class, 0 to PositionsPerClass - 1:
// the blank's cell times 8!/2, plus the Lehmer rank of the tiles in reading
// order halved. Halving loses nothing: the last two digits of that rank follow
// from the first six and the class's parity. So a sideways move of the blank
// changes the index by exactly 8!/2, and two boards of one class never share
// an index (two boards of different classes may).
inline std::uint32_t PositionIndex(std::uint64_t board, int blank) {
    // Halved factorials 7!/2 .. 2!/2: the weights of the first six digits.
    constexpr std::uint32_t weights[6] = {2520, 360, 60, 12, 3, 1};
    const unsigned shift = 4 * static_cast<unsigned>(blank);
    const std::uint64_t tiles = (board & ((std::uint64_t{1} << shift) - 1)) | ((board >> (shift + 4)) << shift);
    // Nibble v counts the tiles read so far that are smaller than tile v + 1.
    std::uint64_t smallerRead = 0;
    std::uint32_t index = static_cast<std::uint32_t>(blank) * (PositionsPerClass / 9);
    for (int i = 0; i < 6; ++i) {
        const auto v = static_cast<unsigned>((tiles >> (4 * i)) & 15u) - 1u;
        index += (v - static_cast<unsigned>((smallerRead >> (4 * v)) & 15u)) * weights[i];
        smallerRead += std::uint64_t{0x11111111} << (4 * (v + 1));
    }
    return index;
}

// An A* search for a shortest solution, run once on its own worker thread.
// Expansion order: ascending depth + Distance, first in first out among equal
// sums; a successor is dropped when a position with its cells and no greater
// depth is known, and replaces a deeper one still waiting.
//
// Its completion is the worker thread's (SetOnTerminate): it runs on the
// window thread once the search has ended, and is where Outcome and Solution
// are read.
class TSolver : public tk::WorkerThread {
public:
    TSolver();
    ~TSolver() override;

    // Copies the cells of position; the caller keeps position.
    void SetStart(const TMove& position);

    // Set before Start. With a handler, the search hands the number of
    // positions expanded and of positions waiting to the window thread after
    // every expansion and waits until the handler has run there; without
    // one, it runs through unwatched.
    void SetOnProgress(std::function<void(int expanded, int waiting)> handler) { onProgress_ = std::move(handler); }

    // Valid once the completion has run.
    TSolveOutcome Outcome() const { return outcome_; }
    // The cells after the 1st, ..., n-th move; the last is the goal. A start
    // that is the goal gives the goal alone. Valid with Outcome.
    const std::vector<TCells>& Solution() const { return solution_; }

    // Figures of the finished search, valid with Outcome: how many positions
    // were expanded and how many were still waiting when it stopped, and the
    // memory its structures used at the end.
    int ClosedCount() const { return closedCount_; }
    int OpenCount() const { return openCount_; }
    std::size_t PeakSearchBytes() const { return peakBytes_; }

protected:
    void Execute() override;

private:
    void Search(const TMove& startPosition);

    std::optional<TMove> StartPosition;

    TSolveOutcome outcome_ = soNoSolution;
    std::vector<TCells> solution_;
    std::function<void(int expanded, int waiting)> onProgress_;
    int closedCount_ = 0;
    int openCount_ = 0;
    std::size_t peakBytes_ = 0;
};
