// The board's rules: the solved arrangement, its test, and the slide of a row or column into the gap.
#include "Board.h"

#include <cassert>

namespace core {

void TBoard::ResetBoard() {
  // Numbers run along the rows although the loop goes down the columns: column 2, row 3 gets 2 * 4
  // + 2 = 10.
  for (TCellIndex col = 1; col <= kBoardSize; ++col)
    for (TCellIndex row = 1; row <= kBoardSize; ++row)
      Set(col, row, static_cast<std::uint8_t>((row - 1) * kBoardSize + col));
  // The loop has just put 16 here; the 0 replaces it, so the cells hold 0..15 once each.
  Set(kBoardSize, kBoardSize, 0);
}

bool TBoard::IsSolved() const {
  for (TCellIndex col = 1; col <= kBoardSize; ++col)
    for (TCellIndex row = 1; row <= kBoardSize; ++row) {
      // The corner needs no test: with 1..15 all at home, only the gap is left for it.
      if (col == kBoardSize && row == kBoardSize) continue;
      if (At(col, row) != (row - 1) * kBoardSize + col) return false;
    }
  return true;
}

std::pair<TCellIndex, TCellIndex> TBoard::Gap() const {
  for (TCellIndex col = 1; col <= kBoardSize; ++col)
    for (TCellIndex row = 1; row <= kBoardSize; ++row)
      if (At(col, row) == 0) return {col, row};
  assert(false && "a board always has its gap");
  return {kBoardSize, kBoardSize};
}

void TBoard::ShiftTile(TCellIndex destCol, TCellIndex destRow, TCellIndex srcCol, TCellIndex srcRow) {
  assert(At(destCol, destRow) == 0);
  assert((destCol == srcCol && (destRow == srcRow + 1 || destRow + 1 == srcRow)) ||
         (destRow == srcRow && (destCol == srcCol + 1 || destCol + 1 == srcCol)));
  Set(destCol, destRow, At(srcCol, srcRow));
  Set(srcCol, srcRow, 0);
  // Both cells hold their final values before the first draw, so the painter never sees the tile
  // twice.
  Redraw(srcCol, srcRow);
  Redraw(destCol, destRow);
}

void TBoard::SlideTiles(TCellIndex col, TCellIndex row) {
  assert(At(col, row) != 0);
  // Finding the gap at g == col is impossible, as (col, row) holds a tile.
  for (TCellIndex g = 1; g <= kBoardSize; ++g) {
    if (At(g, row) != 0) continue;
    // The tile next to the gap moves first, so each shift finds the gap at its destination. With
    // the gap in column 4 and a move at column 2, tile 3 goes to 4, then 2 to 3, and the gap ends
    // at column 2.
    if (g > col)
      for (TCellIndex k = g; k > col; --k) ShiftTile(k, row, k - 1, row);
    else
      for (TCellIndex k = g; k < col; ++k) ShiftTile(k, row, k + 1, row);
    return;
  }
  for (TCellIndex g = 1; g <= kBoardSize; ++g) {
    if (At(col, g) != 0) continue;
    if (g > row)
      for (TCellIndex k = g; k > row; --k) ShiftTile(col, k, col, k - 1);
    else
      for (TCellIndex k = g; k < row; ++k) ShiftTile(col, k, col, k + 1);
    return;
  }
}

}  // namespace core
