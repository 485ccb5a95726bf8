// Solver and hand-off timings; each figure is a counter of the benchmark that
// names it, so --benchmark_format=json gives them to scripts by name.
//
// Run with --sweep to search every solvable board for the one that costs the
// most expansions (the board behind BM_SolveMostExpansions). --first-solve is
// the mode in which BM_FirstSolveInProcess starts this program again.

#include "ListSolver.h"
#include "Positions.h"
#include "Random.h"
#include "progress.h"
#include "solver.h"
#include "spuzz.h"

#include <benchmark/benchmark.h>
#include <QAction>
#include <QApplication>
#include <QInputDevice>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#ifdef __linux__
#include <unistd.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

// Runs the search on the calling thread.
class DirectSolver : public TSolver {
public:
    using TSolver::Execute;
};

// The two boards 31 moves from the goal.
const TMove::TCells Hard31a = {8, 6, 7, 2, 5, 4, 3, 0, 1};
const TMove::TCells Hard31b = {6, 4, 7, 8, 5, 0, 3, 2, 1};
// The board with the most expansions under this expansion order, found by --sweep.
const TMove::TCells MostExpansions = {5, 6, 3, 8, 0, 2, 7, 4, 1};

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Time this thread has run, so that other programs on the machine do not count.
double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Breadth-first over the goal's class with the solver's packed boards and
// position index: every solvable board visited once. The buffers are the
// caller's, so that repeated walks, like repeated solves, find them warm.
struct BreadthFirstWalk {
    struct Entry {
        std::uint64_t board;
        int blank;
    };
    std::vector<std::uint8_t> visited = std::vector<std::uint8_t>(PositionsPerClass);
    std::vector<Entry> queue = std::vector<Entry>(PositionsPerClass);

    std::size_t Run() {
        std::fill(visited.begin(), visited.end(), 0);
        std::size_t size = 0;
        const std::uint64_t goal = PackCells({1, 2, 3, 4, 5, 6, 7, 8, 0});
        queue[size++] = {goal, 8};
        visited[PositionIndex(goal, 8)] = 1;
        for (std::size_t head = 0; head < size; ++head) {
            const Entry e = queue[head];
            const auto& n = BlankNeighbours(e.blank);
            for (int i = 0; i < 4 && n[i] >= 0; ++i) {
                const std::uint64_t tile = (e.board >> (4 * n[i])) & 15u;
                const std::uint64_t s = (e.board & ~(std::uint64_t{15} << (4 * n[i]))) | (tile << (4 * e.blank));
                std::uint8_t& seen = visited[PositionIndex(s, n[i])];
                if (!seen) {
                    seen = 1;
                    queue[size++] = {s, n[i]};
                }
            }
        }
        return size;
    }
};

// Rates from the seconds one solve took, measured by the caller.
void ReportExpansions(benchmark::State& state, int expansions, double secondsPerSolve) {
    state.counters["expansions"] = expansions;
    state.counters["expansions_per_s"] = expansions / secondsPerSolve;
    state.counters["ns_per_expansion"] = secondsPerSolve / expansions * 1e9;
}

// A warm search on the calling thread; the rates are per second of this
// thread's time.
void SolveOnCallingThread(benchmark::State& state, const TMove::TCells& cells) {
    {
        DirectSolver warmUp;
        warmUp.SetStart(TMove(cells));
        warmUp.Execute();
    }
    int expansions = 0;
    std::size_t bytes = 0;
    const double cpuStart = ThreadCpuSeconds();
    for (auto _ : state) {
        DirectSolver solver;
        solver.SetStart(TMove(cells));
        solver.Execute();
        if (solver.Outcome() != soSolved)
            state.SkipWithError("not solved");
        expansions = solver.ClosedCount();
        bytes = solver.PeakSearchBytes();
    }
    const double solveSeconds = (ThreadCpuSeconds() - cpuStart) / static_cast<double>(state.iterations());
    ReportExpansions(state, expansions, solveSeconds);
    state.counters["search_bytes"] = static_cast<double>(bytes);

    // The yardstick: the same thread walks the whole class breadth-first.
    BreadthFirstWalk walk;
    std::vector<double> walks;
    for (int i = 0; i < 5; ++i) {
        const double start = ThreadCpuSeconds();
        benchmark::DoNotOptimize(walk.Run());
        walks.push_back(ThreadCpuSeconds() - start);
    }
    state.counters["breadth_first_ms"] = Median(walks) * 1e3;
    state.counters["to_breadth_first"] = solveSeconds / Median(walks);
}

