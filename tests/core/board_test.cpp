/*
 * Checks the board's moves against its text form and against the ordered list of cells it redraws.
 * Cells are addressed as (column, row) counted from 1, while the text form gives the rows from the
 * top, with 0 for the gap. Positions come from slides on the solved board, or are written through
 * TBoardAccess where slides cannot give them.
 */
#include <gtest/gtest.h>

#include "Boards.h"
#include "Recorder.h"

namespace core::testing {
namespace {

constexpr const char* kSolved = "1 2 3 4/5 6 7 8/9 10 11 12/13 14 15 0";
using Cells = std::vector<std::string>;

TEST(Board, ResetGivesSolvedArrangementAndDrawsNothing) {
  TRecorder rec;
  TBoard board(&rec);
  // Spoils one cell, so that the test passes only if ResetBoard writes it anew.
  TBoardAccess::Set(board, 2, 2, 99);
  board.ResetBoard();
  EXPECT_EQ(Rows(board), kSolved);
  EXPECT_TRUE(board.IsSolved());
  EXPECT_TRUE(rec.calls.empty());
}

struct TSlideCase {
  const char* name;
  std::vector<std::pair<TCellIndex, TCellIndex>> before;  // moves made from the solved board first
  TCellIndex col, row;
  const char* after;
  // The cells drawn, as "column,row" in order: source, then destination, for each tile moved.
  Cells redraws;
};

class Slide : public ::testing::TestWithParam<TSlideCase> {};

TEST_P(Slide, MovesTilesNearestTheGapFirst) {
  const TSlideCase& c = GetParam();
  TRecorder rec;
  TBoard board(&rec);
  board.ResetBoard();
  for (auto [col, row] : c.before) board.SlideTiles(col, row);
  // Drops the draws of the preparing moves, so that the list compared below comes from the tested
  // slide alone.
  rec.calls.clear();
  board.SlideTiles(c.col, c.row);
  EXPECT_EQ(Rows(board), c.after);
  EXPECT_EQ(rec.Cells(), c.redraws);
  if (!c.redraws.empty()) {
    EXPECT_EQ(board.At(c.col, c.row), 0) << "the pressed cell becomes the gap";
  }
}

// In ThreeRight the gap is at (4, 4) and (1, 4) is pressed: 15 moves first, drawing 3,4 and 4,4,
// then 14, then 13, which leaves the gap at (1, 4).
INSTANTIATE_TEST_SUITE_P(
    Board, Slide,
    ::testing::Values(
        TSlideCase{"OneRight", {}, 3, 4, "1 2 3 4/5 6 7 8/9 10 11 12/13 14 0 15", {"3,4", "4,4"}},
        TSlideCase{"ThreeRight",
                   {},
                   1,
                   4,
                   "1 2 3 4/5 6 7 8/9 10 11 12/0 13 14 15",
                   {"3,4", "4,4", "2,4", "3,4", "1,4", "2,4"}},
        TSlideCase{"ThreeDown",
                   {},
                   4,
                   1,
                   "1 2 3 0/5 6 7 4/9 10 11 8/13 14 15 12",
                   {"4,3", "4,4", "4,2", "4,3", "4,1", "4,2"}},
        TSlideCase{"ThreeLeft", {{1, 4}}, 4, 4, kSolved, {"2,4", "1,4", "3,4", "2,4", "4,4", "3,4"}},
        TSlideCase{
            "TwoUp", {{4, 1}}, 4, 3, "1 2 3 4/5 6 7 8/9 10 11 0/13 14 15 12", {"4,2", "4,1", "4,3", "4,2"}},
        // The row is searched first: with the gap at (2, 2), pressing (2, 4) moves in the column.
        TSlideCase{"ColumnWhenRowHasNoGap",
                   {{4, 2}, {2, 2}},
                   2,
                   4,
                   "1 2 3 4/5 10 6 7/9 14 11 8/13 0 15 12",
                   {"2,3", "2,2", "2,4", "2,3"}},
        TSlideCase{"NotInLine", {}, 1, 1, kSolved, {}}, TSlideCase{"NotInLineMiddle", {}, 2, 3, kSolved, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Board, IsSolvedFollowsTile15) {
  TBoard board;
  board.ResetBoard();
  board.SlideTiles(3, 4);
  EXPECT_FALSE(board.IsSolved());
  board.SlideTiles(4, 4);
  EXPECT_TRUE(board.IsSolved());
}

TEST(Board, IsSolvedNeverLooksAtTheLastCell) {
  TBoard board;
  board.ResetBoard();
  TBoardAccess::Set(board, 4, 4, 77);  // not a legal board, but proves (4, 4) is skipped
  EXPECT_TRUE(board.IsSolved());
  // Tiles 1 and 2 swapped: the cells before the last one do count.
  TBoardAccess::Set(board, 1, 1, 2);
  TBoardAccess::Set(board, 2, 1, 1);
  EXPECT_FALSE(board.IsSolved());
}

TEST(Board, ShiftTileDrawsSourceThenDestination) {
  TRecorder rec;
  TBoard board(&rec);
  board.ResetBoard();
  // The destination comes first in the arguments: tile 12 goes from (4, 3) to (4, 4).
  board.ShiftTile(4, 4, 4, 3);
  EXPECT_EQ(board.At(4, 4), 12);
  EXPECT_EQ(board.At(4, 3), 0);
  EXPECT_EQ(rec.Cells(), (Cells{"4,3", "4,4"}));
}

#ifndef NDEBUG
// Each statement runs in a child process, so all three meet the solved board; the empty pattern
// accepts any message.
TEST(BoardDeathTest, PreconditionsAreChecked) {
  TBoard board;
  board.ResetBoard();
  EXPECT_DEATH(board.SlideTiles(4, 4), "");       // the gap itself
  EXPECT_DEATH(board.ShiftTile(1, 1, 1, 2), "");  // destination is not the gap
  EXPECT_DEATH(board.ShiftTile(4, 4, 2, 4), "");  // not a neighbour
}
#endif

}  // namespace
}  // namespace core::testing
