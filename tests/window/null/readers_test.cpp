// What the main window tells screen readers of its board, on the null layer, which keeps every
// change told.
#include <gtest/gtest.h>

#include "Boards.h"
#include "WindowDriver.h"

namespace window_testing {
namespace {

TEST(Readers, EachCellIsNamedByItsTileOrAsTheGap) {
  TWindow w;
  w.Start();
  const vcl::TAccessibleGrid& grid = w.Form().AccessibleGrid();
  ASSERT_EQ(grid.Columns, 4);
  ASSERT_EQ(grid.Rows, 4);
  EXPECT_EQ(grid.CellName(1, 1), "1");
  EXPECT_EQ(grid.CellName(3, 2), "7");
  EXPECT_EQ(grid.CellName(4, 4), "пусто");
}

TEST(Readers, HearTheCellsAMoveChangedOnceItIsMadeAndNothingWhenNothingMoves) {
  TWindow w;
  w.Start();
  std::vector<std::string>& heard = w.Window().ReaderHeard;
  EXPECT_TRUE(heard.empty()) << "the solved board at the start is read, not told";
  w.Press(vcl::mbLeft, 120, 185);
  w.Release(vcl::mbLeft, 120, 185);  // 15 into the gap
  EXPECT_EQ(heard, (std::vector<std::string>{"3,4 пусто; 4,4 15"}));
  w.Press(vcl::mbLeft, 10, 10);
  w.Release(vcl::mbLeft, 10, 10);  // tile 1: not in line with the gap
  w.Press(vcl::mbLeft, 120, 185);
  w.Release(vcl::mbLeft, 170, 185);  // let go off the pressed cell
  EXPECT_EQ(heard.size(), 1u);
  // A key move is heard as a click is.
  w.Key(TKey::Left);  // 15 back, leftwards
  w.Key(TKey::Left);  // nothing right of the gap
  EXPECT_EQ(heard, (std::vector<std::string>{"3,4 пусто; 4,4 15", "3,4 15; 4,4 пусто"}));
}

TEST(Readers, StandOnTheTileThatMovedAndOnTheGapAfterADeal) {
  TWindow w;
  w.Start();
  const vcl::TAccessibleGrid& grid = w.Form().AccessibleGrid();
  EXPECT_EQ(grid.FocusCell(), (vcl::TPoint{4, 4})) << "the gap of the board the window opens on";
  w.Key(TKey::Down);   // 12 down into the gap
  w.Key(TKey::Right);  // 11 right
  EXPECT_EQ(w.Window().ReaderFocus, (std::vector<vcl::TPoint>{{4, 4}, {4, 3}}));
  w.Press(vcl::mbLeft, 10, 110);
  w.Release(vcl::mbLeft, 10, 110);  // 9 and 10 right, one cell each: the clicked 9 beside the gap
  EXPECT_EQ(w.Window().ReaderFocus.back(), (vcl::TPoint{2, 3}));
  w.Key(TKey::F5);
  const auto [gapCol, gapRow] = Board.Gap();
  ASSERT_EQ(w.Window().ReaderFocus.size(), 4u);
  EXPECT_EQ(w.Window().ReaderFocus.back(), (vcl::TPoint{gapCol, gapRow}));
}

// Yes deals from the board that the last move solved, whose gap was at (4, 4): a new gap in the last
// row or column, in line with that one, is the case that a move's rule would put the reader beside.
TEST(Readers, StandOnTheNewGapWhenYesToTheQuestionDeals) {
  TWindow w;
  w.boxAnswer = kIdYes;
  w.Start();
  w.Key(TKey::F5);
  bool inLine = false;
  for (std::size_t round = 1; round <= 50 && !inLine; ++round) {
    core::testing::ArrangeOneMoveFromSolved(Board);
    w.Key(TKey::Left);
    ASSERT_EQ(w.boxes.size(), round);
    const auto [gapCol, gapRow] = Board.Gap();
    EXPECT_EQ(w.Window().ReaderFocus.back(), (vcl::TPoint{gapCol, gapRow})) << "round " << round;
    inLine = gapCol == 4 || gapRow == 4;
  }
  EXPECT_TRUE(inLine) << "no deal put its gap in line with the solved board's";
}

TEST(Readers, HearTheMoveThatEndsTheGameBeforeTheQuestion) {
  TWindow w;
  w.Start();
  w.Form().GameOver = false;  // a game one move from solved
  w.Press(vcl::mbLeft, 120, 185);
  w.Release(vcl::mbLeft, 120, 185);
  std::vector<std::string>& heard = w.Window().ReaderHeard;
  heard.clear();
  std::size_t heardByTheQuestion = 0;
  w.boxDuring = [&] { heardByTheQuestion = heard.size(); };
  w.Press(vcl::mbLeft, 170, 185);
  w.Release(vcl::mbLeft, 170, 185);  // 15 back: solved
  ASSERT_EQ(w.boxes.size(), 1u);
  EXPECT_EQ(heardByTheQuestion, 1u);
  EXPECT_EQ(heard, (std::vector<std::string>{"3,4 15; 4,4 пусто"}));  // column by column
}

}  // namespace
}  // namespace window_testing
