// Times one game tick of the longest snake the board holds, at 16-pixel tiles.
#include "Resources.h"
#include "USnake.h"

#include <benchmark/benchmark.h>
#include <QApplication>

#include <vector>

namespace {

struct Cell {
    int x, y;
};

// A closed path through every cell of a 38 x 27 board: up column 1, then
// snaking through columns 2..38 between rows 3 and 28, back along row 2.
std::vector<Cell> Cycle() {
    std::vector<Cell> path;
    for (int y = 28; y >= 3; --y) path.push_back({1, y});
    for (int x = 1; x <= 38; ++x) path.push_back({x, 2});
    // Now down and up through columns 38..2 between rows 3 and 28.
    for (int x = 38; x >= 2; --x) {
        const bool down = (38 - x) % 2 == 0;
        for (int i = 0; i < 26; ++i) path.push_back({x, down ? 3 + i : 28 - i});
    }
    return path;  // ends at (2, 28), next to (1, 28) where it began
}

std::uint16_t KeyTowards(const Cell& from, const Cell& to) {
    if (to.x < from.x)
        return 37;
    if (to.y < from.y)
        return 38;
    if (to.x > from.x)
        return 39;
    return 40;
}

void BM_TickLongestSnake(benchmark::State& state) {
    const std::vector<Cell> path = Cycle();
    const int cells = static_cast<int>(path.size());  // 1026
    tk::Canvas canvas(650 - 2, 546 - 60);
    TSnakeList board(tk::LoadBitmapResource(QStringLiteral("snake4")), 1, 2, 39, 29);
    board.SetCanvas(&canvas);
    board.DrawFrame();
    // Grow by feeding until the snake fills all but one cell of the path.
    std::size_t head = 1;
    board.Items(0) = TSnake(path[1].x, path[1].y, 0, 1);
    board.Items(1) = TSnake(path[0].x, path[0].y, 3, 1);
    while (board.Count() - 1 < cells - 1) {
        const Cell& next = path[(head + 1) % path.size()];
        board.TurnByKey(KeyTowards(path[head % path.size()], next));
        TSnake& food = board.Items(board.Count() - 1);
        food.X = next.x;
        food.Y = next.y;
        board.TimerTick(&board.Timer());
        ++head;
    }
    if (board.CrashCount() != 0 || board.Count() - 1 != cells - 1) {
        state.SkipWithError("the snake did not grow along its path");
        return;
    }
    for (auto _ : state) {
        const Cell& next = path[(head + 1) % path.size()];
        board.TurnByKey(KeyTowards(path[head % path.size()], next));
        // The food waits on the tail, where the head cannot reach it this tick.
        TSnake& food = board.Items(board.Count() - 1);
        food.X = board.Items(board.Count() - 2).X;
        food.Y = board.Items(board.Count() - 2).Y;
        board.TimerTick(&board.Timer());
        ++head;
    }
    if (board.CrashCount() != 0)
        state.SkipWithError("the snake crashed");
    state.counters["cells"] = board.Count();
}
BENCHMARK(BM_TickLongestSnake)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);  // fonts for the status line
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
