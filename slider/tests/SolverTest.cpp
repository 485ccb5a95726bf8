#include "ListSolver.h"
#include "Positions.h"
#include "solver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Runs the search on the calling thread, as the worker would.
class DirectSolver : public TSolver {
public:
    using TSolver::Execute;
};

// Plays the solution from start: every entry must be one legal move from the
// previous board, and the last the goal.
void ExpectLegalPath(const TMove::TCells& start, const std::vector<TMove::TCells>& path) {
    TMove current(start);
    if (current.IsGoal()) {
        // Nothing to move: the goal alone.
        EXPECT_EQ(path, std::vector<TMove::TCells>{start});
        return;
    }
    for (const auto& next : path) {
        bool legal = false;
        for (int i = 0; i < current.SuccessorCount(); ++i) {
            TMove moved = current;
            moved.Slide(i);
            legal = legal || moved.Cells == next;
        }
        ASSERT_TRUE(legal) << Text(current.Cells) << " -> " << Text(next);
        current = TMove(next);
    }
    EXPECT_TRUE(current.IsGoal());
}

struct SolveCase {
    const char* start;
    TSolveOutcome outcome;
    int closed;
    int open;
    std::vector<const char*> solution;
};

class SolverCases : public ::testing::TestWithParam<SolveCase> {};

// The cases run on the worker thread and through the literal list search.
TEST_P(SolverCases, OutcomeSolutionAndListSizes) {
    const SolveCase& c = GetParam();
    TSolver solver;
    solver.SetStart(TMove(Cells(c.start)));
    int completions = 0;
    solver.SetOnTerminate([&](tk::WorkerThread* sender) {
        EXPECT_EQ(sender, &solver);
        EXPECT_EQ(solver.Outcome(), c.outcome);
        ++completions;
    });
    solver.Start();
    solver.WaitFor();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(solver.Outcome(), c.outcome);
    EXPECT_EQ(solver.ClosedCount(), c.closed);
    EXPECT_EQ(solver.OpenCount(), c.open);
    std::vector<std::string> got;
    for (const auto& cells : solver.Solution()) got.push_back(Text(cells));
    EXPECT_EQ(got, std::vector<std::string>(c.solution.begin(), c.solution.end()));

    ListSolver reference{TMove(Cells(c.start))};
    reference.Run();
    EXPECT_EQ(reference.outcome, c.outcome);
    EXPECT_EQ(reference.closedCount, c.closed);
    EXPECT_EQ(reference.openCount, c.open);
    EXPECT_EQ(reference.solution, solver.Solution());
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, SolverCases,
    ::testing::Values(
        // Already solved: nothing expanded, the goal alone.
        SolveCase{"1 2 3 / 4 5 6 / 7 8 _", soSolved, 0, 1, {"1 2 3 / 4 5 6 / 7 8 _"}},
        // One move: the goal heads the open list after one expansion.
        SolveCase{"1 2 3 / 4 5 6 / 7 _ 8", soSolved, 1, 3, {"1 2 3 / 4 5 6 / 7 8 _"}},
        SolveCase{"1 2 3 / 4 5 6 / _ 7 8", soSolved, 2, 3, {"1 2 3 / 4 5 6 / 7 _ 8", "1 2 3 / 4 5 6 / 7 8 _"}},
        // A neighbour of the swapped goal generates it at the first expansion.
        SolveCase{"1 2 3 / 4 5 6 / 8 _ 7", soNoSolution, 1, 3, {}},
        SolveCase{"1 2 3 / 4 5 _ / 8 7 6", soNoSolution, 1, 3, {}},
        // The swapped goal itself comes back at the second expansion.
        SolveCase{"1 2 3 / 4 5 6 / 8 7 _", soNoSolution, 2, 3, {}}));

TEST(Solver, FirstExpansionOrdersTheOpenListByEstimateThenArrival) {
    // Literal list: goal (sum 1) first, then up (sum 3) and left (sum 3) in that order.
    ListSolver reference{TMove(Cells("1 2 3 / 4 5 6 / 7 _ 8"))};
    reference.Run();
    const std::vector<TCells> expected = {GoalCells, Cells("1 2 3 / 4 _ 6 / 7 5 8"), Cells("1 2 3 / 4 5 6 / _ 7 8")};
    EXPECT_EQ(reference.openAfterFirstExpansion, expected);
}

