/*
 * Plays a million random mouse events and occasional new games through the game flow with a silent
 * host, and checks that the board stays a solvable permutation. A second test swaps two tiles and
 * expects the solvability check to refuse them, so a check that accepts everything cannot carry
 * the long run. Fixed seeds keep the run repeatable on one build.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "Boards.h"
#include "Recorder.h"

namespace core::testing {
namespace {

// Draws nothing: a million moves would make a recording host huge.
struct QuietHost : TGameHost {
  void DrawCell(TCellIndex, TCellIndex) override { ++cells; }
  void PaintBoard() override {}
  void Beep() override { ++beeps; }
  // Answers alternate from no: the first call makes asks 1 and returns false, the second returns
  // true.
  bool AskYesNo(const std::string&, const std::string&) override { return (++asks % 2) == 0; }
  long cells = 0, beeps = 0, asks = 0;
};

struct MtCoin : TCoinSource {
  std::mt19937 gen{12345};
  int Draw() override { return static_cast<int>(gen() & 1u); }
};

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
    // 999 takes priority over the middle button, so about one event in a thousand starts a new
    // game.
    if (k == 999)
      flow.NewGame();
    else if (i % 2 == 0)
      flow.MouseDown(button, coord(gen), coord(gen));
    else
      flow.MouseUp(button, coord(gen), coord(gen));
    if (i % 100'000 == 0) {
      ASSERT_TRUE(IsSolvable(board)) << "after " << i << " events";
    }
  }
  EXPECT_TRUE(IsPermutation(board));
  EXPECT_TRUE(IsSolvable(board));
  EXPECT_GT(host.cells, 1'000'000);
  // Holds when every question comes with exactly one beep.
  EXPECT_EQ(host.beeps, host.asks);
}

TEST(RandomPlay, SolvableRejectsASwappedPair) {
  TBoard board;
  board.ResetBoard();
  EXPECT_TRUE(IsSolvable(board));
  // One swap with the gap in place is an odd permutation, which no series of slides can reach.
  TBoardAccess::Set(board, 1, 1, 2);
  TBoardAccess::Set(board, 2, 1, 1);
  EXPECT_FALSE(IsSolvable(board));
}

}  // namespace
}  // namespace core::testing