void BM_SolveHardest(benchmark::State& state) {
    SolveOnCallingThread(state, Hard31a);
}
void BM_SolveMostExpansions(benchmark::State& state) {
    SolveOnCallingThread(state, MostExpansions);
}

void BM_BreadthFirstWalk(benchmark::State& state) {
    BreadthFirstWalk walk;
    walk.Run();
    std::size_t count = 0;
    const double cpuStart = ThreadCpuSeconds();
    for (auto _ : state) count = walk.Run();
    const double seconds = (ThreadCpuSeconds() - cpuStart) / static_cast<double>(state.iterations());
    if (count != PositionsPerClass)
        state.SkipWithError("the walk missed positions");
    state.counters["positions"] = static_cast<double>(count);
    state.counters["ns_per_position"] = seconds / static_cast<double>(count) * 1e9;
}

// A solve through the worker thread without progress, its completion served
// by WaitFor as a window thread would.
void SolveOnWorker(benchmark::State& state, const TMove::TCells& cells) {
    int expansions = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        TSolver solver;
        solver.SetStart(TMove(cells));
        solver.Start();
        solver.WaitFor();
        if (solver.Outcome() != soSolved)
            state.SkipWithError("not solved");
        expansions = solver.ClosedCount();
    }
    ReportExpansions(state, expansions, Seconds(Clock::now() - start) / static_cast<double>(state.iterations()));
}
void BM_Solve31aOnWorker(benchmark::State& state) {
    SolveOnWorker(state, Hard31a);
}
void BM_Solve31bOnWorker(benchmark::State& state) {
    SolveOnWorker(state, Hard31b);
}

// The window's way: the worker searches, the window thread sits in its event
// loop, serves the hand-offs into the progress window's counts when woken,
// and ends with the completion handler. Returns the seconds from start to completion.
double SolveServedByEventLoop(const TMove::TCells& cells, TForm2* progress, int* expansions) {
    TSolver solver;
    solver.SetStart(TMove(cells));
    if (progress)
        solver.SetOnProgress([progress](int expanded, int waiting) { progress->ShowProgress(expanded, waiting); });
    bool done = false;
    solver.SetOnTerminate([&](tk::WorkerThread*) { done = true; });
    const auto start = Clock::now();
    solver.Start();
    while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double seconds = Seconds(Clock::now() - start);
    solver.WaitFor();
    *expansions = solver.ClosedCount();
    return solver.Outcome() == soSolved ? seconds : -1;
}

// Each iteration solves once with progress (the time reported) and once
// without; the difference per expansion is what the hand-offs cost.
void BM_Solve31aWithProgress(benchmark::State& state) {
    TForm2 form2(nullptr);
    form2.show();
    int expansions = 0;
    double withProgress = 0;
    double without = 0;
    for (auto _ : state) {
        const double plain = SolveServedByEventLoop(Hard31a, nullptr, &expansions);
        const double shown = SolveServedByEventLoop(Hard31a, &form2, &expansions);
        if (plain < 0 || shown < 0) {
            state.SkipWithError("not solved");
            break;
        }
        if (form2.findChild<QLabel*>(QStringLiteral("Label5"))->text() != QString::number(expansions)) {
            state.SkipWithError("the label does not show the count");
            break;
        }
        state.SetIterationTime(shown);
        withProgress += shown;
        without += plain;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["expansions"] = expansions;
    state.counters["without_progress_ms"] = without / n * 1e3;
    state.counters["extra_us_per_expansion"] = (withProgress - without) / n / expansions * 1e6;
}

// A key event that knows when it was posted.
class TimedKeyEvent : public QKeyEvent {
public:
    TimedKeyEvent() : QKeyEvent(QEvent::KeyPress, Qt::Key_F35, Qt::NoModifier) {}
    const Clock::time_point posted = Clock::now();
};

// Records, on the window thread, how long each timed event waited for its handler.
class LatencyProbe : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* timed = dynamic_cast<TimedKeyEvent*>(event);
        if (!timed)
            return false;
        latencies.push_back(Seconds(Clock::now() - timed->posted));
        return true;
    }
    std::vector<double> latencies;
};

