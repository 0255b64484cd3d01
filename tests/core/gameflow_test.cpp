#include <gtest/gtest.h>

#include "Recorder.h"

namespace core::testing {
namespace {

using vcl::mbLeft;
using vcl::mbMiddle;
using vcl::mbRight;

// flow works on the three members above it, so it must stay declared after them: members are
// initialised in order of declaration.
struct Fixture {
  TRecorder rec;
  TBoard board;
  TScriptedCoin coin{1};
  TGameFlow flow{board, rec, coin};
  Fixture() { board.ResetBoard(); }
  // Press and release at the same point; the longer overload lets the button go elsewhere.
  void Click(int x, int y, vcl::TMouseButton b = mbLeft) { Click(x, y, x, y, b); }
  void Click(int x, int y, int ux, int uy, vcl::TMouseButton b = mbLeft) {
    flow.MouseDown(b, x, y);
    flow.MouseUp(b, ux, uy);
  }
};

struct TPressCase {
  int x, y;
  // 0, 0 is the record's starting value, which a press outside the cells leaves as it was.
  int col, row;  // recorded; 0, 0 = none
};

class Press : public ::testing::TestWithParam<TPressCase> {};

TEST_P(Press, RecordsTheFirstCellColumnsOuter) {
  Fixture f;
  f.flow.MouseDown(mbLeft, GetParam().x, GetParam().y);
  EXPECT_EQ(f.flow.PressedCol, GetParam().col);
  EXPECT_EQ(f.flow.PressedRow, GetParam().row);
  EXPECT_TRUE(f.rec.calls.empty());
}

// Cells are 50 pixels wide and include both edges, so (50, 50) touches four of them and the first,
// (1, 1), is taken; x = 51 is past column 1 and gives column 2. The last edge, 200, still belongs
// to column 4, and 201 to none.
INSTANTIATE_TEST_SUITE_P(GameFlow, Press,
                         ::testing::Values(TPressCase{0, 0, 1, 1}, TPressCase{49, 49, 1, 1},
                                           TPressCase{50, 50, 1, 1}, TPressCase{51, 50, 2, 1},
                                           TPressCase{50, 51, 1, 2}, TPressCase{120, 185, 3, 4},
                                           TPressCase{200, 200, 4, 4}, TPressCase{201, 10, 0, 0},
                                           TPressCase{10, -1, 0, 0}, TPressCase{-1, 10, 0, 0}));

TEST(GameFlow, PressOutsideKeepsTheEarlierRecord) {
  Fixture f;
  f.flow.MouseDown(mbLeft, 120, 185);
  f.flow.MouseDown(mbLeft, 300, 10);
  // With the left button this point would record (1, 1).
  f.flow.MouseDown(mbRight, 10, 10);
  f.flow.MouseDown(mbMiddle, 10, 10);
  EXPECT_EQ(f.flow.PressedCol, 3);
  EXPECT_EQ(f.flow.PressedRow, 4);
}

struct TReleaseCase {
  const char* name;
  // gtest shows the row by its name, not as the struct's bytes.
  friend void PrintTo(const TReleaseCase& c, std::ostream* os) { *os << c.name; }
  int px, py, ux, uy;
  vcl::TMouseButton button;
  bool moves;  // from the solved board: tile 15 at (3, 4) moves into the gap
};

class Release : public ::testing::TestWithParam<TReleaseCase> {};

TEST_P(Release, PlaysOnlyALeftReleaseInThePressedCell) {
  const TReleaseCase& c = GetParam();
  Fixture f;
  f.Click(c.px, c.py, c.ux, c.uy, c.button);
  EXPECT_EQ(f.board.At(3, 4) == 0, c.moves) << c.name;
  // A move draws two cells, the source and the destination; a release that is not played draws
  // none.
  EXPECT_EQ(f.rec.calls.size(), c.moves ? 2u : 0u);
}

// "Gap pressed" matters because SlideTiles has the precondition that its cell is not the gap: the
// flow has to turn such a click away itself.
INSTANTIATE_TEST_SUITE_P(
    GameFlow, Release,
    ::testing::Values(TReleaseCase{"Same point", 120, 185, 120, 185, mbLeft, true},
                      TReleaseCase{"Elsewhere in the cell", 101, 151, 150, 200, mbLeft, true},
                      TReleaseCase{"Off the tile", 120, 185, 170, 185, mbLeft, false},
                      TReleaseCase{"Off the window", 120, 185, 120, 260, mbLeft, false},
                      TReleaseCase{"Right button", 120, 185, 120, 185, mbRight, false},
                      TReleaseCase{"Middle button", 120, 185, 120, 185, mbMiddle, false},
                      // The line x = 150 is in column 3 for the press and in both 3 and 4 for the release.
                      TReleaseCase{"Shared edge", 150, 185, 150, 185, mbLeft, true},
                      TReleaseCase{"Gap pressed", 180, 180, 180, 180, mbLeft, false}),
    [](const auto& info) {
      // GoogleTest takes only letters, digits and underscores in a parameter's name, so the spaces
      // are replaced.
      std::string n = info.param.name;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

TEST(GameFlow, ReleaseWithoutPressDoesNothing) {
  Fixture f;
  f.flow.MouseUp(mbLeft, 120, 185);
  EXPECT_TRUE(f.rec.calls.empty());
  EXPECT_TRUE(f.board.IsSolved());
}

TEST(GameFlow, ReleaseDoesNotClearTheRecord) {
  Fixture f;
  f.Click(120, 185);
  EXPECT_EQ(f.flow.PressedCol, 3);
  f.flow.MouseUp(mbLeft, 180, 185);  // no new press: the old record (3, 4), now the gap
  // x = 180 is outside the recorded column 3, so nothing is played; had the release played the
  // cell under it, 15 would be back at (3, 4).
  EXPECT_EQ(f.board.At(4, 4), 15);
}

TEST(GameFlow, NoQuestionBeforeTheFirstGame) {
  Fixture f;
  f.Click(120, 185);  // 15 into the gap at (4, 4)
  f.Click(180, 185);  // and back: solved again
  EXPECT_TRUE(f.board.IsSolved());
  EXPECT_TRUE(f.flow.GameOver);
  // rfind from position 0 tests for a prefix: the log holds cell draws and neither a beep nor a
  // question.
  for (const auto& c : f.rec.calls) EXPECT_EQ(c.rfind("cell", 0), 0u) << c;
}

TEST(GameFlow, NewGameResetsDrawsThenShuffles) {
  Fixture f;
  f.Click(120, 185);
  // Values unlike the (3, 4) left by the click, to show that NewGame does not touch the record.
  f.flow.PressedCol = 2;
  f.flow.PressedRow = 3;
  f.rec.calls.clear();
  f.flow.NewGame();
  EXPECT_FALSE(f.flow.GameOver);
  // One draw of the whole board, then two cells for each step of the shuffle.
  ASSERT_EQ(f.rec.calls.size(), 1u + 2u * TShuffle::kSteps);
  EXPECT_EQ(f.rec.calls[0], "board");
  // Under an always-1 coin the walk starts from the solved board with tile 15.
  EXPECT_EQ(f.rec.calls[1], "cell 3,4");
  EXPECT_EQ(f.rec.calls[2], "cell 4,4");
  EXPECT_EQ(f.flow.PressedCol, 2);
  EXPECT_EQ(f.flow.PressedRow, 3);
}

// A game in progress one move from solved: tile 15 at (4, 4), the gap at (3, 4).
void OneMoveFromSolved(Fixture& f) {
  // Set by hand, since NewGame would shuffle the board as well.
  f.flow.GameOver = false;
  f.board.SlideTiles(3, 4);
  f.rec.calls.clear();
}

TEST(GameFlow, SolvingAsksOnceAndNoEndsTheGame) {
  Fixture f;
  OneMoveFromSolved(f);
  f.rec.answerYes = false;
  f.Click(180, 185);
  EXPECT_EQ(f.rec.calls, (std::vector<std::string>{"cell 4,4", "cell 3,4", "beep",
                                                   "ask Хотите сыграть ещё раз? | Игра окончена..."}));
  EXPECT_TRUE(f.flow.GameOver);
  // Play on: no further question until a new game.
  f.rec.calls.clear();
  f.Click(120, 185);
  // Solves the board a second time; the four calls are the cell draws of the two moves, with no
  // beep or question among them.
  f.Click(180, 185);
  EXPECT_TRUE(f.board.IsSolved());
  EXPECT_EQ(f.rec.calls.size(), 4u);
}

TEST(GameFlow, YesDealsANewGame) {
  Fixture f;
  OneMoveFromSolved(f);
  f.rec.answerYes = true;
  f.Click(180, 185);
  // Stops the test here if the log is too short for the indexes below.
  ASSERT_GE(f.rec.calls.size(), 5u);
  EXPECT_EQ(f.rec.calls[3].rfind("ask", 0), 0u);
  EXPECT_EQ(f.rec.calls[4], "board");
  // Two cell draws, the beep, the question and the board, then the shuffle, all within the one
  // release.
  EXPECT_EQ(f.rec.calls.size(), 5u + 2u * TShuffle::kSteps);
  EXPECT_FALSE(f.flow.GameOver);
}

TEST(GameFlow, AMoveThatMovesNothingStillTestsTheOrder) {
  Fixture f;
  f.flow.GameOver = false;  // a shuffle that happened to end solved
  f.Click(10, 10);          // tile 1 is not in line with the gap
  // answerYes is not set here: this result rests on the recorder answering No by default, as a Yes
  // would start a new game and make GameOver false.
  EXPECT_TRUE(f.flow.GameOver);
  EXPECT_EQ(f.rec.calls.size(), 2u);
  EXPECT_EQ(f.rec.calls[0], "beep");
}

TEST(GameFlow, DoubleClickIsTwoClicks) {
  Fixture f;
  f.Click(120, 185);
  // Had this click taken the first move back, 15 would be at (3, 4) again and the next click would
  // not move 14 there.
  f.Click(120, 185);  // the second click lands on the gap: nothing
  f.Click(70, 185);   // tile 14 slides right
  EXPECT_EQ(f.board.At(3, 4), 14);
  EXPECT_EQ(f.board.At(4, 4), 15);
  EXPECT_EQ(f.board.At(2, 4), 0);
}

struct TKeyCase {
  const char* name;
  friend void PrintTo(const TKeyCase& c, std::ostream* os) { *os << c.name; }
  TDirection key;
  const char* rows;   // the board after the key
  const char* cells;  // the cells drawn, in order
};

class Key : public ::testing::TestWithParam<TKeyCase> {};

// From 1 2 3 4/5 0 7 8/9 6 11 12/13 10 14 15, where every arrow has a tile to move.
TEST_P(Key, SlidesTheTileOnTheFarSideOfTheGapIntoIt) {
  const TKeyCase& c = GetParam();
  Fixture f;
  f.board.SlideTiles(2, 4);
  f.board.SlideTiles(2, 2);
  f.rec.calls.clear();
  f.flow.KeyMove(c.key);
  EXPECT_EQ(Rows(f.board), c.rows);
  std::string cells;
  for (const auto& cell : f.rec.Cells()) cells += (cells.empty() ? "" : " ") + cell;
  EXPECT_EQ(cells, c.cells);
}

INSTANTIATE_TEST_SUITE_P(
    GameFlow, Key,
    ::testing::Values(TKeyCase{"Left", TDirection::Left, "1 2 3 4/5 7 0 8/9 6 11 12/13 10 14 15", "3,2 2,2"},
                      TKeyCase{"Up", TDirection::Up, "1 2 3 4/5 6 7 8/9 0 11 12/13 10 14 15", "2,3 2,2"},
                      TKeyCase{"Right", TDirection::Right, "1 2 3 4/0 5 7 8/9 6 11 12/13 10 14 15",
                               "1,2 2,2"},
                      TKeyCase{"Down", TDirection::Down, "1 0 3 4/5 2 7 8/9 6 11 12/13 10 14 15", "2,1 2,2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameFlow, AKeyAtTheEdgeMovesNothingAndAsksNothing) {
  Fixture f;
  f.flow.GameOver = false;  // a game whose board happens to be solved
  f.flow.KeyMove(TDirection::Left);
  f.flow.KeyMove(TDirection::Up);
  EXPECT_TRUE(f.rec.calls.empty());
  EXPECT_FALSE(f.flow.GameOver);
}

TEST(GameFlow, AKeyMoveThatSolvesEndsTheGameAsAClickDoes) {
  Fixture f;
  OneMoveFromSolved(f);
  f.rec.answerYes = false;
  f.flow.KeyMove(TDirection::Left);  // 15, right of the gap at (3, 4), slides left
  EXPECT_EQ(f.rec.calls, (std::vector<std::string>{"cell 4,4", "cell 3,4", "beep",
                                                   "ask Хотите сыграть ещё раз? | Игра окончена..."}));
  EXPECT_TRUE(f.flow.GameOver);
}

}  // namespace
}  // namespace core::testing
