// Solver timings. Run with --sweep to search every solvable board for the one
// that costs the most expansions (the figure behind Hardest below).

#include "ListSolver.h"
#include "solver.h"

#include <benchmark/benchmark.h>

#include <array>
#include <bit>

#include <cstdio>
#include <cstring>
#include <deque>
#include <vector>

namespace {

// Runs the search on the calling thread.
class DirectSolver : public TSolver {
public:
    using TSolver::Execute;
};

const TMove::TCells Hard31a = {8, 6, 7, 2, 5, 4, 3, 0, 1};
const TMove::TCells Hard31b = {6, 4, 7, 8, 5, 0, 3, 2, 1};
// The board with the most expansions under this expansion order (30252), found by --sweep.
const TMove::TCells Hardest = {5, 6, 3, 8, 0, 2, 7, 4, 1};

// Times whole solves through Start and WaitFor. Each iteration builds a new solver, so its
// construction and destruction are timed too. With progress set, both label callbacks are
// installed before Start. The counters keep the figures of the last iteration.
void SolveOnWorker(benchmark::State& state, const TMove::TCells& cells, bool progress) {
    int expansions = 0;
    std::size_t bytes = 0;
    int handOffs = 0;
    for (auto _ : state) {
        TSolver solver;
        solver.SetStart(TMove(cells));
        solver.ReportProgress = progress;
        if (progress) {
            solver.ToGoLabel = [&](const QString& s) { benchmark::DoNotOptimize(s); };
            solver.EvaluatedLabel = [&](const QString&) { ++handOffs; };
        }
        solver.Start();
        solver.WaitFor();  // serves the hand-offs as the window thread would
        if (solver.Outcome != soSolved)
            state.SkipWithError("not solved");
        expansions = solver.ClosedCount();
        bytes = solver.PeakSearchBytes();
    }
    state.counters["expansions"] = expansions;
    // kIsRate divides the total by the measured time and kInvert turns that into seconds per
    // expansion: 10 iterations of 30252 expansions in 0.030252 s give 1e-7, which is 100 ns.
    state.counters["ns_per_expansion"] =
        benchmark::Counter(static_cast<double>(expansions) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["peak_search_bytes"] = static_cast<double>(bytes);
}

void BM_Solve31a(benchmark::State& state) {
    SolveOnWorker(state, Hard31a, false);
}
void BM_Solve31b(benchmark::State& state) {
    SolveOnWorker(state, Hard31b, false);
}
void BM_SolveHardest(benchmark::State& state) {
    SolveOnWorker(state, Hardest, false);
}
// The search alone, without the thread around it.
void BM_Search31aOnCallingThread(benchmark::State& state) {
    int expansions = 0;
    for (auto _ : state) {
        // Execute uses up the start position and appends to the solution, so each iteration needs
        // a fresh solver.
        DirectSolver solver;
        solver.SetStart(TMove(Hard31a));
        solver.Execute();
        expansions = solver.ClosedCount();
    }
    state.counters["expansions"] = expansions;
    state.counters["ns_per_expansion"] =
        benchmark::Counter(static_cast<double>(expansions) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
void BM_Solve31aWithProgress(benchmark::State& state) {
    SolveOnWorker(state, Hard31a, true);
}

// The literal list search, checked against the fast one on the same board.
void LiteralLists(benchmark::State& state, const TMove::TCells& cells) {
    // The fast search runs once, ahead of the timed loop, so its own time is not measured.
    DirectSolver fast;
    fast.SetStart(TMove(cells));
    fast.Execute();
    std::vector<TMove::TCells> fastSolution;
    for (const auto& m : fast.Solution) fastSolution.push_back(m->Cells);
    int expansions = 0;
    for (auto _ : state) {
        ListSolver solver{TMove(cells)};
        solver.Run();
        expansions = solver.ClosedCount;
        // The boards along the path must agree as well as the counts, so another solution of the
        // same length is also reported as a difference.
        if (solver.Outcome != fast.Outcome || solver.ClosedCount != fast.ClosedCount() ||
            solver.OpenCount != fast.OpenCount() || solver.Solution != fastSolution)
            state.SkipWithError("the fast search differs from the literal lists");
    }
    state.counters["expansions"] = expansions;
    state.counters["waiting_at_end"] = fast.OpenCount();
    state.counters["solution_moves"] = static_cast<double>(fastSolution.size());
}
void BM_LiteralList31a(benchmark::State& state) {
    LiteralLists(state, Hard31a);
}
void BM_LiteralList31b(benchmark::State& state) {
    LiteralLists(state, Hard31b);
}

// One entry for each set of the nine cell values, filled at compile time, so that Rank counts a
// set with one lookup.
constexpr std::array<std::uint8_t, 512> BitCount = [] {
    std::array<std::uint8_t, 512> table{};
    for (unsigned m = 0; m < 512; ++m) table[m] = static_cast<std::uint8_t>(std::popcount(m));
    return table;
}();

// The same dense index of a board as the solver's key table.
std::uint32_t Rank(std::uint64_t packed) {
    // The value in cell i weighs (8 - i)!, the number of ways to fill the cells after it.
    static constexpr std::uint32_t fact[9] = {1, 1, 2, 6, 24, 120, 720, 5040, 40320};
    std::uint32_t rank = 0, used = 0;
    for (int i = 0; i < 9; ++i) {
        const unsigned v = (packed >> (4 * i)) & 15u;
        // Counts the values below v that no earlier cell has used. The goal 1 2 3 4 5 6 7 8 0 adds
        // 1 * 40320, 1 * 5040 and so on down to 1 * 1, then 0 for the blank: 46233. Only a
        // permutation of 0 to 8 is sure to get a rank of its own below 362880.
        rank += (v - BitCount[used & ((1u << v) - 1u)]) * fact[8 - i];
        used |= 1u << v;
    }
    return rank;
}

// Breadth-first over the goal's class with the solver's packed boards and key
// table: every solvable board visited once.
std::size_t BreadthFirst(std::vector<TMove::TCells>* all, std::size_t* bytes) {
    struct Entry {
        std::uint64_t cells;
        int blank;
    };
    // One flag for each of the 9! ranks.
    std::vector<std::uint8_t> visited(362880, 0);
    std::vector<Entry> queue;
    // Half of the 9! arrangements can be reached from the goal, so the queue does not reallocate
    // while it fills.
    queue.reserve(181440);
    // Cell 0 is the lowest hex digit; the leading 0 is the blank in cell 8.
    const std::uint64_t goal = 0x087654321ull;
    queue.push_back({goal, 8});
    visited[Rank(goal)] = 1;
    // Entries are read but never removed, so at the end the queue lists the boards reached,
    // nearest to the goal first.
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const Entry e = queue[head];
        const auto& n = BlankNeighbours(e.blank);
        for (int i = 0; i < 4 && n[i] >= 0; ++i) {
            const std::uint64_t tile = (e.cells >> (4 * n[i])) & 15u;
            // The blank's four bits are already zero, so or-ing the tile in is enough. From the
            // goal, moving the blank from cell 8 up to cell 5 gives 0x687054321.
            const std::uint64_t s = (e.cells & ~(std::uint64_t{15} << (4 * n[i]))) | (tile << (4 * e.blank));
            const std::uint32_t r = Rank(s);
            if (!visited[r]) {
                // Marked when queued, not when expanded; otherwise a board reached from two
                // neighbours could enter the queue twice.
                visited[r] = 1;
                queue.push_back({s, n[i]});
            }
        }
    }
    if (bytes)
        *bytes = visited.capacity() + queue.capacity() * sizeof(Entry);
    if (all)
        for (const Entry& e : queue) {
            TMove::TCells c{};
            for (int i = 0; i < 9; ++i) c[i] = static_cast<std::int32_t>((e.cells >> (4 * i)) & 15u);
            all->push_back(c);
        }
    return queue.size();
}

void BM_BreadthFirstWholeClass(benchmark::State& state) {
    std::size_t count = 0;
    std::size_t bytes = 0;
    // Both tables are allocated anew in each iteration, and that cost is part of the time.
    for (auto _ : state) count = BreadthFirst(nullptr, &bytes);
    state.counters["expansions"] = static_cast<double>(count);
    state.counters["ns_per_expansion"] =
        benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["peak_search_bytes"] = static_cast<double>(bytes);
}

// The work happens on the worker thread: wall-clock time is the measure.
BENCHMARK(BM_Solve31a)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Solve31b)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SolveHardest)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Search31aOnCallingThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BreadthFirstWholeClass)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Solve31aWithProgress)->Unit(benchmark::kMillisecond)->UseRealTime();
// A fixed single iteration: the library does not repeat the run to reach its minimum time.
BENCHMARK(BM_LiteralList31a)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_LiteralList31b)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Solves each board that BreadthFirst lists and prints the one with the most expansions.
int Sweep() {
    std::vector<TMove::TCells> all;
    BreadthFirst(&all, nullptr);
    // Below any real count, so even the goal, which takes 0 expansions, becomes the first
    // candidate.
    int most = -1;
    TMove::TCells worst{};
    for (const auto& cells : all) {
        DirectSolver solver;
        solver.SetStart(TMove(cells));
        solver.Execute();
        // On a tie the earlier board stays, which is the one no farther from the goal.
        if (solver.ClosedCount() > most) {
            most = solver.ClosedCount();
            worst = cells;
        }
    }
    std::printf("%zu solvable boards; most expansions %d for", all.size(), most);
    for (int v : worst) std::printf(" %d", v);
    std::printf("\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Looked for before the library parses the arguments; a sweep runs no benchmarks.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--sweep") == 0)
            return Sweep();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
