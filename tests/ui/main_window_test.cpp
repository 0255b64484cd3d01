#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <stdexcept>

#include "Boards.h"
#include "Resources.h"
#include "WindowFixture.h"

namespace {

using ui_testing::IniKeys;
using ui_testing::TWindow;

constexpr QRgb Grey = 0xFFC0C0C0, White = 0xFFFFFFFF, Black = 0xFF000000;

// Every pixel of a tile's frame and edges at cell (col, row), as the raised button draws them.
void ExpectTileEdges(const QImage& img, int col, int row, QRgb face, QRgb light) {
  const int L = (col - 1) * 50, T = (row - 1) * 50;
  const auto at = [&](int x, int y) { return img.pixel(L + x, T + y); };
  for (int i = 0; i <= 48; ++i) {
    EXPECT_EQ(at(i, 49), Black) << "bottom black edge x=" << i;
    EXPECT_EQ(at(49, i), Black) << "right black edge y=" << i;
    EXPECT_EQ(at(0, i), Black) << "left frame y=" << i;
    EXPECT_EQ(at(i, 0), Black) << "top frame x=" << i;
  }
  EXPECT_EQ(at(49, 49), Black);
  for (int i = 2; i <= 48; ++i) EXPECT_EQ(at(i, 1), light) << "lit top edge x=" << i;
  for (int i = 1; i <= 48; ++i) EXPECT_EQ(at(1, i), light) << "lit left edge y=" << i;
  for (int i = 2; i <= 47; ++i) {
    EXPECT_EQ(at(48, i), Black) << "right frame y=" << i;
    EXPECT_EQ(at(i, 48), Black) << "bottom frame x=" << i;
  }
  for (const auto& [x, y] : {std::pair{2, 2}, {47, 47}, {2, 47}, {47, 2}, {10, 10}})
    EXPECT_EQ(at(x, y), face);
}

// The bounding box of pixels inside the tile's edges that are not its face colour.
QRect InkBox(const QImage& img, int col, int row, QRgb face) {
  const int L = (col - 1) * 50, T = (row - 1) * 50;
  QRect box;
  for (int y = T + 2; y <= T + 47; ++y)
    for (int x = L + 2; x <= L + 47; ++x)
      if (img.pixel(x, y) != face) box |= QRect(x, y, 1, 1);
  return box;
}

TEST(Window, StartsWithTheSolvedBoardInTheDefaultLook) {
  TWindow w;
  w.Show();
  const QImage img = w.Screen();
  ASSERT_EQ(img.size(), QSize(200, 200));
  for (int col = 1; col <= 4; ++col)
    for (int row = 1; row <= 4; ++row) {
      if (col == 4 && row == 4) continue;
      SCOPED_TRACE("cell " + std::to_string(col) + "," + std::to_string(row));
      ExpectTileEdges(img, col, row, Grey, White);
      // The number: a small black mark about the cell's centre.
      const QRect ink = InkBox(img, col, row, Grey);
      ASSERT_FALSE(ink.isEmpty());
      const QPoint centre((col - 1) * 50 + 25, (row - 1) * 50 + 25);
      EXPECT_LE(std::abs(ink.center().x() - centre.x()), 3) << ink.center().x();
      EXPECT_LE(std::abs(ink.center().y() - centre.y()), 3) << ink.center().y();
      EXPECT_LT(ink.width(), 20);
      EXPECT_LT(ink.height(), 14);
    }
  // The gap is flat, the same grey as the faces, with no frame, edge or number.
  for (int y = 150; y < 200; ++y)
    for (int x = 150; x < 200; ++x) ASSERT_EQ(img.pixel(x, y), Grey) << x << "," << y;
  // Two numbers differ in width: "1" is narrower than "15".
  EXPECT_LT(InkBox(img, 1, 1, Grey).width(), InkBox(img, 3, 4, Grey).width());
}

TEST(Window, BlackTilesShowNoLitEdge) {
  TWindow w("[Form]\r\nBlColor=0\r\nBkColor=255\r\n");
  w.Show();
  EXPECT_EQ(w.form.LightColor, vcl::clBlack);
  const QImage img = w.Screen();
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 200; ++x) ASSERT_EQ(img.pixel(x, y), Black) << x << "," << y;
  EXPECT_EQ(img.pixel(175, 175), 0xFFFF0000u);
}