TEST(Solver, NoStartPositionGivesNoSolutionAtOnce) {
    TSolver solver;
    bool done = false;
    solver.SetOnTerminate([&](tk::WorkerThread*) {
        EXPECT_EQ(solver.Outcome(), soNoSolution);
        done = true;
    });
    solver.Start();
    solver.WaitFor();
    EXPECT_TRUE(done);
    EXPECT_EQ(solver.Outcome(), soNoSolution);
    EXPECT_EQ(solver.ClosedCount(), 0);
    EXPECT_TRUE(solver.Solution().empty());
}

// Random boards of both classes, solved by the fast search and by the literal
// lists: the same outcome, solution, expansions and final list sizes prove the
// same expansion order and duplicate rule.
TEST(Solver, AgreesWithTheLiteralListSearch) {
    std::mt19937 rng(4242);
    for (int n = 0; n < 300; ++n) {
        // Every fourth board is walked from the swapped goal, into the other class.
        const bool otherClass = n % 4 == 3;
        TMove board(Cells(otherClass ? "1 2 3 / 4 5 6 / 8 7 _" : "1 2 3 / 4 5 6 / 7 8 _"));
        const int walk = static_cast<int>(rng() % (otherClass ? 24 : 50));
        for (int i = 0; i < walk; ++i) board.Slide(static_cast<int>(rng() % board.SuccessorCount()));
        SCOPED_TRACE(Text(board.Cells));
        DirectSolver fast;
        fast.SetStart(board);
        fast.Execute();
        ListSolver reference(board);
        reference.Run();
        ASSERT_EQ(fast.Outcome(), reference.outcome);
        ASSERT_EQ(fast.ClosedCount(), reference.closedCount);
        ASSERT_EQ(fast.OpenCount(), reference.openCount);
        ASSERT_EQ(fast.Solution(), reference.solution);
        if (otherClass) {
            EXPECT_EQ(fast.Outcome(), soNoSolution);
            EXPECT_TRUE(fast.Solution().empty());
        } else {
            EXPECT_EQ(fast.Outcome(), soSolved);
            ExpectLegalPath(board.Cells, reference.solution);
        }
    }
}

// The key table is indexed within a class: every board of a class, reached
// from the goal or from the swapped goal by moves, has an index of its own in
// range, and a sideways move shifts it by exactly 8!/2.
TEST(Solver, PositionIndexNumbersEachClassWithoutGaps) {
    for (const char* start : {"1 2 3 / 4 5 6 / 7 8 _", "1 2 3 / 4 5 6 / 8 7 _"}) {
        SCOPED_TRACE(start);
        std::vector<std::uint8_t> seen(PositionsPerClass, 0);
        std::vector<std::pair<std::uint64_t, int>> queue = {{PackCells(Cells(start)), 8}};
        seen[PositionIndex(queue[0].first, 8)] = 1;
        int sidewaysChecked = 0;
        for (std::size_t head = 0; head < queue.size(); ++head) {
            const auto [board, blank] = queue[head];
            const std::uint32_t index = PositionIndex(board, blank);
            const auto& neighbours = BlankNeighbours(blank);
            for (int i = 0; i < 4 && neighbours[i] >= 0; ++i) {
                const int n = neighbours[i];
                const std::uint64_t tile = (board >> (4 * n)) & 15u;
                const std::uint64_t s = (board & ~(std::uint64_t{15} << (4 * n))) | (tile << (4 * blank));
                const std::uint32_t si = PositionIndex(s, n);
                ASSERT_LT(si, PositionsPerClass);
                if (n == blank - 1 || n == blank + 1) {
                    ASSERT_EQ(static_cast<std::int64_t>(si) - index, (n - blank) * std::int64_t{20160});
                    ++sidewaysChecked;
                }
                if (!seen[si]) {
                    seen[si] = 1;
                    queue.emplace_back(s, n);
                }
            }
        }
        // Had two boards shared an index, the walk would have stopped short.
        EXPECT_EQ(queue.size(), PositionsPerClass);
        EXPECT_GT(sidewaysChecked, 0);
    }
}

