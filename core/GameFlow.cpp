/*
 * Turns a left press and release into a move. MouseDown records a cell, which MouseUp reads and
 * leaves recorded. NewGame clears GameOver, turning the solved test back on.
 */
#include "GameFlow.h"

namespace core {

void TGameFlow::MouseDown(vcl::TMouseButton button, int x, int y) {
  if (button != vcl::mbLeft) return;
  for (TCellIndex col = 1; col <= kBoardSize; ++col)
    for (TCellIndex row = 1; row <= kBoardSize; ++row)
      if (InCell(col, row, x, y)) {
        PressedCol = col;
        PressedRow = row;
        // The first match wins: x = 50 counts as column 1.
        return;
      }
}

void TGameFlow::MouseUp(vcl::TMouseButton button, int x, int y) {
  if (button != vcl::mbLeft || PressedCol == 0) return;
  if (!InCell(PressedCol, PressedRow, x, y)) return;
  if (board_.At(PressedCol, PressedRow) == 0) return;
  board_.SlideTiles(PressedCol, PressedRow);
  if (GameOver) return;
  GameOver = board_.IsSolved();
  if (!GameOver) return;
  host_.Beep();
  if (host_.AskYesNo(PlayAgainText, GameOverCaption)) NewGame();
}

void TGameFlow::NewGame() {
  GameOver = false;
  board_.ResetBoard();
  // Paints the silent reset before the shuffle redraws cell by cell.
  host_.PaintBoard();
  ShuffleBoard(board_, coin_);
}

}  // namespace core
