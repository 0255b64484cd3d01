// The game's flow: the hit tests of a press and a release, a key's move, the solved test and the
// question it asks, and a new deal.
#include "GameFlow.h"

namespace core {

void TGameFlow::MouseDown(vcl::TMouseButton button, int x, int y) {
  if (button != vcl::mbLeft) return;
  // Cells share their edges, so the first match wins: a press at x = 50, y = 10 records column 1,
  // not 2.
  for (TCellIndex col = 1; col <= kBoardSize; ++col)
    for (TCellIndex row = 1; row <= kBoardSize; ++row)
      if (InCell(col, row, x, y)) {
        PressedCol = col;
        PressedRow = row;
        return;
      }
}

void TGameFlow::MouseUp(vcl::TMouseButton button, int x, int y) {
  if (button != vcl::mbLeft || PressedCol == 0) return;
  // Only the recorded cell is tested, so a press in column 2 may still end on its edge at x = 50.
  if (!InCell(PressedCol, PressedRow, x, y)) return;
  if (board_.At(PressedCol, PressedRow) == 0) return;
  Play(PressedCol, PressedRow);
}

void TGameFlow::KeyMove(TDirection direction) {
  const auto [gapCol, gapRow] = board_.Gap();
  int col = gapCol, row = gapRow;
  switch (direction) {
    case TDirection::Left:
      ++col;
      break;
    case TDirection::Up:
      ++row;
      break;
    case TDirection::Right:
      --col;
      break;
    case TDirection::Down:
      --row;
      break;
  }
  // With the gap in column 4, Left gives column 5 and stops here. A cell that passes is the gap's
  // neighbour, so it holds a tile, as SlideTiles needs.
  if (col < 1 || col > kBoardSize || row < 1 || row > kBoardSize) return;
  Play(static_cast<TCellIndex>(col), static_cast<TCellIndex>(row));
}

void TGameFlow::Play(TCellIndex col, TCellIndex row) {
  board_.SlideTiles(col, row);
  // Tiles still slide after the game ends; answering No leaves GameOver true, so the question
  // isn't asked again until a new deal.
  if (GameOver) return;
  GameOver = board_.IsSolved();
  if (!GameOver) return;
  host_.Beep();
  if (host_.AskYesNo(PlayAgainText, GameOverCaption)) NewGame();
}

void TGameFlow::NewGame() {
  GameOver = false;
  // The reset draws nothing, so the full paint follows it; the shuffle then starts from the solved
  // order and redraws just the cells it changes.
  board_.ResetBoard();
  host_.PaintBoard();
  ShuffleBoard(board_, coin_);
}

}  // namespace core