TEST(Window, ColouredTilesAndGapOfTheSameColour) {
  TWindow w("[Form]\r\nBlColor=128\r\nBkColor=128\r\n");  // (128, 0, 0)
  w.Show();
  const QRgb maroon = 0xFF800000, red = 0xFFFF0000;
  const QImage img = w.Screen();
  ExpectTileEdges(img, 3, 4, maroon, red);
  for (int y = 150; y < 200; ++y)
    for (int x = 150; x < 200; ++x) ASSERT_EQ(img.pixel(x, y), maroon) << x << "," << y;
}

TEST(Window, AHugeNumberIsCutAtItsCellsEdges) {
  TWindow w("[Font]\r\nSize=90\r\nBold=1\r\nColor=16711680\r\n");
  w.Show();
  for (const auto& [col, row] : {std::pair{1, 1}, {2, 3}, {4, 3}, {3, 4}}) {
    const QImage before = w.form.Canvas.Impl().Image;
    w.form.DrawCell(static_cast<core::TCellIndex>(col), static_cast<core::TCellIndex>(row));
    const QImage after = w.Screen();
    const QRect cell((col - 1) * 50, (row - 1) * 50, 50, 50);
    int ink = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) {
        if (!cell.contains(x, y))
          ASSERT_EQ(after.pixel(x, y), before.pixel(x, y)) << "spilled to " << x << "," << y;
        else if (after.pixel(x, y) != Grey)
          ++ink;
      }
    EXPECT_GT(ink, 100) << "the number shows in cell " << col << "," << row;
    // The text's box is larger than the cell: it covers the frame's corner.
    EXPECT_NE(after.pixel(cell.left(), cell.top()), Black);
  }
}

TEST(Window, DrawingReachesTheScreenAtOnceAndAPaintEventRedrawsTheBoard) {
  TWindow w;
  w.Show();
  const QImage solved = w.Screen();
  w.form.NewGame(&w.form);  // no return to the event loop in between
  EXPECT_EQ(w.Screen(), w.form.Canvas.Impl().Image);
  EXPECT_NE(w.Screen(), solved);
  EXPECT_FALSE(Board.IsSolved());

  Board.ResetBoard();  // draws nothing by itself
  EXPECT_NE(w.Screen(), solved);
  w.Widget()->repaint();
  EXPECT_EQ(w.Screen(), solved);
}

TEST(Window, AClickOnTile15SlidesItIntoTheGap) {
  TWindow w;
  w.Show();
  QTest::mouseClick(w.Widget(), Qt::LeftButton, {}, QPoint(120, 185));
  EXPECT_EQ(Board.At(3, 4), 0);
  EXPECT_EQ(Board.At(4, 4), 15);
  EXPECT_EQ(w.drawn, 2) << "each of the two cells reaches the screen in one copy";
  const QImage img = w.Screen();
  EXPECT_EQ(img.pixel(100, 150), Grey);  // (3, 4) is now the gap
  ExpectTileEdges(img, 4, 4, Grey, White);
  EXPECT_TRUE(w.calls.empty());  // no question before the first new game
}

struct TClickCase {
  const char* name;
  int px, py, rx, ry;
  Qt::MouseButton button;
  bool moves;
  friend void PrintTo(const TClickCase& c, std::ostream* os) { *os << c.name; }
};

class Click : public ::testing::TestWithParam<TClickCase> {};

TEST_P(Click, MovesOnlyOnAReleaseInThePressedTile) {
  const TClickCase& c = GetParam();
  TWindow w;
  w.Show();
  if (c.button == Qt::RightButton) qt_testing::WhenMenuOpen([](QMenu*) {});  // the release opens the menu
  QTest::mousePress(w.Widget(), c.button, {}, QPoint(c.px, c.py));
  QTest::mouseRelease(w.Widget(), c.button, {}, QPoint(c.rx, c.ry));
  EXPECT_EQ(Board.At(4, 4) != 0, c.moves);
}

