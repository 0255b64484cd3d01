#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "Recorder.h"

namespace core::testing {
namespace {

// Draws nothing: a million moves would make a recording host huge.
struct QuietHost : TGameHost {
  void DrawCell(TCellIndex, TCellIndex) override { ++cells; }
  void PaintBoard() override {}
  void Beep() override { ++beeps; }
  bool AskYesNo(const std::string&, const std::string&) override { return (++asks % 2) == 0; }
  long cells = 0, beeps = 0, asks = 0;
};

struct MtCoin : TCoinSource {
  std::mt19937 gen{12345};
  int Draw() override { return static_cast<int>(gen() & 1u); }
};

// A 4 x 4 position is solvable iff the permutation's parity (gap as 16, read row by row) equals
// the parity of the gap's taxicab distance from (4, 4).
bool Solvable(const TBoard& b) {
  std::vector<int> seq;
  int gapCol = 0, gapRow = 0;
  for (TCellIndex row = 1; row <= 4; ++row)
    for (TCellIndex col = 1; col <= 4; ++col) {
      const int v = b.At(col, row);
      seq.push_back(v == 0 ? 16 : v);
      if (v == 0) gapCol = col, gapRow = row;
    }
  int inversions = 0;
  for (std::size_t i = 0; i < seq.size(); ++i)
    for (std::size_t j = i + 1; j < seq.size(); ++j) inversions += seq[i] > seq[j];
  return inversions % 2 == ((4 - gapCol) + (4 - gapRow)) % 2;
}

TEST(RandomPlay, AMillionEventsKeepASolvablePermutation) {
  QuietHost host;
  TBoard board;
  MtCoin coin;
  TGameFlow flow(board, host, coin);
  board.ResetBoard();
  std::mt19937 gen(2026);
  std::uniform_int_distribution<int> coord(-10, 210), kind(0, 999);
  for (int i = 0; i < 1'000'000; ++i) {
    const int k = kind(gen);
    const auto button = k < 900 ? vcl::mbLeft : (k < 950 ? vcl::mbRight : vcl::mbMiddle);
    if (k == 999)
      flow.NewGame();
    else if (i % 2 == 0)
      flow.MouseDown(button, coord(gen), coord(gen));
    else
      flow.MouseUp(button, coord(gen), coord(gen));
    if (i % 100'000 == 0) {
      ASSERT_TRUE(Solvable(board)) << "after " << i << " events";
    }
  }
  std::vector<int> values;
  for (TCellIndex c = 1; c <= 4; ++c)
    for (TCellIndex r = 1; r <= 4; ++r) values.push_back(board.At(c, r));
  std::sort(values.begin(), values.end());
  for (int i = 0; i < 16; ++i) EXPECT_EQ(values[static_cast<std::size_t>(i)], i);
  EXPECT_TRUE(Solvable(board));
  EXPECT_GT(host.cells, 1'000'000);
  EXPECT_EQ(host.beeps, host.asks);
}

TEST(RandomPlay, SolvableRejectsASwappedPair) {
  TBoard board;
  board.ResetBoard();
  EXPECT_TRUE(Solvable(board));
  board.Set(1, 1, 2);
  board.Set(2, 1, 1);
  EXPECT_FALSE(Solvable(board));
}

}  // namespace
}  // namespace core::testing
