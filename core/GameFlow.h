// From mouse presses and releases to moves, new games and the end-of-game question.
#pragma once

#include <cstdint>
#include <string>

#include "Board.h"
#include "Shuffle.h"
#include "System.h"

namespace core {

// What the game needs from its window.
class TGameHost : public TCellPainter {
 public:
  virtual void PaintBoard() = 0;  // all sixteen cells
  virtual void Beep() = 0;        // the default beep
  // A modal Yes/No question with the information icon; true for Yes.
  virtual bool AskYesNo(const std::string& text, const std::string& caption) = 0;

 protected:
  ~TGameHost() = default;
};

// Where an arrow key points.
enum class TDirection : std::uint8_t { Left, Up, Right, Down };

inline const std::string PlayAgainText = "Хотите сыграть ещё раз?";
inline const std::string GameOverCaption = "Игра окончена...";

class TGameFlow {
 public:
  // Makes the host the board's painter.
  TGameFlow(TBoard& board, TGameHost& host, TCoinSource& coin) : board_(board), host_(host), coin_(coin) {
    board_.SetPainter(&host_);
  }

  // Records the cell under (x, y) for a left press; anything else changes nothing.
  void MouseDown(vcl::TMouseButton button, int x, int y);
  // A left release inside the recorded tile plays it, then tests for the solved order.
  void MouseUp(vcl::TMouseButton button, int x, int y);
  // The tile on the far side of the gap from where the arrow points slides into the gap (Left moves
  // the tile right of the gap leftwards), exactly as a click on it would; at the board's edge nothing
  // happens.
  void KeyMove(TDirection direction);
  // Discards any game in progress and deals a new one.
  void NewGame();

  TCellIndex PressedCol = 0;  // 0, 0: no press recorded
  TCellIndex PressedRow = 0;
  bool GameOver = true;  // no solved test while true

 private:
  // The move of the tile at (col, row), then the solved test while a game runs.
  void Play(TCellIndex col, TCellIndex row);

  TBoard& board_;
  TGameHost& host_;
  TCoinSource& coin_;
};

// The hit test's closed interval: the shared edge of two cells lies in both.
constexpr bool InCell(TCellIndex col, TCellIndex row, int x, int y) {
  return (col - 1) * kCellSize <= x && x <= col * kCellSize && (row - 1) * kCellSize <= y &&
         y <= row * kCellSize;
}

}  // namespace core
