#include <gtest/gtest.h>

#include <algorithm>

#include "Boards.h"
#include "Recorder.h"

namespace core::testing {
namespace {

using Cells = std::vector<std::string>;

TEST(Shuffle, AlwaysOneWalksTheFixedPath) {
  TRecorder rec;
  TBoard board(&rec);
  board.ResetBoard();
  TScriptedCoin coin(1);
  TShuffle shuffle(board, coin);
  shuffle.GapCol = 4;
  shuffle.GapRow = 4;
  struct Step {
    TCellIndex gapCol, gapRow;
    int moved;
    Cells cells;
  };
  const std::vector<Step> steps{
      {3, 4, 15, {"3,4", "4,4"}},
      {2, 4, 14, {"2,4", "3,4"}},
      {1, 4, 13, {"1,4", "2,4"}},
      {1, 3, 9, {"1,3", "1,4"}},
      {1, 2, 5, {"1,2", "1,3"}},
      {1, 1, 1, {"1,1", "1,2"}},
      {2, 1, 2, {"2,1", "1,1"}},
      // (1, 1) holds tile 2 = LastMoved and nothing lies above: the gap goes right.
      {3, 1, 3, {"3,1", "2,1"}},
  };
  int expectedDraws = 0;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    rec.calls.clear();
    shuffle.ShuffleStep();
    SCOPED_TRACE("step " + std::to_string(i + 1));
    EXPECT_EQ(shuffle.GapCol, steps[i].gapCol);
    EXPECT_EQ(shuffle.GapRow, steps[i].gapRow);
    EXPECT_EQ(shuffle.LastMoved, steps[i].moved);
    EXPECT_EQ(rec.Cells(), steps[i].cells);
    ++expectedDraws;  // the first admissible candidate is taken at once
  }
  EXPECT_EQ(coin.draws, expectedDraws);
}

TEST(Shuffle, DrawsOnlyForAdmissibleCandidates) {
  TBoard board;
  board.ResetBoard();
  TScriptedCoin coin(1, {0, 0, 1, 0, 0, 1});
  TShuffle shuffle(board, coin);
  // Gap at (4, 4): left draws 0, up draws 0, right and down are off the board (no draw),
  // then left again draws 1.
  shuffle.ShuffleStep();
  EXPECT_EQ(coin.draws, 3);
  EXPECT_EQ(shuffle.GapCol, 3);
  EXPECT_EQ(shuffle.GapRow, 4);
  // Gap at (3, 4), tile 15 (LastMoved) to its right: left 0, up 0, right skipped without a draw,
  // down off the board, left 1.
  shuffle.ShuffleStep();
  EXPECT_EQ(coin.draws, 6);
  EXPECT_EQ(shuffle.GapCol, 2);
  EXPECT_EQ(shuffle.GapRow, 4);
  EXPECT_EQ(shuffle.LastMoved, 14);
}

TEST(Shuffle, NeverUndoesItsLastStepAndStaysAPermutation) {
  TRecorder rec;
  TBoard board(&rec);
  board.ResetBoard();
  struct Alternating : TCoinSource {
    unsigned n = 0;
    int Draw() override { return static_cast<int>((++n * 2654435761u) >> 31); }
  } coin;
  TShuffle shuffle(board, coin);
  shuffle.ShuffleBoard();
  EXPECT_EQ(rec.calls.size(), 2u * TShuffle::kSteps);
  EXPECT_EQ(board.At(shuffle.GapCol, shuffle.GapRow), 0);
  EXPECT_TRUE(IsPermutation(board));
  // Each step draws the cell the gap left for, then the cell it came from; consecutive steps
  // never swap back.
  for (std::size_t i = 2; i + 1 < rec.calls.size(); i += 2)
    EXPECT_FALSE(rec.calls[i] == rec.calls[i - 1] && rec.calls[i + 1] == rec.calls[i - 2]) << i;
}

}  // namespace
}  // namespace core::testing