INSTANTIATE_TEST_SUITE_P(
    Window, Click,
    ::testing::Values(TClickCase{"Tile15", 120, 185, 120, 185, Qt::LeftButton, true},
                      TClickCase{"ReleaseOnTheSharedEdge", 149, 185, 150, 185, Qt::LeftButton, true},
                      // x = 150 is column 3's (tile 15), not the gap's
                      TClickCase{"PressOnTheSharedEdge", 150, 185, 150, 185, Qt::LeftButton, true},
                      TClickCase{"ReleaseOffTheTile", 120, 185, 120, 140, Qt::LeftButton, false},
                      TClickCase{"ReleaseOnTheNextCell", 120, 185, 151, 185, Qt::LeftButton, false},
                      TClickCase{"RightButton", 120, 185, 120, 185, Qt::RightButton, false},
                      TClickCase{"MiddleButton", 120, 185, 120, 185, Qt::MiddleButton, false},
                      TClickCase{"TheGap", 175, 185, 175, 185, Qt::LeftButton, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct TPressCase {
  double x, y;
  int col, row;
  friend void PrintTo(const TPressCase& c, std::ostream* os) { *os << c.x << "," << c.y; }
};

class Press : public ::testing::TestWithParam<TPressCase> {};

TEST_P(Press, RecordsTheCellUnderTheFlooredPoint) {
  const TPressCase& c = GetParam();
  TWindow w;
  w.Show();
  const QPointF local(c.x, c.y);
  QMouseEvent press(QEvent::MouseButtonPress, local, w.Widget()->mapToGlobal(local), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w.Widget(), &press);
  EXPECT_EQ(w.form.PressedCol, c.col);
  EXPECT_EQ(w.form.PressedRow, c.row);
}

INSTANTIATE_TEST_SUITE_P(Window, Press,
                         ::testing::Values(TPressCase{0, 0, 1, 1}, TPressCase{50, 50, 1, 1},
                                           TPressCase{50.9, 50.9, 1, 1}, TPressCase{51, 50, 2, 1},
                                           TPressCase{50, 51, 1, 2}, TPressCase{150, 150, 3, 3},
                                           TPressCase{199.5, 199.5, 4, 4}));

TEST(Window, ADoubleClickIsAPress) {
  TWindow w;
  w.Show();
  const QPointF local(120, 185);
  QMouseEvent dbl(QEvent::MouseButtonDblClick, local, w.Widget()->mapToGlobal(local), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w.Widget(), &dbl);
  EXPECT_EQ(w.form.PressedCol, 3);
  EXPECT_EQ(w.form.PressedRow, 4);
  QTest::mouseRelease(w.Widget(), Qt::LeftButton, {}, QPoint(120, 185));
  EXPECT_EQ(Board.At(4, 4), 15);
}

// Records what the window asks of its context menu; F5 is its one shortcut.
struct TFakeMenu : vcl::TContextMenu {
  std::vector<std::string> calls;
  void Popup(win::HWND, int x, int y) override {
    calls.push_back("popup " + std::to_string(x) + "," + std::to_string(y));
  }
  bool IsShortCut(vcl::TShortCut key) override {
    calls.push_back("key " + vcl::ShortCutToText(key));
    return key == 116;
  }
};

TEST(Window, TheRightButtonTheMenuKeyAndShiftF10OpenTheMenuAndKeysGoToItsShortcuts) {
  TWindow w;
  TFakeMenu menu;
  w.form.SetPopupMenu(&menu);
  w.Show();
  const QPoint corner = w.Widget()->mapToGlobal(QPoint(0, 0));
  const QPoint at = w.Widget()->mapToGlobal(QPoint(120, 185));
  QTest::mousePress(w.Widget(), Qt::RightButton, {}, QPoint(120, 185));
  EXPECT_TRUE(menu.calls.empty()) << "the menu opens on the release, not the press";
  QTest::mouseRelease(w.Widget(), Qt::RightButton, {}, QPoint(120, 185));
  QTest::keyClick(w.Widget(), Qt::Key_F5);
  QTest::keyClick(w.Widget()->windowHandle(), Qt::Key_Menu);
  QTest::keyClick(w.Widget()->windowHandle(), Qt::Key_F10, Qt::ShiftModifier);
  const auto xy = [](QPoint p) { return std::to_string(p.x()) + "," + std::to_string(p.y()); };
  EXPECT_EQ(menu.calls, (std::vector<std::string>{"popup " + xy(at), "key F5", "popup " + xy(corner),
                                                  "key Shift+F10", "popup " + xy(corner)}));
  EXPECT_EQ(Board.At(4, 4), 0);  // the right click moved nothing
  w.form.SetPopupMenu(nullptr);
}

TEST(Window, CompletingTheOrderAsksOnceAndNoLeavesTheGameOver) {
  TWindow w;
  w.Show();
  w.form.NewGame(&w.form);
  core::testing::ArrangeOneMoveFromSolved(Board);
  QTest::mouseClick(w.Widget(), Qt::LeftButton, {}, QPoint(175, 185));
  ASSERT_TRUE(Board.IsSolved());
  EXPECT_EQ(w.calls,
            (std::vector<std::string>{"beep 0", "ask Хотите сыграть ещё раз? | Игра окончена... | 68"}));
  EXPECT_TRUE(w.form.GameOver);
  // Playing on after No asks nothing more.
  QTest::mouseClick(w.Widget(), Qt::LeftButton, {}, QPoint(120, 185));
  QTest::mouseClick(w.Widget(), Qt::LeftButton, {}, QPoint(175, 185));
  EXPECT_TRUE(Board.IsSolved());
  EXPECT_EQ(w.calls.size(), 2u);
}

TEST(Window, YesDealsANewGame) {
  TWindow w;
  w.answer = win::IDYES;
  w.Show();
  w.form.NewGame(&w.form);
  core::testing::ArrangeOneMoveFromSolved(Board);
  QTest::mouseClick(w.Widget(), Qt::LeftButton, {}, QPoint(175, 185));
  EXPECT_EQ(w.calls.size(), 2u);
  EXPECT_FALSE(w.form.GameOver);
  EXPECT_FALSE(Board.IsSolved());
  EXPECT_EQ(w.Screen(), w.form.Canvas.Impl().Image);
}

TEST(Window, StartUpLoadsTheLookAndSizesTheFixedWindow) {
  TWindow w("[Font]\r\nSize=14\r\nName=DejaVu Serif\r\n[Form]\r\nBlColor=32896\r\n");  // (128, 128, 0)
  w.form.PressedCol = 2;
  w.form.PressedRow = 3;
  w.form.GameOver = false;
  core::testing::TBoardAccess::Set(Board, 1, 1, 0);
  core::testing::TBoardAccess::Set(Board, 4, 4, 1);
  w.Show();
  EXPECT_TRUE(Board.IsSolved());
  EXPECT_EQ(Board.At(4, 4), 0);
  EXPECT_TRUE(w.form.GameOver);
  EXPECT_EQ(w.form.PressedCol, 0);
  EXPECT_EQ(w.form.PressedRow, 0);
  EXPECT_EQ(w.form.ClientWidth(), 200);
  EXPECT_EQ(w.form.ClientHeight(), 200);
  EXPECT_EQ(w.Widget()->minimumSize(), QSize(200, 200));
  EXPECT_EQ(w.Widget()->maximumSize(), QSize(200, 200));
  EXPECT_EQ(w.form.NumberFont.Size(), 14);
  EXPECT_EQ(w.form.NumberFont.Name(), "DejaVu Serif");
  EXPECT_EQ(w.form.BkColor, vcl::clBtnFace);
  EXPECT_EQ(w.form.BlockColor, vcl::RGBColor(128, 128, 0));
  EXPECT_EQ(w.form.LightColor, vcl::RGBColor(255, 255, 0));
  EXPECT_EQ(SettingsPath, w.IniPath().toStdString());
  EXPECT_EQ(w.form.Caption(), "Зорми");
  const Qt::WindowFlags flags = w.Widget()->windowFlags();
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(w.errors.empty());
}

TEST(Window, ClosingWritesAllNineKeys) {
  for (const bool byExit : {false, true}) {
    TWindow w;
    w.Show();
    ASSERT_FALSE(QFile::exists(w.IniPath()));
    if (byExit)
      w.form.ExitMIClick(&w.form);
    else
      w.form.Close();
    EXPECT_FALSE(w.Widget()->isVisible());
    EXPECT_EQ(IniKeys(w.IniPath()), 9);
    EXPECT_TRUE(w.errors.empty());
  }
}

TEST(Window, AFailedSaveShowsTheErrorAndKeepsTheWindowOpen) {
  TWindow w;
  ASSERT_TRUE(QDir(w.dir.path()).mkdir("Zormi.ini"));  // a directory cannot be written as a file
  w.Show();
  const std::string shown = "Unable to write to " + w.IniPath().toStdString() + ".";
  w.form.Close();
  EXPECT_TRUE(w.Widget()->isVisible());
  w.form.Close();
  EXPECT_TRUE(w.Widget()->isVisible());
  EXPECT_EQ(w.errors, (std::vector<std::string>{shown, shown}));
}

TEST(Window, AnErrorAtStartUpStillShowsTheWindow) {
  TWindow w;
  w.form.OnShow = [](vcl::TObject*) { throw std::runtime_error("Start-up failed"); };
  w.Show();
  EXPECT_TRUE(w.Widget()->isVisible());
  EXPECT_EQ(w.errors, (std::vector<std::string>{"Start-up failed."}));
}

struct TLightCase {
  vcl::TColor in, out;
  friend void PrintTo(const TLightCase& c, std::ostream* os) { *os << std::hex << c.in; }
};

class Lighten : public ::testing::TestWithParam<TLightCase> {};

TEST_P(Lighten, GivesTheLitEdgeColour) { EXPECT_EQ(LightenColor(GetParam().in), GetParam().out); }

using vcl::RGBColor;
INSTANTIATE_TEST_SUITE_P(Window, Lighten,
                         ::testing::Values(TLightCase{RGBColor(192, 192, 192), RGBColor(255, 255, 255)},
                                           TLightCase{RGBColor(128, 0, 0), RGBColor(255, 0, 0)},
                                           TLightCase{RGBColor(0, 128, 128), RGBColor(0, 255, 255)},
                                           TLightCase{RGBColor(128, 128, 128), RGBColor(255, 255, 255)},
                                           TLightCase{vcl::clBlack, vcl::clBlack},
                                           TLightCase{RGBColor(1, 2, 3), RGBColor(128, 129, 130)},
                                           TLightCase{RGBColor(255, 255, 0), vcl::clBtnHighlight},
                                           TLightCase{RGBColor(0, 0, 255), vcl::clBtnHighlight},
                                           TLightCase{vcl::clBtnFace, RGBColor(255, 255, 255)},
                                           TLightCase{vcl::clBtnHighlight, vcl::clBtnHighlight},
                                           TLightCase{
                                               vcl::SystemColor(16),
                                               RGBColor(255, 255, 255)},  // button shadow (128, 128, 128)
                                           // between 129 and 254: up by 127 to at most 255, so that the
                                           // faces of Windows 10 (240) and Wine (245) get a white edge
                                           TLightCase{RGBColor(100, 129, 254), RGBColor(227, 255, 255)},
                                           TLightCase{RGBColor(240, 240, 240), RGBColor(255, 255, 255)},
                                           TLightCase{RGBColor(1, 130, 245), RGBColor(128, 255, 255)}));

}  // namespace

namespace {

QImage RenderSvg(const char* path, int size) {
  const auto svg = vcl::Resource(path);
  EXPECT_TRUE(svg.has_value()) << path;
  QSvgRenderer renderer(QByteArray(svg ? svg->data() : "", svg ? static_cast<qsizetype>(svg->size()) : 0));
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter);
  return image;
}

// The title bar's 16 pixels show the drawing made for that size; larger sizes the large drawing.
TEST(Window, TheIconIsDrawnForEachSize) {
  TWindow w;
  const QIcon icon = w.Widget()->windowIcon();
  const auto image = [&icon](int size) {
    return icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  };
  EXPECT_EQ(image(16), RenderSvg("icons/zormi-16.svg", 16));
  EXPECT_NE(image(16), RenderSvg("icons/zormi.svg", 16));
  EXPECT_EQ(image(32), RenderSvg("icons/zormi.svg", 32));
}

}  // namespace
