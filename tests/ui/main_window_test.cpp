/*
 * Exercises the main window from outside, along with the colour function for its lit edges. Mouse
 * input goes in as Qt events, and the outcome is read from the global Board, the fixture's count
 * of canvas drawings and the cell the form recorded for a press. These tests show the window
 * before sending input. The colour cases call LightenColor directly and need no window, while the
 * icon test compares the window's icon, pixel by pixel, with SVG resources rendered here.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

#include "Resources.h"
#include "WindowFixture.h"

namespace {

using ui_testing::TWindow;

// Each drawing call inside one cell's batch reaches the screen as one copy.
TEST(Window, AClickCopiesEachChangedCellToTheScreenOnce) {
  TWindow w;
  w.Show();
  // The point lies in column 3, row 4, next to the gap at (4, 4) of the solved board, so tile 15
  // slides right.
  QTest::mouseClick(w.Widget(), Qt::LeftButton, {}, QPoint(120, 185));
  EXPECT_EQ(Board.At(4, 4), 15);
  // One drawing for the cell left and one for the cell filled; the fixture leaves out drawings
  // made during paint events, so showing the window adds nothing.
  EXPECT_EQ(w.drawn, 2) << "each of the two cells reaches the screen in one copy";
}

// Qt gives fractional points: the cell is the one under the point's floor.
TEST(Window, APressAtAFractionalPointRecordsTheCellUnderItsFloor) {
  // Column 1 ends at 50 and column 2 starts at 51: 50.9 floors to 50 and stays in column 1, where
  // rounding would give 51 and column 2.
  const struct {
    double x, y;
    int col, row;
  } cases[] = {{50.9, 50.9, 1, 1}, {51.0, 50.5, 2, 1}, {199.5, 199.5, 4, 4}};
  TWindow w;
  w.Show();
  for (const auto& c : cases) {
    const QPointF local(c.x, c.y);
    // Built by hand because QTest's mouse functions take whole-pixel points. sendEvent delivers it
    // before returning, so the recorded cell can be read at once.
    QMouseEvent press(QEvent::MouseButtonPress, local, w.Widget()->mapToGlobal(local), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.Widget(), &press);
    EXPECT_EQ(w.form.PressedCol, c.col) << c.x << "," << c.y;
    EXPECT_EQ(w.form.PressedRow, c.row) << c.x << "," << c.y;
  }
}

// GoogleTest finds PrintTo through the argument's type and names a failing case by its input
// colour in hex.
struct TLightCase {
  vcl::TColor in, out;
  friend void PrintTo(const TLightCase& c, std::ostream* os) { *os << std::hex << c.in; }
};

class Lighten : public ::testing::TestWithParam<TLightCase> {};

TEST_P(Lighten, GivesTheLitEdgeColour) { EXPECT_EQ(LightenColor(GetParam().in), GetParam().out); }

using vcl::RGBColor;
// In the plain RGB rows without a 255, a channel at 0 stays 0 and any other rises by 127, capped
// at 255: (1, 2, 3) gives (128, 129, 130). The rows with a channel already at 255 expect the
// system colour clBtnHighlight instead.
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

// Fills with transparency first, as a new QImage's pixels are uninitialised and would spoil the
// comparison wherever the drawing leaves them uncovered.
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
    // The ratio 1.0 keeps the pixmap at the asked number of pixels whatever the screen's scale,
    // and the format matches RenderSvg's.
    return icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  };
  EXPECT_EQ(image(16), RenderSvg("icons/zormi-16.svg", 16));
  // Shows that the two drawings differ at 16 pixels, so the check above cannot be met by the large
  // one scaled down.
  EXPECT_NE(image(16), RenderSvg("icons/zormi.svg", 16));
  EXPECT_EQ(image(32), RenderSvg("icons/zormi.svg", 32));
}

}  // namespace
