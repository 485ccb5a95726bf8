#pragma once

#include "WorkerThread.h"
#include "moves.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

enum TSolveOutcome : std::uint8_t {
    soSolved = 0,      // Solution holds a shortest solution
    soNoSolution = 1,  // no start, the open list ran empty, or the swapped goal was met
    soBroken = 2,      // stopped by a termination request
};

// An A* search for a shortest solution, run once on its own worker thread.
// Expansion order: ascending Depth + Distance, first in first out among equal
// sums; a successor is dropped when a position with its key and no greater
// depth is known, and replaces a deeper one still waiting.
class TSolver : public tk::WorkerThread {
public:
    TSolver();
    ~TSolver() override;

    // Copies the cells of position (no parent, depth 0); the caller keeps position.
    void SetStart(const TMove& position);

    // Valid once the completion handler has run.
    TSolveOutcome Outcome = soNoSolution;
    // Set before Start: hand both counts to the window thread after every expansion.
    bool ReportProgress = false;
    // The positions after the 1st, ..., n-th move; the last is the goal. A start
    // that is the goal gives the goal alone.
    std::vector<std::unique_ptr<TMove>> Solution;
    // Receive the decimal counts of expanded and of waiting positions; they
    // are called on the window thread only.
    std::function<void(const QString&)> EvaluatedLabel;
    std::function<void(const QString&)> ToGoLabel;

    // Figures of the finished search, valid with Outcome: how many positions
    // were expanded and how many were still waiting when it stopped, and the
    // largest memory its structures held.
    int ClosedCount() const { return closedCount_; }
    int OpenCount() const { return openCount_; }
    std::size_t PeakSearchBytes() const { return peakBytes_; }

protected:
    void Execute() override;

private:
    // Sixteen bytes: a hard search holds tens of thousands of them.
    struct Node {
        std::uint64_t cells;  // four bits per cell, cell 0 in the low bits; the blank's index in bits 40 to 43
        std::int32_t parent;  // index in the node pool; -1 for the start
        std::int16_t depth;
        std::int8_t distance;
        std::uint8_t state;  // waiting, expanded or dropped from the open list
    };

    void Search();
    bool AddToOpen(const Node& s, std::uint32_t rank);
    int Head();
    void BuildSolution(int goal);
    void ShowProgress();

    std::unique_ptr<TMove> StartPosition;

    // Search structures, alive during Execute only.
    std::vector<Node> nodes_;
    std::vector<std::int32_t> byRank_;                // first expanded node of a key, else its waiting node, else -1
    std::vector<std::vector<std::int32_t>> buckets_;  // waiting nodes by Depth + Distance, in insertion order
    std::vector<std::size_t> bucketHeads_;
    std::size_t lowestBucket_ = 0;

    int closedCount_ = 0;
    int openCount_ = 0;
    std::size_t peakBytes_ = 0;
};
