// Deals a game: a random walk of the gap over a freshly reset board.
#pragma once

#include "Board.h"
#include "System.h"

namespace core {

// Yields 0 or 1 with equal chance on each call.
class TCoinSource {
 public:
  virtual int Draw() = 0;

 protected:
  ~TCoinSource() = default;
};

// The program's source: the platform generator, seeded once at start-up.
class TRandomCoin final : public TCoinSource {
 public:
  int Draw() override { return vcl::Random(2); }
};

// The state of one shuffle; made when it starts, dropped when it ends.
class TShuffle {
 public:
  static constexpr int kSteps = 1000;

  TShuffle(TBoard& board, TCoinSource& coin) : board_(board), coin_(coin) {}

  // Needs the board in its solved arrangement: the walk starts with the gap at (4, 4).
  void ShuffleBoard();
  // Moves exactly one tile into the gap, trying left, up, right, down until one is taken.
  void ShuffleStep();
  // Takes (col, row) when it is on the board, is not the tile moved last, and the coin says 1.
  bool TryShuffleMove(int col, int row);

  TCellIndex GapCol = 4;
  TCellIndex GapRow = 4;
  std::uint8_t LastMoved = 0;  // 0: no tile yet, so the first step is free

 private:
  TBoard& board_;
  TCoinSource& coin_;
};

// One whole shuffle of the board with the given source of coin tosses.
void ShuffleBoard(TBoard& board, TCoinSource& coin);

}  // namespace core
