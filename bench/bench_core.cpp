// The core's hot paths with a painter that does nothing.
#include <benchmark/benchmark.h>

#include "GameFlow.h"

namespace {

struct NullPainter : core::TCellPainter {
  void DrawCell(core::TCellIndex, core::TCellIndex) override {}
};

void BM_SlideTilesFromEveryCell(benchmark::State& state) {
  NullPainter painter;
  core::TBoard board(&painter);
  for (auto _ : state) {
    for (core::TCellIndex col = 1; col <= 4; ++col)
      for (core::TCellIndex row = 1; row <= 4; ++row) {
        board.ResetBoard();
        // The reset leaves the gap at (4, 4), and SlideTiles asserts that its cell holds a tile.
        if (board.At(col, row) != 0) board.SlideTiles(col, row);
        benchmark::DoNotOptimize(board);
      }
  }
  // Fifteen calls an iteration, but only the six from row 4 or column 4 shift tiles; the other
  // nine search and return.
  state.SetItemsProcessed(state.iterations() * 15);
}
BENCHMARK(BM_SlideTilesFromEveryCell);

void BM_IsSolved(benchmark::State& state) {
  core::TBoard board;
  // A new board is all zeros and would fail at the first cell; the solved one makes IsSolved
  // examine all fifteen.
  board.ResetBoard();
  for (auto _ : state) benchmark::DoNotOptimize(board.IsSolved());
}
BENCHMARK(BM_IsSolved);

void BM_ShuffleBoard(benchmark::State& state) {
  NullPainter painter;
  core::TBoard board(&painter);
  core::TRandomCoin coin;  // the program's own source
  vcl::Randomize();
  for (auto _ : state) {
    // ShuffleBoard needs the gap at (4, 4), so the reset is timed too.
    board.ResetBoard();
    core::ShuffleBoard(board, coin);
    benchmark::DoNotOptimize(board);
  }
}
BENCHMARK(BM_ShuffleBoard)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
