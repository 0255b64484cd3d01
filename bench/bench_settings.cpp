// A start's load and a close's save on a 1 MB settings file full of foreign content: one read for the nine
// keys, then one fsynced rewrite for the nine. The file is restored before each run, untimed.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Settings.h"

namespace {

// Foreign sections of about 1 MB, with our two sections at `where` (0 = start, 1 = middle, 2 = none).
std::string ForeignFile(int where) {
  std::string text;
  const std::string ours =
      "[Font]\r\nColor=0\r\nSize=8\r\nName=MS Sans Serif\r\nBold=0\r\n[Form]\r\nBkColor=5\r\n";
  if (where == 0) text += ours;
  for (int i = 0; text.size() < (1u << 20); ++i) {
    text += "[Other" + std::to_string(i) + "] ; foreign\r\n";
    text += "; a comment\nKey=" + std::string(80, 'v') + "\r\nQuoted=\" x \"\rodd line\n\n";
    if (where == 1 && i == 3000) text += ours;
  }
  return text;
}

void Restore(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void BM_LoadAndSave1MB(benchmark::State& state) {
  std::string dir = (std::filesystem::temp_directory_path() / "zormi-bench-XXXXXX").string();
  if (::mkdtemp(dir.data()) == nullptr) {
    state.SkipWithError("mkdtemp failed");
    return;
  }
  const std::string path = dir + "/Zormi.ini";
  const std::string original = ForeignFile(static_cast<int>(state.range(0)));
  vcl::TIniFile file(path);
  vcl::TFont font;
  vcl::TColor bk = 0, block = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Restore(path, original);
    state.ResumeTiming();
    settings::LoadSettings(file, font, bk, block);
    font.SetSize(font.Size() + 1);
    settings::SaveSettings(file, font, bk, block);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(original.size()) * 2);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadAndSave1MB)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("ours_at")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
