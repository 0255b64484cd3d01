// The main window's drawing: the whole board into the backing image, and a new game on a shown
// window, where every drawing call is copied to the screen at once.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "ExePath.h"
#include "MainWin.h"

namespace {

struct Window {
  QTemporaryDir dir;
  TMainFrm form;
  explicit Window(bool shown) {
    vcl::SetExeNameForTesting(dir.filePath("zormi").toStdString());
    if (shown) {
      form.Show();
      QApplication::processEvents();
    } else {
      form.FormShow(&form);
    }
  }
};

void BM_PaintBoardHidden(benchmark::State& state) {
  Window w(false);
  for (auto _ : state) w.form.PaintBoard();
}
BENCHMARK(BM_PaintBoardHidden)->Unit(benchmark::kMicrosecond);

void BM_PaintBoardShown(benchmark::State& state) {
  Window w(true);
  for (auto _ : state) w.form.PaintBoard();
}
BENCHMARK(BM_PaintBoardShown)->Unit(benchmark::kMicrosecond);

void BM_NewGameShown(benchmark::State& state) {
  Window w(true);
  for (auto _ : state) w.form.NewGame(&w.form);
}
BENCHMARK(BM_NewGameShown)->Unit(benchmark::kMillisecond);

void BM_ParseDescriptionAndBuildWindow(benchmark::State& state) {
  for (auto _ : state) {
    TMainFrm form;
    benchmark::DoNotOptimize(&form);
  }
}
BENCHMARK(BM_ParseDescriptionAndBuildWindow)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
