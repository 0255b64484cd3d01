// Boards arranged for a test, and what every reachable board must be.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Board.h"

namespace core::testing {

// Tests' own way to put a value in a cell: no move, no drawing, no check.
struct TBoardAccess {
  static void Set(TBoard& board, TCellIndex col, TCellIndex row, std::uint8_t value) {
    board.Set(col, row, value);
  }
};

// The solved board with its last move undone: the gap at (3, 4), tile 15 at (4, 4).
inline void ArrangeOneMoveFromSolved(TBoard& board) {
  board.ResetBoard();
  TBoardAccess::Set(board, 4, 4, 15);
  TBoardAccess::Set(board, 3, 4, 0);
}

// Whether the sixteen cells hold each of 0..15 once.
inline bool IsPermutation(const TBoard& board) {
  std::vector<int> values;
  for (TCellIndex c = 1; c <= kBoardSize; ++c)
    for (TCellIndex r = 1; r <= kBoardSize; ++r) values.push_back(board.At(c, r));
  std::sort(values.begin(), values.end());
  for (int i = 0; i < kBoardSize * kBoardSize; ++i)
    if (values[static_cast<std::size_t>(i)] != i) return false;
  return true;
}

// A 4 x 4 position is solvable iff the permutation's parity (gap as 16, read row by row) equals
// the parity of the gap's taxicab distance from (4, 4).
inline bool IsSolvable(const TBoard& b) {
  std::vector<int> seq;
  int gapCol = 0, gapRow = 0;
  for (TCellIndex row = 1; row <= kBoardSize; ++row)
    for (TCellIndex col = 1; col <= kBoardSize; ++col) {
      const int v = b.At(col, row);
      seq.push_back(v == 0 ? 16 : v);
      if (v == 0) gapCol = col, gapRow = row;
    }
  int inversions = 0;
  for (std::size_t i = 0; i < seq.size(); ++i)
    for (std::size_t j = i + 1; j < seq.size(); ++j) inversions += seq[i] > seq[j];
  return inversions % 2 == ((kBoardSize - gapCol) + (kBoardSize - gapRow)) % 2;
}

}  // namespace core::testing
