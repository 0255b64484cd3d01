// The shuffle's walk: each step tries the gap's neighbours in a fixed order, a coin deciding each,
// and never moves back the tile it just moved.
#include "Shuffle.h"

#include <cassert>

namespace core {

void TShuffle::ShuffleBoard() {
  GapCol = kBoardSize;
  GapRow = kBoardSize;
  LastMoved = 0;
  assert(board_.At(GapCol, GapRow) == 0);
  for (int i = 0; i < kSteps; ++i) ShuffleStep();
}

void TShuffle::ShuffleStep() {
  // The gap always has two neighbours at least, and only one can hold LastMoved: this ends.
  for (;;) {
    if (TryShuffleMove(GapCol - 1, GapRow)) return;
    if (TryShuffleMove(GapCol, GapRow - 1)) return;
    if (TryShuffleMove(GapCol + 1, GapRow)) return;
    if (TryShuffleMove(GapCol, GapRow + 1)) return;
  }
}

bool TShuffle::TryShuffleMove(int col, int row) {
  if (col < 1 || col > kBoardSize || row < 1 || row > kBoardSize) return false;
  const auto c = static_cast<TCellIndex>(col);
  const auto r = static_cast<TCellIndex>(row);
  // Refusing the tile just moved stops a step from undoing the one before.
  if (board_.At(c, r) == LastMoved) return false;
  if (coin_.Draw() == 0) return false;
  board_.ShiftTile(GapCol, GapRow, c, r);
  // The moved tile now sits in the old gap, so read it before GapCol and GapRow change.
  LastMoved = board_.At(GapCol, GapRow);
  GapCol = c;
  GapRow = r;
  return true;
}

void ShuffleBoard(TBoard& board, TCoinSource& coin) { TShuffle(board, coin).ShuffleBoard(); }

}  // namespace core