// Searches share their tables only one after the other; two at once each
// find the same as the literal lists.
TEST(Solver, SearchesRunningAtOnceKeepApart) {
    const char* starts[] = {"4 1 3 / 7 2 6 / _ 5 8", "1 2 3 / 4 5 6 / 8 _ 7", "5 1 2 / 4 _ 3 / 7 8 6",
                            "2 3 6 / 1 5 _ / 4 7 8"};
    for (int round = 0; round < 3; ++round) {
        std::vector<std::unique_ptr<TSolver>> solvers;
        for (const char* start : starts) {
            solvers.push_back(std::make_unique<TSolver>());
            solvers.back()->SetStart(TMove(Cells(start)));
        }
        for (auto& s : solvers) s->Start();
        for (auto& s : solvers) s->WaitFor();
        for (std::size_t i = 0; i < solvers.size(); ++i) {
            SCOPED_TRACE(starts[i]);
            ListSolver reference{TMove(Cells(starts[i]))};
            reference.Run();
            EXPECT_EQ(solvers[i]->Outcome(), reference.outcome);
            EXPECT_EQ(solvers[i]->ClosedCount(), reference.closedCount);
            EXPECT_EQ(solvers[i]->OpenCount(), reference.openCount);
            EXPECT_EQ(solvers[i]->Solution(), reference.solution);
        }
    }
}

TEST(Solver, ProgressIsHandedOverAfterEveryExpansion) {
    TSolver solver;
    solver.SetStart(TMove(Cells("4 1 3 / 7 2 6 / _ 5 8")));
    std::vector<std::pair<int, int>> reports;  // expanded, waiting
    const auto windowThread = std::this_thread::get_id();
    solver.SetOnProgress([&](int expanded, int waiting) {
        EXPECT_EQ(std::this_thread::get_id(), windowThread);
        reports.emplace_back(expanded, waiting);
    });
    solver.Start();
    solver.WaitFor();
    ASSERT_EQ(solver.Outcome(), soSolved);
    ASSERT_EQ(static_cast<int>(reports.size()), solver.ClosedCount());
    int waiting = 1;  // the start
    for (std::size_t i = 0; i < reports.size(); ++i) {
        EXPECT_EQ(reports[i].first, static_cast<int>(i) + 1);
        // An expansion takes its position off the list and puts at most four
        // successors on; one that replaces a deeper waiting position adds none.
        EXPECT_GE(reports[i].second - waiting, -1) << i;
        EXPECT_LE(reports[i].second - waiting, 3) << i;
        waiting = reports[i].second;
    }
    EXPECT_EQ(reports.back().second, solver.OpenCount());
    ExpectLegalPath(Cells("4 1 3 / 7 2 6 / _ 5 8"), solver.Solution());
    EXPECT_EQ(solver.Solution().size(), 6u);
}

