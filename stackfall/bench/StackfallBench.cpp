// One tick on a nearly full field: the landing of a vertical line that
// completes three rows, their removal, the next piece and the full redraw.

#include "Random.h"
#include "Resources.h"
#include "Udiamonds.h"

#include <benchmark/benchmark.h>
#include <QGuiApplication>

namespace {

// Rows 6..19 settled: the bottom three lack only column 8, every other row
// has one hole of its own, so exactly three rows can go. The field is then
// drawn as the game itself draws it, so that the tick starts from the picture
// a player would see and paints what the tick changes.
void SetUp(TDispGroup& game, int pieceY) {
    game.ResetBoard();
    for (int row = 6; row <= 19; ++row)
        for (int col = 1; col <= 14; ++col)
            game.SetCell(col, row, (row >= 17 ? col != 8 : col != 1 + row % 14) ? Cell::Solid : Cell::Empty);
    game.SetPiece(std::make_unique<TDiamonds>(6, 7, pieceY, 1));
    game.SetShowGrid(false);
    game.SetShowGrid(true);
}

// pieceY: the row of the piece's box; 17 lands it in the gap and clears
// three rows, 2 lets it fall one row.
void BM_Tick(benchmark::State& state, int pieceY) {
    tk::Random::FixSeed(1);
    TDispGroup game(tk::LoadBitmapResource(101), 1, 2, 15, 20);
    tk::Canvas surface(256, 336);
    game.SetCanvas(&surface);
    game.DrawWalls();
    for (auto _ : state) {
        state.PauseTiming();
        SetUp(game, pieceY);
        state.ResumeTiming();
        game.Tick();
    }
    // Every landing clears its three rows: 45 points each.
    if (pieceY == 17 && game.Score() != 45 * static_cast<std::int64_t>(state.iterations()))
        state.SkipWithError("the tick did not clear three rows");
    if (pieceY == 2 && game.Piece().Y != 3)
        state.SkipWithError("the piece did not fall");
}
BENCHMARK_CAPTURE(BM_Tick, LandingThreeRowClear, 17)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Tick, Falling, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
