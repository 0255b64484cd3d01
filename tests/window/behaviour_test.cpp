// The main window's behaviour as one table of cases, run on each layer through that layer's driver
// (WindowDriver.h: Qt's events on the offscreen platform, Win32's messages under Wine, the null
// layer's calls in memory). What only one layer has stays in that layer's own window tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Boards.h"
#include "IniKeys.h"
#include "MenuItemNames.h"
#include "WindowDriver.h"

namespace {

using namespace menu_items;

using vcl::mbLeft;
using vcl::mbMiddle;
using vcl::mbRight;
using vcl::TRGB;
using vcl::testing::IniKeys;
using window_testing::TDialogPlan;
using window_testing::TKey;
using window_testing::TScreen;
using window_testing::TWindow;

TRGB Rgb(vcl::TColor colour) { return vcl::ColorToRGB(colour); }
constexpr TRGB kBlack{0, 0, 0};

// The first pixel of a tile's frame and edges at cell (col, row) that is not as the raised button
// draws it, or "" when every one is.
std::string TileMismatch(const TScreen& s, int col, int row, TRGB face, TRGB light) {
  const int L = (col - 1) * 50, T = (row - 1) * 50;
  const TRGB frame = Rgb(vcl::clWindowFrame);
  std::string first;
  const auto expect = [&](int x, int y, TRGB want, const char* what) {
    const TRGB c = s.At(L + x, T + y);
    if (first.empty() && c != want)
      first = std::string(what) + " at " + std::to_string(x) + "," + std::to_string(y) + " is " +
              std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
  };
  for (int i = 0; i <= 48; ++i) {
    expect(i, 49, kBlack, "bottom black edge");
    expect(49, i, kBlack, "right black edge");
    expect(0, i, frame, "left frame");
    expect(i, 0, frame, "top frame");
  }
  expect(49, 49, kBlack, "corner");
  for (int i = 2; i <= 48; ++i) expect(i, 1, light, "lit top edge");
  for (int i = 1; i <= 48; ++i) expect(1, i, light, "lit left edge");
  for (int i = 2; i <= 47; ++i) {
    expect(48, i, frame, "right frame");
    expect(i, 48, frame, "bottom frame");
  }
  for (const auto& [x, y] : {std::pair{2, 2}, {47, 47}, {2, 47}, {47, 2}, {10, 10}})
    expect(x, y, face, "face");
  return first;
}

// Whether every pixel of the cell is the colour.
bool Flat(const TScreen& s, int col, int row, TRGB colour) {
  for (int y = (row - 1) * 50; y < row * 50; ++y)
    for (int x = (col - 1) * 50; x < col * 50; ++x)
      if (s.At(x, y) != colour) return false;
  return true;
}

// The screen shows the board as it is: each tile a raised button, the gap flat.
void ExpectBoardShown(TWindow& w) {
  const TScreen s = w.Screen();
  ASSERT_EQ(s.width, 200);
  ASSERT_EQ(s.height, 200);
  TMainFrm& f = w.Form();
  for (core::TCellIndex col = 1; col <= 4; ++col)
    for (core::TCellIndex row = 1; row <= 4; ++row) {
      SCOPED_TRACE("cell " + std::to_string(col) + "," + std::to_string(row));
      if (Board.At(col, row) == 0)
        EXPECT_TRUE(Flat(s, col, row, Rgb(f.BkColor)));
      else
        EXPECT_EQ(TileMismatch(s, col, row, Rgb(f.BlockColor), Rgb(f.LightColor)), "");
    }
}

// The bounding box of the pixels inside a tile's edges that are not its face colour.
struct TBox {
  int left = 1000, top = 1000, right = -1, bottom = -1;
  bool Empty() const { return right < left; }
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};
TBox InkBox(const TScreen& s, int col, int row, TRGB face) {
  const int L = (col - 1) * 50, T = (row - 1) * 50;
  TBox box;
  for (int y = T + 2; y <= T + 47; ++y)
    for (int x = L + 2; x <= L + 47; ++x)
      if (s.At(x, y) != face) {
        box.left = std::min(box.left, x), box.right = std::max(box.right, x);
        box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
      }
  return box;
}

// How many pixels inside a tile's edges are nearer to colour than to face (the text is smoothed).
int CountNearer(const TScreen& s, int col, int row, TRGB colour, TRGB face) {
  const auto distance = [](TRGB a, TRGB b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
  };
  int n = 0;
  for (int y = (row - 1) * 50 + 2; y <= (row - 1) * 50 + 47; ++y)
    for (int x = (col - 1) * 50 + 2; x <= (col - 1) * 50 + 47; ++x)
      n += distance(s.At(x, y), colour) < distance(s.At(x, y), face);
  return n;
}

// Chooses the item at path in the menu that a right click opens.
void RunCommand(TWindow& w, std::vector<std::string> path) {
  w.menuPath = std::move(path);
  w.Press(mbRight, 100, 100);
  w.Release(mbRight, 100, 100);
}

// How the dialog is answered: OK or Cancel after the choices given.
TDialogPlan ColourPlan(bool ok, TRGB colour, bool addCustom = false) {
  TDialogPlan plan;
  plan.ok = ok;
  plan.colour = colour;
  plan.addCustom = addCustom;
  return plan;
}
TDialogPlan FontPlan(bool ok, const std::string& face = {}, int size = 0, bool underline = false) {
  TDialogPlan plan;
  plan.ok = ok;
  plan.face = face;
  plan.size = size;
  plan.underline = underline;
  return plan;
}
TDialogPlan CancelAfter(std::function<void()> during) {
  TDialogPlan plan;
  plan.during = std::move(during);
  return plan;
}

void Click(TWindow& w, int x, int y) {
  w.Press(mbLeft, x, y);
  w.Release(mbLeft, x, y);
}
void ClickCell(TWindow& w, int col, int row) { Click(w, (col - 1) * 50 + 25, (row - 1) * 50 + 25); }

std::vector<int> Cells() {
  std::vector<int> cells;
  for (core::TCellIndex col = 1; col <= 4; ++col)
    for (core::TCellIndex row = 1; row <= 4; ++row) cells.push_back(Board.At(col, row));
  return cells;
}

// --- The look ---

// Colours as the form holds them: a system colour takes its value from the layer's palette, which
// the layer gives only once it runs.
struct TLookCase {
  const char* name;
  const char* ini;
  vcl::TColor face, gap;
  vcl::TColor light;                   // the lit edges
  std::optional<vcl::TColor> numbers;  // the numbers' colour, when it differs from the face
  friend void PrintTo(const TLookCase& c, std::ostream* os) { *os << c.name; }
};

class Look : public ::testing::TestWithParam<TLookCase> {};

TEST_P(Look, EachTileIsARaisedButtonWithItsNumberAndTheGapIsFlat) {
  const TLookCase& c = GetParam();
  TWindow w(c.ini);
  w.Start();
  const TRGB face = Rgb(c.face), light = Rgb(c.light), gap = Rgb(c.gap);
  const TScreen s = w.Screen();
  ASSERT_EQ(s.width, 200);
  ASSERT_EQ(s.height, 200);
  for (int col = 1; col <= 4; ++col)
    for (int row = 1; row <= 4; ++row) {
      SCOPED_TRACE("cell " + std::to_string(col) + "," + std::to_string(row));
      if (col == 4 && row == 4) {
        EXPECT_TRUE(Flat(s, 4, 4, gap)) << "the gap has no frame, edge or number";
        continue;
      }
      EXPECT_EQ(TileMismatch(s, col, row, face, light), "");
      if (!c.numbers) continue;
      // The number: a mark of its colour about the cell's centre.
      const TBox ink = InkBox(s, col, row, face);
      ASSERT_FALSE(ink.Empty());
      EXPECT_LE(std::abs((ink.left + ink.right) / 2 - ((col - 1) * 50 + 25)), 3);
      EXPECT_LE(std::abs((ink.top + ink.bottom) / 2 - ((row - 1) * 50 + 25)), 3);
      EXPECT_GT(CountNearer(s, col, row, Rgb(*c.numbers), face), 3) << "the number's colour";
    }
  if (c.ini == nullptr) {
    // Small at 8 points, and two numbers differ in width: "1" is narrower than "15".
    EXPECT_LT(InkBox(s, 3, 4, face).Width(), 20);
    EXPECT_LT(InkBox(s, 3, 4, face).Height(), 14);
    EXPECT_LT(InkBox(s, 1, 1, face).Width(), InkBox(s, 3, 4, face).Width());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Window, Look,
    ::testing::Values(
        // Every layer's button face is a light grey: white edges.
        TLookCase{"Default", nullptr, vcl::clBtnFace, vcl::clBtnFace, vcl::RGBColor(255, 255, 255),
                  vcl::clBlack},
        // Tiles and gap of one colour, (128, 0, 0), red edges.
        TLookCase{"MaroonTilesAndGap", "[Form]\r\nBlColor=128\r\nBkColor=128\r\n", vcl::RGBColor(128, 0, 0),
                  vcl::RGBColor(128, 0, 0), vcl::RGBColor(255, 0, 0), vcl::clBlack},
        // Teal tiles with cyan edges, blue bold numbers, a red gap.
        TLookCase{
            "TealTilesBlueNumbersRedGap",
            "[Font]\r\nColor=16711680\r\nSize=20\r\nBold=1\r\n[Form]\r\nBkColor=255\r\nBlColor=8421376\r\n",
            vcl::RGBColor(0, 128, 128), vcl::RGBColor(255, 0, 0), vcl::RGBColor(0, 255, 255),
            vcl::RGBColor(0, 0, 255)},
        // Black tiles have no lit edge, and their black numbers cannot be seen.
        TLookCase{"BlackTilesShowNoLitEdge", "[Form]\r\nBlColor=0\r\nBkColor=255\r\n", vcl::clBlack,
                  vcl::RGBColor(255, 0, 0), vcl::clBlack, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// In a face that scales on both systems (Wine's MS Sans Serif, a bitmap font, shows no number at
// this size).
TEST(Window, AHugeNumberIsCutAtItsCellsEdges) {
  TWindow w("[Font]\r\nName=DejaVu Sans\r\nSize=90\r\nBold=1\r\nColor=16711680\r\n");
  w.Start();
  for (const auto& [col, row] : {std::pair{1, 1}, {2, 3}, {4, 3}, {3, 4}}) {
    SCOPED_TRACE("cell " + std::to_string(col) + "," + std::to_string(row));
    const TScreen before = w.Screen();
    w.Form().DrawCell(static_cast<core::TCellIndex>(col), static_cast<core::TCellIndex>(row));
    const TScreen after = w.Screen();
    const int L = (col - 1) * 50, T = (row - 1) * 50;
    int spilled = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x)
        if ((x < L || x >= L + 50 || y < T || y >= T + 50) && after.At(x, y) != before.At(x, y)) ++spilled;
    EXPECT_EQ(spilled, 0);
    int blue = 0;
    for (int y = T; y < T + 50; ++y)
      for (int x = L; x < L + 50; ++x) blue += after.At(x, y).b > after.At(x, y).r + 50;
    EXPECT_GT(blue, 100) << "the number shows";
  }
}

TEST(Window, DrawingReachesTheScreenAtOnceAndAPaintEventRedrawsTheBoard) {
  TWindow w;
  w.Start();
  const TScreen solved = w.Screen();
  w.Form().NewGame(&w.Form());  // no return to the event loop in between
  EXPECT_FALSE(Board.IsSolved());
  EXPECT_NE(w.Screen(), solved);
  ExpectBoardShown(w);

  Board.ResetBoard();  // draws nothing by itself
  EXPECT_NE(w.Screen(), solved);
  w.Uncover();
  EXPECT_EQ(w.Screen(), solved);
}

// --- The mouse ---

struct TClickCase {
  const char* name;
  vcl::TMouseButton button;
  int px, py, rx, ry;
  int gapCol, gapRow;  // where the gap is afterwards
  friend void PrintTo(const TClickCase& c, std::ostream* os) { *os << c.name; }
};

class MouseClick : public ::testing::TestWithParam<TClickCase> {};

TEST_P(MouseClick, MovesOnlyOnALeftReleaseInThePressedTile) {
  const TClickCase& c = GetParam();
  TWindow w;
  w.Start();
  w.Press(c.button, c.px, c.py);
  w.Release(c.button, c.rx, c.ry);
  EXPECT_EQ(Board.At(static_cast<core::TCellIndex>(c.gapCol), static_cast<core::TCellIndex>(c.gapRow)), 0);
  if (c.gapCol != 4) {
    EXPECT_EQ(Board.At(4, 4), 15);
  }
  ExpectBoardShown(w);
  EXPECT_TRUE(w.beeps.empty() && w.boxes.empty()) << "no question before the first new game";
  EXPECT_EQ(w.menus.size(), c.button == mbRight ? 1u : 0u) << "the right button's release opens the menu";
}

INSTANTIATE_TEST_SUITE_P(
    Window, MouseClick,
    ::testing::Values(TClickCase{"Tile15", mbLeft, 120, 185, 120, 185, 3, 4},
                      TClickCase{"ReleaseOnTheSharedEdge", mbLeft, 149, 185, 150, 185, 3, 4},
                      // x = 150 is column 3's (tile 15), not the gap's
                      TClickCase{"PressOnTheSharedEdge", mbLeft, 150, 185, 150, 185, 3, 4},
                      TClickCase{"ReleaseOffTheTile", mbLeft, 120, 185, 120, 140, 4, 4},
                      TClickCase{"ReleaseOnTheNextCell", mbLeft, 120, 185, 151, 185, 4, 4},
                      TClickCase{"RightButton", mbRight, 120, 185, 120, 185, 4, 4},
                      TClickCase{"MiddleButton", mbMiddle, 120, 185, 120, 185, 4, 4},
                      TClickCase{"TheGap", mbLeft, 175, 185, 175, 185, 4, 4},
                      // a tile three cells from the gap pushes its neighbours along
                      TClickCase{"ARowOfTiles", mbLeft, 30, 185, 30, 185, 1, 4}),
    [](const auto& info) { return std::string(info.param.name); });

struct TPressCase {
  int x, y, col, row;
};

TEST(Window, APressRecordsTheCellUnderThePoint) {
  const TPressCase cases[] = {{0, 0, 1, 1},   {50, 50, 1, 1},   {51, 50, 2, 1},
                              {50, 51, 1, 2}, {150, 150, 3, 3}, {199, 199, 4, 4}};
  TWindow w;
  w.Start();
  for (const TPressCase& c : cases) {
    w.Press(mbLeft, c.x, c.y);
    EXPECT_EQ(w.Form().PressedCol, c.col) << c.x << "," << c.y;
    EXPECT_EQ(w.Form().PressedRow, c.row) << c.x << "," << c.y;
    w.Release(mbLeft, 175, 175);  // on the gap: moves nothing
  }
  EXPECT_TRUE(Board.IsSolved());
}

TEST(Window, ADoubleClicksSecondPressCountsAsAPress) {
  TWindow w;
  w.Start();
  Click(w, 120, 185);
  ASSERT_EQ(Board.At(4, 4), 15);
  w.DoublePress(mbLeft, 170, 185);
  EXPECT_EQ(w.Form().PressedCol, 4);
  EXPECT_EQ(w.Form().PressedRow, 4);
  w.Release(mbLeft, 170, 185);
  EXPECT_EQ(Board.At(3, 4), 15);
}

// --- The menu and the keys ---

TEST(Menu, OpensOnTheRightReleaseAtThePointerAndFromTheKeyboardAtTheCorner) {
  TWindow w;
  w.Start();
  const vcl::TPoint corner = w.ClientOrigin();
  w.Press(mbRight, 60, 70);
  EXPECT_TRUE(w.menus.empty()) << "the menu opens on the release, not the press";
  w.Release(mbRight, 60, 70);
  w.Key(TKey::MenuKey);
  w.Key(TKey::ShiftF10);
  EXPECT_EQ(w.menus, (std::vector<vcl::TPoint>{{corner.X + 60, corner.Y + 70}, corner, corner}));
  // Closing the menu ran nothing.
  EXPECT_TRUE(w.Visible());
  EXPECT_TRUE(Board.IsSolved());
  EXPECT_TRUE(w.Form().GameOver);
}

TEST(Menu, ShowsItsItemsWithTheirShortcutsNames) {
  TWindow w;
  w.Start();
  EXPECT_EQ(w.MenuRows(),
            (std::vector<std::string>{"Новая игра\tF5", "&Настройка", "  Шрифт...", "  Цвет фона...",
                                      "  Цвет блоков...", "  -", "  По умолчанию", "-", "Выход\tEsc"}));
}

TEST(Menu, NewGameDealsAndExitClosesAndSaves) {
  TWindow w;
  w.Start();
  RunCommand(w, {kNewGame});
  EXPECT_FALSE(w.Form().GameOver);
  EXPECT_FALSE(Board.IsSolved());
  ExpectBoardShown(w);
  RunCommand(w, {kExit});
  EXPECT_FALSE(w.Visible());
  EXPECT_EQ(IniKeys(w.IniText()), 9);
  EXPECT_EQ(w.menus.size(), 2u);
}

TEST(Keys, F5DealsAtAnyTimeAndEscClosesAndSavesTheLook) {
  TWindow w;
  w.Start();
  const TScreen solved = w.Screen();
  w.Key(TKey::F5);
  EXPECT_FALSE(w.Form().GameOver);
  EXPECT_FALSE(Board.IsSolved());
  EXPECT_NE(w.Screen(), solved);
  ExpectBoardShown(w);
  // In the middle of a game it deals again, without asking.
  const std::vector<int> first = Cells();
  w.Key(TKey::F5);
  EXPECT_NE(Cells(), first);
  EXPECT_TRUE(w.boxes.empty());
  EXPECT_TRUE(w.menus.empty()) << "the keys need only the items, not the menu";

  ASSERT_EQ(w.IniText(), "(none)");
  w.Key(TKey::Escape);
  EXPECT_FALSE(w.Visible());
  const std::string ini = w.IniText();
  EXPECT_EQ(IniKeys(ini), 9) << ini;
  EXPECT_NE(ini.find("[Font]\r\nColor=0\r\nSize=8\r\nName=MS Sans Serif\r\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("BlColor=-2147483633\r\n"), std::string::npos) << ini;
  EXPECT_TRUE(w.boxes.empty());
}

// A game in progress, so that each move is tested for the solved order, on the board that two clicks
// make of the solved one: 5 _ 7 8 in the second row, the gap at (2, 2) with a tile on each side.
void PlayToTheGapAt22(TWindow& w) {
  w.Key(TKey::F5);
  Board.ResetBoard();
  w.Form().PaintBoard();
  ClickCell(w, 2, 4);  // 14 and 15 slide right
  ClickCell(w, 2, 2);  // 10 and 6 slide down
  ASSERT_EQ(Board.At(2, 2), 0);
}

TEST(KeyMove, EachArrowSlidesTheTileOnItsFarSideIntoTheGapAndDrawsWhatAClickOnItDraws) {
  const struct {
    const char* name;
    TKey key;
    int col, row;  // the tile that slides into the gap at (2, 2)
  } cases[] = {
      {"Left", TKey::Left, 3, 2},
      {"Up", TKey::Up, 2, 3},
      {"Right", TKey::Right, 1, 2},
      {"Down", TKey::Down, 2, 1},
      {"keypad Left", TKey::PadLeft, 3, 2},
      {"keypad Up", TKey::PadUp, 2, 3},
      {"keypad Right", TKey::PadRight, 1, 2},
      {"keypad Down", TKey::PadDown, 2, 1},
      {"keypad 4", TKey::Pad4, 3, 2},
      {"keypad 8", TKey::Pad8, 2, 3},
      {"keypad 6", TKey::Pad6, 1, 2},
      {"keypad 2", TKey::Pad2, 2, 1},
  };
  TWindow w;
  w.Start();
  PlayToTheGapAt22(w);
  const TScreen before = w.Screen();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int tile = Board.At(static_cast<core::TCellIndex>(c.col), static_cast<core::TCellIndex>(c.row));
    w.Key(c.key);
    EXPECT_EQ(Board.At(2, 2), tile);
    const TScreen byKey = w.Screen();
    ClickCell(w, 2, 2);  // the tile back where it was
    ASSERT_EQ(w.Screen(), before);
    ClickCell(w, c.col, c.row);
    EXPECT_EQ(w.Screen(), byKey) << "the key drew other pixels than a click on its tile";
    ClickCell(w, 2, 2);
  }
  EXPECT_FALSE(w.Form().GameOver);
  EXPECT_TRUE(w.beeps.empty() && w.boxes.empty());
}

TEST(KeyMove, AnArrowTowardsTheEdgeOrWithCtrlOrAltChangesNothing) {
  struct TSwap {
    core::TCellIndex col1, row1, col2, row2;
  };
  const struct {
    const char* name;
    TSwap swap;  // two cells of the solved board exchanged
    std::vector<TKey> keys;
  } corners[] = {
      // The gap and tile 1: Ctrl+Left and Alt+Up would slide 2 and 5.
      {"top left", {1, 1, 4, 4}, {TKey::Right, TKey::Down, TKey::CtrlLeft, TKey::AltUp}},
      // Tiles 1 and 2: not the solved order.
      {"bottom right", {1, 1, 2, 1}, {TKey::Left, TKey::Up}},
  };
  TWindow w;
  w.Start();
  w.Key(TKey::F5);
  for (const auto& c : corners) {
    SCOPED_TRACE(c.name);
    Board.ResetBoard();
    const auto [col1, row1, col2, row2] = c.swap;
    const std::uint8_t first = Board.At(col1, row1);
    core::testing::TBoardAccess::Set(Board, col1, row1, Board.At(col2, row2));
    core::testing::TBoardAccess::Set(Board, col2, row2, first);
    w.Form().PaintBoard();
    const TScreen before = w.Screen();
    const std::vector<int> cells = Cells();
    for (const TKey key : c.keys) w.Key(key);
    EXPECT_EQ(Cells(), cells);
    EXPECT_EQ(w.Screen(), before);
  }
  EXPECT_FALSE(w.Form().GameOver);
  EXPECT_TRUE(w.beeps.empty() && w.boxes.empty() && w.menus.empty());
}

// --- The end of a game ---

// The last move by a click on tile 15 or by Left, which slides it so.
TEST(Game, CompletingTheOrderByClickOrKeyAsksOnceNoLeavesTheGameOverYesDealsAgain) {
  for (const bool byKey : {false, true})
    for (const bool yes : {false, true}) {
      SCOPED_TRACE(std::string(byKey ? "key" : "click") + (yes ? ", Yes" : ", No"));
      TWindow w;
      w.boxAnswer = yes ? window_testing::kIdYes : window_testing::kIdNo;
      bool solvedWhileUp = false;
      // F5, an arrow and a click while the question is up do nothing.
      w.boxDuring = [&] {
        w.Key(TKey::F5);
        w.Key(TKey::Right);
        Click(w, 175, 185);
        solvedWhileUp = Board.IsSolved() && Board.At(3, 4) == 15;
      };
      w.Start();
      w.Key(TKey::F5);
      ASSERT_FALSE(w.Form().GameOver);
      core::testing::ArrangeOneMoveFromSolved(Board);
      w.Form().PaintBoard();
      if (byKey)
        w.Key(TKey::Left);
      else
        Click(w, 175, 185);
      EXPECT_EQ(w.boxes, std::vector<std::string>{"Игра окончена... | Хотите сыграть ещё раз?"});
      EXPECT_EQ(w.beeps, std::vector<unsigned>{window_testing::kBeepOk});
      EXPECT_TRUE(solvedWhileUp);
      EXPECT_EQ(w.Form().GameOver, !yes);
      EXPECT_EQ(Board.IsSolved(), !yes);
      ExpectBoardShown(w);
      if (!yes) {
        // Playing on after No asks nothing more.
        if (byKey) {
          w.Key(TKey::Right);
          w.Key(TKey::Left);
        } else {
          Click(w, 120, 185);
          Click(w, 175, 185);
        }
        EXPECT_TRUE(Board.IsSolved());
        EXPECT_EQ(w.boxes.size(), 1u);
        EXPECT_EQ(w.beeps.size(), 1u);
      }
    }
}

// --- Start and close ---

TEST(Window, StartUpLoadsTheLookAndSizesTheFixedWindow) {
  TWindow w("[Font]\r\nSize=14\r\nName=DejaVu Serif\r\n[Form]\r\nBlColor=32896\r\n");  // (128, 128, 0)
  w.Form().PressedCol = 2;
  w.Form().PressedRow = 3;
  w.Form().GameOver = false;
  core::testing::TBoardAccess::Set(Board, 1, 1, 0);
  core::testing::TBoardAccess::Set(Board, 4, 4, 1);
  w.Start();
  EXPECT_TRUE(Board.IsSolved());
  EXPECT_TRUE(w.Form().GameOver);
  EXPECT_EQ(w.Form().PressedCol, 0);
  EXPECT_EQ(w.Form().PressedRow, 0);
  EXPECT_EQ(w.Form().ClientWidth(), 200);
  EXPECT_EQ(w.Form().ClientHeight(), 200);
  const TScreen s = w.Screen();
  EXPECT_EQ(s.width, 200);
  EXPECT_EQ(s.height, 200);
  EXPECT_EQ(w.Form().NumberFont.Size(), 14);
  EXPECT_EQ(w.Form().NumberFont.Name(), "DejaVu Serif");
  EXPECT_EQ(w.Form().BkColor, vcl::clBtnFace);
  EXPECT_EQ(w.Form().BlockColor, vcl::RGBColor(128, 128, 0));
  EXPECT_EQ(w.Form().LightColor, vcl::RGBColor(255, 255, 0));
  EXPECT_EQ(SettingsPath, w.IniPath());
  EXPECT_EQ(w.Caption(), "Зорми");
  if (const std::optional<window_testing::TFrame> frame = w.Frame()) {
    EXPECT_TRUE(frame->closeBox);
    EXPECT_TRUE(frame->minimizeBox);
    EXPECT_FALSE(frame->maximizeBox);
    EXPECT_FALSE(frame->resizable);
  }
  EXPECT_TRUE(w.boxes.empty());
}

TEST(Window, ClosingSavesAllNineKeys) {
  for (const bool byExit : {false, true}) {
    SCOPED_TRACE(byExit ? "Exit" : "Close");
    TWindow w;
    w.Start();
    if (byExit)
      w.Form().ExitMIClick(&w.Form());
    else
      w.Form().Close();
    EXPECT_FALSE(w.Visible());
    EXPECT_EQ(IniKeys(w.IniText()), 9);
    EXPECT_TRUE(w.boxes.empty());
  }
}

TEST(Window, AFailedSaveShowsTheErrorAndKeepsTheWindowOpen) {
  TWindow w;
  w.BlockSaves();
  w.Start();
  const std::string shown = "Зорми | Unable to write to " + w.IniPath() + ".";
  w.Form().Close();
  EXPECT_TRUE(w.Visible());
  w.Form().Close();
  EXPECT_TRUE(w.Visible());
  EXPECT_EQ(w.boxes, (std::vector<std::string>{shown, shown}));
}

// A close request (the window manager's, another program's, taskkill) while a handler holds a modal
// loop: the window closes once the loop is over, exactly once, with one save; input meanwhile does
// nothing.
TEST(Window, ACloseDuringEachModalLoopWaitsForItsEndAndSavesOnce) {
  enum TLoop { Question, ErrorBox, FontDialog, ColourDialog, Menu };
  for (const TLoop loop : {Question, ErrorBox, FontDialog, ColourDialog, Menu}) {
    SCOPED_TRACE(static_cast<int>(loop));
    TWindow w;
    int saves = 0;
    const auto save = w.Form().OnClose;
    w.Form().OnClose = [&](vcl::TObject* sender, vcl::TCloseAction& action) {
      ++saves;
      save(sender, action);
    };
    w.Start();
    bool visibleInside = false;
    int savesInside = -1;
    const auto closeTwice = [&] {
      w.RequestClose();
      w.RequestClose();
    };
    // The board is solved at each loop's start: F5 would deal, Right and the click slide 15.
    bool solvedInside = true;
    const auto meanwhile = [&] {
      closeTwice();
      w.Key(TKey::F5);
      w.Key(TKey::Right);
      Click(w, 125, 175);
      solvedInside = Board.IsSolved();
      visibleInside = w.Visible();
      savesInside = saves;
    };
    switch (loop) {
      case Question:
        w.Key(TKey::F5);
        core::testing::ArrangeOneMoveFromSolved(Board);
        w.Form().PaintBoard();
        w.boxDuring = meanwhile;
        Click(w, 175, 185);
        EXPECT_TRUE(Board.IsSolved()) << "input during the question dealt or moved";
        break;
      case ErrorBox:
        w.Form().OnMouseDown = [](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) {
          throw std::runtime_error("Broken");
        };
        w.boxDuring = meanwhile;
        Click(w, 10, 10);
        EXPECT_EQ(w.boxes, std::vector<std::string>{"Зорми | Broken."}) << "one box, none stacked on it";
        break;
      case FontDialog:
      case ColourDialog:
        w.dialogPlan = CancelAfter(meanwhile);
        RunCommand(w, {kSettings, loop == FontDialog ? kFont : kBkColor});
        EXPECT_EQ(w.dialogSeen.count, 1);
        break;
      case Menu:
        // The open menu takes the keyboard and the mouse for itself: only the closes are sent.
        w.menuDuring = [&] {
          closeTwice();
          visibleInside = w.Visible();
          savesInside = saves;
        };
        w.Key(TKey::MenuKey);
        EXPECT_EQ(w.menus.size(), 1u);
        break;
    }
    EXPECT_TRUE(visibleInside);
    EXPECT_TRUE(solvedInside) << "input during the loop dealt or moved";
    EXPECT_EQ(savesInside, 0) << "saved under the running handler";
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(w.Visible());
    EXPECT_EQ(IniKeys(w.IniText()), 9);
  }
}

TEST(Window, AnErrorAtStartUpStillShowsTheWindow) {
  TWindow w;
  w.Form().OnShow = [](vcl::TObject*) { throw std::runtime_error("Start-up failed"); };
  w.Start();
  EXPECT_TRUE(w.Visible());
  EXPECT_EQ(w.boxes, (std::vector<std::string>{"Зорми | Start-up failed."}));
}

// --- The appearance commands and their dialogs ---

// A look other than the default, with a font face that is installed.
constexpr const char* kLook =
    "[Font]\r\nSize=12\r\nName=DejaVu Sans\r\nItalic=1\r\nColor=8388608\r\n"  // navy (0, 0, 128)
    "[Form]\r\nBlColor=32896\r\nBkColor=128\r\n";                             // olive tiles, maroon gap

TEST(Commands, CancelChangesAndDrawsNothing) {
  const struct {
    const char* name;
    const char* item;
    TDialogPlan plan;  // a choice made, then Cancel
  } cases[] = {
      {"font", kFont, FontPlan(false, "DejaVu Sans Mono", 20, true)},
      {"gap colour", kBkColor, ColourPlan(false, {10, 20, 30}, true)},
      {"tile colour", kBlockColor, ColourPlan(false, {10, 20, 30}, true)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TWindow w(kLook);
    w.Start();
    const TScreen before = w.Screen();
    const vcl::TFont font = w.Form().NumberFont;
    const vcl::TColor bk = w.Form().BkColor, block = w.Form().BlockColor, light = w.Form().LightColor;
    w.dialogPlan = c.plan;
    RunCommand(w, {kSettings, c.item});
    EXPECT_EQ(w.dialogSeen.count, 1);
    EXPECT_EQ(w.Form().NumberFont, font);
    EXPECT_EQ(w.Form().BkColor, bk);
    EXPECT_EQ(w.Form().BlockColor, block);
    EXPECT_EQ(w.Form().LightColor, light);
    EXPECT_EQ(w.Screen(), before);
    for (const auto& slot : w.Form().ColorDlg.CustomColors()) EXPECT_FALSE(slot.has_value());
    EXPECT_EQ(w.IniText(), kLook);
  }
}

TEST(Commands, FontOkStartsOnTheNumbersFontAndTakesTheChoice) {
  TWindow w(kLook);
  w.Start();
  const TScreen before = w.Screen();
  w.dialogPlan = FontPlan(true, "DejaVu Sans Mono", 14, true);
  RunCommand(w, {kSettings, kFont});
  EXPECT_EQ(w.dialogSeen.face, "DejaVu Sans");
  EXPECT_EQ(w.dialogSeen.size, 12);
  const vcl::TFont& f = w.Form().NumberFont;
  EXPECT_EQ(f.Name(), "DejaVu Sans Mono");
  EXPECT_EQ(f.Size(), 14);
  EXPECT_EQ(f.Style, (vcl::TFontStyles{vcl::fsItalic, vcl::fsUnderline}));
  EXPECT_EQ(f.Color, vcl::RGBColor(0, 0, 128));
  // Redrawn at once in the new font; the colours, the board and the file stay as they were.
  EXPECT_NE(w.Screen(), before);
  ExpectBoardShown(w);
  EXPECT_EQ(w.Form().BlockColor, vcl::RGBColor(128, 128, 0));
  EXPECT_EQ(w.Form().BkColor, vcl::RGBColor(128, 0, 0));
  EXPECT_TRUE(Board.IsSolved());
  EXPECT_EQ(w.IniText(), kLook);
}

// OK on what the dialog opened with keeps the default font, MS Sans Serif 8, whether the system
// has that face (Wine's prefix here) or shows another in its place (Linux).
TEST(Commands, FontOkOnWhatTheDialogOpenedWithKeepsTheFont) {
  TWindow w;
  w.Start();
  const vcl::TFont font = w.Form().NumberFont;
  w.dialogPlan = FontPlan(true);
  RunCommand(w, {kSettings, kFont});
  EXPECT_EQ(w.dialogSeen.count, 1);
  EXPECT_EQ(w.Form().NumberFont, font);
  ExpectBoardShown(w);
}

TEST(Commands, EachColourCommandStartsOnItsOwnColourAndTheyShareTheCustomColours) {
  const char* ini = "[Form]\r\nBlColor=32896\r\n";  // olive tiles (128, 128, 0), the gap clBtnFace
  TWindow w(ini);
  w.Start();
  const auto custom = [&w] { return w.Form().ColorDlg.CustomColors()[0]; };

  w.dialogPlan = ColourPlan(true, {10, 20, 30}, true);
  RunCommand(w, {kSettings, kBkColor});
  EXPECT_EQ(w.dialogSeen.colour, Rgb(vcl::clBtnFace)) << "a system colour starts as its value";
  EXPECT_EQ(w.Form().BkColor, vcl::RGBColor(10, 20, 30));
  EXPECT_EQ(w.Form().BlockColor, vcl::RGBColor(128, 128, 0));
  EXPECT_EQ(custom(), std::optional<vcl::TColor>(vcl::RGBColor(10, 20, 30)));
  TScreen s = w.Screen();
  EXPECT_EQ(s.At(175, 175), (TRGB{10, 20, 30}));
  EXPECT_EQ(s.At(10, 10), (TRGB{128, 128, 0}));

  w.dialogPlan = ColourPlan(true, {0, 128, 128});
  RunCommand(w, {kSettings, kBlockColor});
  EXPECT_EQ(w.dialogSeen.colour, (TRGB{128, 128, 0}));
  EXPECT_EQ(w.Form().BlockColor, vcl::RGBColor(0, 128, 128));
  EXPECT_EQ(w.Form().LightColor, vcl::RGBColor(0, 255, 255));
  EXPECT_EQ(w.Form().BkColor, vcl::RGBColor(10, 20, 30));
  s = w.Screen();
  EXPECT_EQ(s.At(10, 10), (TRGB{0, 128, 128}));  // face
  EXPECT_EQ(s.At(10, 1), (TRGB{0, 255, 255}));   // lit top edge
  EXPECT_EQ(s.At(1, 10), (TRGB{0, 255, 255}));   // lit left edge
  EXPECT_EQ(s.At(175, 175), (TRGB{10, 20, 30}));

  // Each command starts on its own colour again, not on the colour last chosen; Cancel keeps it.
  for (const char* item : {kBkColor, kBlockColor}) {
    w.dialogPlan = ColourPlan(false, {1, 2, 3});
    RunCommand(w, {kSettings, item});
    EXPECT_EQ(w.dialogSeen.colour, item == std::string(kBkColor) ? (TRGB{10, 20, 30}) : (TRGB{0, 128, 128}));
  }
  EXPECT_EQ(w.Form().BkColor, vcl::RGBColor(10, 20, 30));
  EXPECT_EQ(w.Form().BlockColor, vcl::RGBColor(0, 128, 128));
  EXPECT_EQ(custom(), std::optional<vcl::TColor>(vcl::RGBColor(10, 20, 30)));
  EXPECT_EQ(w.dialogSeen.count, 4);
  EXPECT_EQ(w.IniText(), ini);
}

TEST(Commands, DefaultRestoresTheFirstStartLookWithoutAsking) {
  TScreen firstStart;
  {
    TWindow fresh;
    fresh.Start();
    firstStart = fresh.Screen();
  }
  const char* ini =
      "[Font]\r\nSize=14\r\nName=DejaVu Serif\r\nBold=1\r\nItalic=1\r\nUnderline=1\r\nStrikeOut=1\r\n"
      "Color=255\r\n[Form]\r\nBlColor=128\r\nBkColor=32768\r\n";
  TWindow w(ini);
  w.Start();
  w.dialogPlan = ColourPlan(true, {0, 0, 255});
  RunCommand(w, {kSettings, kBlockColor});
  ASSERT_EQ(w.Form().LightColor, vcl::clBtnHighlight);
  ASSERT_NE(w.Screen(), firstStart);

  RunCommand(w, {kSettings, kDefault});
  EXPECT_TRUE(w.boxes.empty());
  const vcl::TFont& f = w.Form().NumberFont;
  EXPECT_EQ(f.Name(), "MS Sans Serif");
  EXPECT_EQ(f.Size(), 8);
  EXPECT_EQ(f.Color, vcl::clBlack);
  EXPECT_EQ(f.Style, vcl::TFontStyles{});
  EXPECT_EQ(w.Form().BkColor, vcl::clBtnFace);
  EXPECT_EQ(w.Form().BlockColor, vcl::clBtnFace);
  EXPECT_EQ(w.Form().LightColor, LightenColor(vcl::clBtnFace));
  // Numbers, faces and edges all as at a first start with no settings file.
  EXPECT_EQ(w.Screen(), firstStart);
  EXPECT_EQ(w.IniText(), ini);
}

// F5 would deal, Right slide 15.
TEST(Commands, NeitherF5NorAnArrowDoesAnythingWhileTheMenuOrADialogIsUp) {
  TWindow w;
  w.Start();
  bool solvedWhileUp = false;
  const auto keys = [&] {
    w.Key(TKey::F5);
    w.Key(TKey::Right);
    solvedWhileUp = Board.IsSolved() && w.Form().GameOver;
  };
  w.menuDuring = keys;
  w.Key(TKey::MenuKey);
  w.menuDuring = nullptr;
  EXPECT_EQ(w.menus.size(), 1u);
  EXPECT_TRUE(solvedWhileUp) << "menu";
  for (const char* item : {kFont, kBkColor, kBlockColor}) {
    SCOPED_TRACE(item);
    solvedWhileUp = false;
    w.dialogPlan = CancelAfter(keys);
    RunCommand(w, {kSettings, item});
    EXPECT_TRUE(solvedWhileUp);
    EXPECT_TRUE(Board.IsSolved());
  }
  // The same keys with nothing up slide and deal.
  w.Key(TKey::Right);
  EXPECT_EQ(Board.At(4, 4), 15);
  w.Key(TKey::F5);
  EXPECT_FALSE(w.Form().GameOver);
}

}  // namespace
