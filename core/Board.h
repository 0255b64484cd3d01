// The 4 x 4 board of the fifteen puzzle and the moves that act on it.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <utility>

namespace core {

namespace testing {
struct TBoardAccess;
}

using TCellIndex = std::uint8_t;  // columns and rows run 1..4; column 1 is the left, row 1 the top
constexpr int kBoardSize = 4;
constexpr int kCellSize = 50;  // pixels, each way

// Told about every cell the board changes, right after the change.
class TCellPainter {
 public:
  virtual void DrawCell(TCellIndex col, TCellIndex row) = 0;

 protected:
  ~TCellPainter() = default;
};

// Sixteen cells holding 0 (the gap) or a tile number 1..15; between operations a permutation of 0..15.
class TBoard {
 public:
  explicit TBoard(TCellPainter* painter = nullptr) : painter_(painter) {}
  void SetPainter(TCellPainter* painter) { painter_ = painter; }

  // Needs 1 <= col, row <= 4.
  std::uint8_t At(TCellIndex col, TCellIndex row) const { return cells_[Index(col, row)]; }
  // The solved arrangement, 1..15 row by row from the top left, the gap at (4, 4); draws nothing.
  void ResetBoard();
  // True when every cell but (4, 4) holds its home number; cells examined column by column.
  bool IsSolved() const;
  // Moves the tile at src into dest, then has src and dest drawn in that order.
  // Needs dest to be the gap and src its neighbour in the same row or column.
  void ShiftTile(TCellIndex destCol, TCellIndex destRow, TCellIndex srcCol, TCellIndex srcRow);
  // Where the gap is, searched column by column.
  std::pair<TCellIndex, TCellIndex> Gap() const;
  // The player's move: slides every tile between (col, row) and the gap one cell towards the gap,
  // the row searched first, then the column; nothing happens when the gap is in neither.
  // Needs (col, row) to hold a tile.
  void SlideTiles(TCellIndex col, TCellIndex row);

 private:
  friend struct testing::TBoardAccess;  // tests arrange boards that no play reaches

  // Draws nothing. Needs 1 <= col, row <= 4.
  void Set(TCellIndex col, TCellIndex row, std::uint8_t value) { cells_[Index(col, row)] = value; }
  void Redraw(TCellIndex col, TCellIndex row) {
    if (painter_ != nullptr) painter_->DrawCell(col, row);
  }
  static std::size_t Index(TCellIndex col, TCellIndex row) {
    assert(col >= 1 && col <= kBoardSize && row >= 1 && row <= kBoardSize);
    return (static_cast<std::size_t>(col) - 1) * kBoardSize + (static_cast<std::size_t>(row) - 1);
  }

  std::array<std::uint8_t, std::size_t{kBoardSize} * kBoardSize>
      cells_{};  // column-major: (col - 1) * 4 + (row - 1)
  TCellPainter* painter_;
};

}  // namespace core