// Input arrives from outside the window thread, as a key press every
// millisecond while the real puzzle window solves, with its progress window
// or without (then the window thread only waits, and the figure is what the
// machine itself adds).
void InputLatency(benchmark::State& state, bool progress) {
    // The first new game walks the board to the hard one.
    tk::Random::Script(ShuffleDrawsBetween(TMove::TCells{8, 7, 6, 5, 4, 3, 2, 1, 0}, Hard31a));
    TForm1 form;
    const QLabel* expandedCount = form.findChild<QLabel*>(QStringLiteral("Label5"));
    form.findChild<QAction*>(QStringLiteral("Progress1"))->setChecked(progress);
    QAction* solve = form.findChild<QAction*>(QStringLiteral("NSolve"));
    // The blank of Hard31a is at cell 7; the tile above it, at cell 4, slides down and back.
    QPushButton* above = form.findChild<QPushButton*>(QStringLiteral("Button5"));
    QPushButton* blank = form.findChild<QPushButton*>(QStringLiteral("Button8"));
    form.show();
    // Made here, not by the first event of the input thread.
    QInputDevice::primaryKeyboard();
    LatencyProbe probe;
    form.installEventFilter(&probe);
    double solving = 0;
    std::size_t posted = 0;
    // One round of the search with input, as the loop below runs it.
    const auto round = [&] {
        // A player's two moves, which leave the board as it was, drop the last solution.
        above->click();
        blank->click();
        const TSolver* previous = &form.TestSeam().solver;
        std::atomic<bool> stop{false};
        std::atomic<std::size_t> count{0};
        const auto start = Clock::now();
        solve->trigger();
        std::thread input([&] {
            while (!stop.load()) {
                QCoreApplication::postEvent(&form, new TimedKeyEvent);
                ++count;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        TSolver& solver = form.TestSeam().solver;
        const bool started = &solver != previous;
        while (!solver.Finished()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        solving += Seconds(Clock::now() - start);
        stop = true;
        input.join();
        posted += count.load();
        while (probe.latencies.size() < posted) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!started || solver.Outcome() != soSolved || (progress && expandedCount->text().isEmpty()))
            return false;
        // No replay: Esc stops it, and the next round starts from the board again.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
        QCoreApplication::sendEvent(&form, &escape);
        // No step was shown: the blank is where the hard board has it.
        return blank->isHidden();
    };
    // The first show and paint of the windows (fonts, caches) is start-up, not search.
    round();
    probe.latencies.clear();
    posted = 0;
    solving = 0;
    for (auto _ : state) {
        if (!round()) {
            state.SkipWithError("the solve failed");
            break;
        }
    }
    form.removeEventFilter(&probe);
    const auto& l = probe.latencies;
    state.counters["events"] = static_cast<double>(l.size());
    state.counters["max_latency_ms"] = l.empty() ? 0 : *std::max_element(l.begin(), l.end()) * 1e3;
    state.counters["median_latency_ms"] = l.empty() ? 0 : Median(l) * 1e3;
    state.counters["solve_ms"] = solving / static_cast<double>(state.iterations()) * 1e3;
}
void BM_InputLatencyDuringSearch(benchmark::State& state) {
    InputLatency(state, true);
}
void BM_InputLatencyWithoutProgress(benchmark::State& state) {
    InputLatency(state, false);
}

// One solve through the worker, as the window starts it; seconds, or -1.
double TimedSolveOnWorker(const TMove::TCells& cells) {
    const auto start = Clock::now();
    TSolver solver;
    solver.SetStart(TMove(cells));
    solver.Start();
    solver.WaitFor();
    return solver.Outcome() == soSolved ? Seconds(Clock::now() - start) : -1;
}

// The child of BM_FirstSolveInProcess: the process's first solve, then the
// median of warm ones, as two numbers of seconds.
int FirstSolveChild() {
    const double first = TimedSolveOnWorker(Hard31a);
    std::vector<double> warm;
    for (int i = 0; i < 15; ++i) warm.push_back(TimedSolveOnWorker(Hard31a));
    std::printf("%.9f %.9f\n", first, Median(warm));
    return first < 0 || Median(warm) < 0 ? 1 : 0;
}

std::string selfPath;

void BM_FirstSolveInProcess(benchmark::State& state) {
    std::vector<double> firsts;
    std::vector<double> warms;
    std::vector<double> ratios;
    for (auto _ : state) {
        const std::string command = "'" + selfPath + "' --first-solve";
        FILE* child = popen(command.c_str(), "r");
        double first = -1;
        double warm = -1;
        const bool read = child && std::fscanf(child, "%lf %lf", &first, &warm) == 2;
        const int status = child ? pclose(child) : -1;
        if (!read || status != 0 || first <= 0 || warm <= 0) {
            state.SkipWithError("the child process failed");
            break;
        }
        state.SetIterationTime(first);
        firsts.push_back(first);
        warms.push_back(warm);
        ratios.push_back(first / warm);
    }
    if (ratios.empty())
        return;
    state.counters["first_ms"] = Median(firsts) * 1e3;
    state.counters["warm_ms"] = Median(warms) * 1e3;
    state.counters["first_to_warm"] = Median(ratios);
    state.counters["first_to_warm_max"] = *std::max_element(ratios.begin(), ratios.end());
}

// Warm solves through the worker, each after a pause of 50 ms (as a player's
// solves come: the board is looked at first), against the warm solve that
// follows it at once. Nothing of the process is new to the paused one; only
// the machine has cooled down in the pause.
void BM_SolveAfterPause(benchmark::State& state) {
    TimedSolveOnWorker(Hard31a);
    std::vector<double> paused;
    std::vector<double> backToBack;
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const double afterPause = TimedSolveOnWorker(Hard31a);
        const double next = TimedSolveOnWorker(Hard31a);
        if (afterPause < 0 || next < 0) {
            state.SkipWithError("not solved");
            break;
        }
        state.SetIterationTime(afterPause);
        paused.push_back(afterPause);
        backToBack.push_back(next);
    }
    if (paused.empty())
        return;
    state.counters["paused_ms"] = Median(paused) * 1e3;
    state.counters["back_to_back_ms"] = Median(backToBack) * 1e3;
    state.counters["paused_to_back_to_back"] = Median(paused) / Median(backToBack);
}

// The literal list search, checked against the fast one on the same board.
void LiteralLists(benchmark::State& state, const TMove::TCells& cells) {
    DirectSolver fast;
    fast.SetStart(TMove(cells));
    fast.Execute();
    const std::vector<TCells> fastSolution = fast.Solution();
    int expansions = 0;
    for (auto _ : state) {
        ListSolver solver{TMove(cells)};
        solver.Run();
        expansions = solver.closedCount;
        if (solver.outcome != fast.Outcome() || solver.closedCount != fast.ClosedCount() ||
            solver.openCount != fast.OpenCount() || solver.solution != fastSolution)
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

// Searches on the calling thread: its CPU time is the measure.
BENCHMARK(BM_SolveHardest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolveMostExpansions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BreadthFirstWalk)->Unit(benchmark::kMillisecond);
// The work happens on other threads or processes: wall-clock time is the measure.
BENCHMARK(BM_Solve31aOnWorker)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Solve31bOnWorker)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Solve31aWithProgress)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_InputLatencyDuringSearch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_InputLatencyWithoutProgress)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);
BENCHMARK(BM_FirstSolveInProcess)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_SolveAfterPause)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK(BM_LiteralList31a)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_LiteralList31b)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

int Sweep() {
    BreadthFirstWalk walk;
    const std::size_t count = walk.Run();
    int most = -1;
    TMove::TCells worst{};
    for (std::size_t i = 0; i < count; ++i) {
        TMove::TCells cells{};
        for (int k = 0; k < 9; ++k) cells[k] = static_cast<std::int32_t>((walk.queue[i].board >> (4 * k)) & 15u);
        DirectSolver solver;
        solver.SetStart(TMove(cells));
        solver.Execute();
        if (solver.ClosedCount() > most) {
            most = solver.ClosedCount();
            worst = cells;
        }
    }
    std::printf("%zu solvable boards; most expansions %d for", count, most);
    for (int v : worst) std::printf(" %d", v);
    std::printf("\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--sweep") == 0)
            return Sweep();
        if (std::strcmp(argv[i], "--first-solve") == 0)
            return FirstSolveChild();
    }
    selfPath = argv[0];
#ifdef __linux__
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length > 0)
        selfPath.assign(path, static_cast<std::size_t>(length));
#endif
    // The windows need no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