// Progress has one switch, its handler: without one the worker hands over
// nothing but its completion.
TEST(Solver, WithoutAProgressHandlerOnlyTheCompletionIsHandedOver) {
    TSolver solver;
    solver.SetStart(TMove(Cells("8 6 7 / 2 5 4 / 3 _ 1")));
    int completions = 0;
    solver.SetOnTerminate([&](tk::WorkerThread*) { ++completions; });
    solver.Start();
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (tk::PendingWindowThreadCalls() == 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(100us);
    EXPECT_EQ(tk::ServeWindowThreadQueue(), 1);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(solver.Finished());
    EXPECT_EQ(solver.Outcome(), soSolved);
    EXPECT_EQ(solver.Solution().size(), 31u);
}

struct BreakCase {
    const char* start;
    int breakAfter;  // expansions before the request
};

class SolverBreak : public ::testing::TestWithParam<BreakCase> {};

TEST_P(SolverBreak, TerminationRequestBreaksOffAtTheNextLoopTest) {
    const BreakCase& c = GetParam();
    TSolver solver;
    solver.SetStart(TMove(Cells(c.start)));
    int reports = 0;
    solver.SetOnProgress([&](int, int) {
        if (++reports == c.breakAfter)
            solver.Terminate();
    });
    solver.Start();
    solver.WaitFor();
    EXPECT_EQ(solver.Outcome(), soBroken);
    EXPECT_EQ(solver.ClosedCount(), c.breakAfter);
    EXPECT_TRUE(solver.Solution().empty());
}

INSTANTIATE_TEST_SUITE_P(Breaks, SolverBreak,
                         ::testing::Values(
                             // A hard position broken off early.
                             BreakCase{"8 6 7 / 2 5 4 / 3 _ 1", 100},
                             // The goal has just reached the head: termination still wins.
                             BreakCase{"1 2 3 / 4 5 6 / 7 _ 8", 1}));

TEST(Solver, DestroyingARunningSolverStopsItAndRunsItsCompletionDuringTheWait) {
    int completions = 0;
    TSolveOutcome outcome = soSolved;
    {
        TSolver solver;
        solver.SetStart(TMove(Cells("8 6 7 / 2 5 4 / 3 _ 1")));
        solver.SetOnProgress([](int, int) {});
        solver.SetOnTerminate([&](tk::WorkerThread*) {
            ++completions;
            outcome = solver.Outcome();
        });
        solver.Start();
        // The worker blocks in its first hand-off, which nobody serves before destruction.
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (tk::PendingWindowThreadCalls() == 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(100us);
        ASSERT_EQ(tk::PendingWindowThreadCalls(), 1);
    }
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(outcome, soBroken);
    EXPECT_EQ(tk::PendingWindowThreadCalls(), 0);
}

TEST(Solver, DestroyingANeverStartedSolverRunsNoSearch) {
    bool called = false;
    {
        TSolver solver;
        solver.SetStart(TMove(Cells("1 2 3 / 4 5 6 / 7 _ 8")));
        solver.SetOnTerminate([&](tk::WorkerThread*) { called = true; });
    }
    EXPECT_FALSE(called);
    EXPECT_EQ(tk::PendingWindowThreadCalls(), 0);
}

// The window's pattern under stress: solvers destroyed at random moments,
// with or without progress, hand-offs served at random in between.
TEST(Solver, RandomTerminationLeavesConsistentResults) {
    // Varies with --gtest_shuffle / --gtest_random_seed, so repeated runs stop at other moments.
    const unsigned seed = 777u + static_cast<unsigned>(::testing::UnitTest::GetInstance()->random_seed());
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    const char* starts[] = {"8 6 7 / 2 5 4 / 3 _ 1", "6 4 7 / 8 5 _ / 3 2 1", "4 1 3 / 7 2 6 / _ 5 8",
                            "1 2 3 / 4 5 6 / 8 _ 7", "1 2 3 / 4 5 6 / 7 8 _"};
    for (int round = 0; round < 40; ++round) {
        const TMove::TCells start = Cells(starts[rng() % 5]);
        int completions = 0;
        TSolveOutcome outcome = soNoSolution;
        std::vector<TMove::TCells> solution;
        {
            TSolver solver;
            solver.SetStart(TMove(start));
            if (rng() % 2 == 0)
                solver.SetOnProgress([](int, int) {});
            solver.SetOnTerminate([&](tk::WorkerThread*) {
                ++completions;
                outcome = solver.Outcome();
                solution = solver.Solution();
            });
            solver.Start();
            const auto pause = std::chrono::microseconds(rng() % 3000);
            const auto end = std::chrono::steady_clock::now() + pause;
            while (std::chrono::steady_clock::now() < end) {
                if (rng() % 3 == 0)
                    tk::ServeWindowThreadQueue();
                std::this_thread::sleep_for(50us);
            }
        }
        SCOPED_TRACE("round " + std::to_string(round) + " " + Text(start));
        ASSERT_EQ(completions, 1);
        if (outcome == soSolved)
            ExpectLegalPath(start, solution);
        else
            EXPECT_TRUE(solution.empty());
        EXPECT_EQ(tk::PendingWindowThreadCalls(), 0);
    }
}

}  // namespace
