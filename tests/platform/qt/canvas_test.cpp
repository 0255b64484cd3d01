/*
 * Draws through a canvas onto an image in memory and compares the exact set of pixels that changed
 * colour with a set built from rectangles. Surface ties the canvas to its image and records the
 * change rectangles the image reports, so a test can check both what was drawn and what was
 * announced. The text tests go through win::DrawTextA on the canvas's handle and derive the
 * expected box from the font's metrics. The last test uses an image at twice the scale and reads
 * device pixels directly.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <set>
#include <utility>

#include "QtGraphics.h"
#include "QtImpl.h"
#include "WinUser.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;
using vcl::RGBColor;

const vcl::TColor White = RGBColor(255, 255, 255);
const vcl::TColor Red = RGBColor(255, 0, 0);
const vcl::TColor Blue = RGBColor(0, 0, 255);

struct Surface {
  vcl::TImageSurface image;
  vcl::TCanvas canvas;
  std::vector<QRect> changes;
  // The callback is attached after SetSize, so the list holds what drawing reports. It captures
  // this, so a Surface must stay where it was built: a copy's image would still report into the
  // first one's list.
  explicit Surface(int w = 60, int h = 60) {
    image.SetSize(w, h, 1.0, White);
    image.OnChange = [this](const QRect& r) { changes.push_back(r); };
    canvas.SetSurface(&image);
  }
  // Every pixel whose colour is c.
  Pixels Of(vcl::TColor c) const {
    Pixels out;
    const QImage& img = image.Image;
    // The match is exact, so a pixel blended by smoothing is not counted and makes the comparison
    // of sets fail.
    const QRgb want = vcl::ToQColor(c).rgb();
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (img.pixel(x, y) == want) out.insert({x, y});
    return out;
  }
  // Finds drawing in whatever colour, blended pixels included, but cannot see white drawn on the
  // white ground.
  Pixels NotWhite() const {
    Pixels out;
    const QImage& img = image.Image;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (img.pixel(x, y) != qRgb(255, 255, 255)) out.insert({x, y});
    return out;
  }
};

// Box(2, 3, 6, 8) holds columns 2 to 5 and rows 3 to 7, 20 pixels; with right not beyond left it
// is empty.
Pixels Box(int left, int top, int right, int bottom) {  // right and bottom excluded
  Pixels out;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) out.insert({x, y});
  return out;
}

Pixels Minus(Pixels a, const Pixels& b) {
  for (const auto& p : b) a.erase(p);
  return a;
}

TEST(Canvas, FillRectLeavesOutTheRightAndBottomEdges) {
  Surface s;
  s.canvas.Brush.Color = Red;
  s.canvas.FillRect(vcl::Rect(2, 3, 6, 8));
  EXPECT_EQ(s.Of(Red), Box(2, 3, 6, 8));
  ASSERT_EQ(s.changes.size(), 1u);
  // QRect takes a width and a height after the corner: 6 - 2 = 4 and 8 - 3 = 5.
  EXPECT_EQ(s.changes[0], QRect(2, 3, 4, 5));

  Surface edge;  // past every edge of the 60 x 60 surface: what is on it
  edge.canvas.Brush.Color = Red;
  edge.canvas.FillRect(vcl::Rect(-5, 50, 70, 70));
  edge.canvas.FillRect(vcl::Rect(55, -5, 70, 3));
  Pixels inside = Box(0, 50, 60, 60);
  inside.merge(Box(55, 0, 60, 3));
  EXPECT_EQ(edge.Of(Red), inside);
}

TEST(Canvas, ABatchReportsItsChangesOnceWhenTheOutermostEnds) {
  Surface s;
  s.canvas.FillRect(vcl::Rect(0, 0, 5, 5));
  ASSERT_EQ(s.changes.size(), 1u);
  {
    const vcl::TCanvasBatch outer(s.canvas);
    s.canvas.FillRect(vcl::Rect(10, 10, 20, 20));
    {
      const vcl::TCanvasBatch inner(s.canvas);
      s.canvas.MoveTo(30, 40);
      s.canvas.LineTo(40, 40);
    }
    // The one entry is the fill made before the batch; the end of the inner batch must not report
    // either.
    EXPECT_EQ(s.changes.size(), 1u) << "nothing reported before the outermost batch ends";
  }
  ASSERT_EQ(s.changes.size(), 2u);
  // The two points are both inside the QRect. The fill reaches from 10 to 19 and the line covers x
  // 30 to 39 at y 40, so the smallest rectangle around both runs from (10, 10) to (39, 40).
  EXPECT_EQ(s.changes[1], QRect(QPoint(10, 10), QPoint(39, 40)));
  { const vcl::TCanvasBatch empty(s.canvas); }
  EXPECT_EQ(s.changes.size(), 2u) << "a batch that drew nothing reports nothing";
}

TEST(Canvas, RectangleOutlinesOnTheInnerEdgesAndFillsTheInside) {
  Surface s;
  s.canvas.Brush.Color = Red;
  s.canvas.Pen.Color = Blue;
  // The right and bottom edges are left out here too: the outline lies on columns 2 and 7 and rows
  // 3 and 8, and the brush gets columns 3 to 6 and rows 4 to 7.
  s.canvas.Rectangle(2, 3, 8, 9);
  EXPECT_EQ(s.Of(Red), Box(3, 4, 7, 8));
  EXPECT_EQ(s.Of(Blue), Minus(Box(2, 3, 8, 9), Box(3, 4, 7, 8)));

  Surface thin;
  thin.canvas.Pen.Color = Blue;
  thin.canvas.Rectangle(5, 5, 7, 7);  // two pixels each way: all outline
  EXPECT_EQ(thin.Of(Blue), Box(5, 5, 7, 7));
  // A rectangle of no width, and one whose bottom is above its top, draw nothing, not even an
  // outline.
  thin.canvas.Rectangle(10, 10, 10, 20);
  thin.canvas.Rectangle(10, 10, 20, 9);
  EXPECT_EQ(thin.NotWhite(), Box(5, 5, 7, 7));
}

struct TLineCase {
  const char* name;
  int x0, y0, x1, y1;
  Pixels drawn;
  friend void PrintTo(const TLineCase& c, std::ostream* os) { *os << c.name; }
};

class LineTo : public ::testing::TestWithParam<TLineCase> {};

TEST_P(LineTo, DrawsUpToButNotIncludingTheEndPoint) {
  const TLineCase& c = GetParam();
  Surface s;
  s.canvas.Pen.Color = Blue;
  s.canvas.MoveTo(c.x0, c.y0);
  s.canvas.LineTo(c.x1, c.y1);
  EXPECT_EQ(s.Of(Blue), c.drawn);
  // The pen moves to the end point although that pixel is not drawn, and also when the point lies
  // off the surface.
  EXPECT_EQ(s.canvas.PenPos(), (vcl::TPoint{c.x1, c.y1}));
}

// The start is drawn and the end is not, whichever way the line runs: from 10 left to 5 it covers
// 10 down to 6, hence Box(6, 10, 11, 11).
INSTANTIATE_TEST_SUITE_P(Canvas, LineTo,
                         ::testing::Values(TLineCase{"Right", 10, 10, 15, 10, Box(10, 10, 15, 11)},
                                           TLineCase{"Left", 10, 10, 5, 10, Box(6, 10, 11, 11)},
                                           TLineCase{"Down", 10, 10, 10, 15, Box(10, 10, 11, 15)},
                                           TLineCase{"Up", 10, 10, 10, 5, Box(10, 6, 11, 11)},
                                           TLineCase{"Nowhere", 10, 10, 10, 10, {}},
                                           TLineCase{"Diagonal", 0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
                                           TLineCase{"OffTheSurface", -5, 20, 100, 20, Box(0, 20, 60, 21)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Canvas, ConsecutiveLinesShareTheirCorner) {
  // The tile's lit edge: the corner is drawn once, by the second line.
  Surface s;
  s.canvas.Pen.Color = Blue;
  s.canvas.MoveTo(48, 1);
  // This line covers x 48 down to 2 and stops short of (1, 1), which the next one draws as its
  // start.
  s.canvas.LineTo(1, 1);
  s.canvas.LineTo(1, 49);
  Pixels want = Box(2, 1, 49, 2);
  want.merge(Box(1, 1, 2, 49));
  EXPECT_EQ(s.Of(Blue), want);
}

// The metrics come from a default TFont, so they match the canvas only while its font keeps the
// default size and face.
struct TextSetup {
  Surface s{80, 80};
  QFontMetrics metrics{vcl::ToQFont(vcl::TFont())};
  TextSetup() {
    s.canvas.Brush.Color = Red;
    s.canvas.Font.Color = vcl::clBlack;
  }
  int Draw(const char* text, vcl::TRect r) {
    return win::DrawTextA(s.canvas.Handle(), text, -1, &r,
                          win::DT_SINGLELINE | win::DT_VCENTER | win::DT_CENTER);
  }
};

TEST(DrawText, CentresByIntegerDivisionAndFillsOnlyTheTextBox) {
  // The second rectangle gives an odd sum: with a text 16 wide, (11 + 60 - 16) / 2 is 27, the half
  // dropped.
  for (const vcl::TRect r : {vcl::Rect(0, 0, 50, 50), vcl::Rect(11, 7, 60, 40), vcl::Rect(3, 2, 55, 33)}) {
    TextSetup t;
    const int w = t.metrics.horizontalAdvance("15"), h = t.metrics.height();
    EXPECT_EQ(t.Draw("15", r), h);
    const int x = (r.Left + r.Right - w) / 2, y = r.Top + ((r.Bottom - r.Top) - h) / 2;
    const Pixels box = Box(x, y, x + w, y + h);
    EXPECT_EQ(t.s.NotWhite(), box) << "rect " << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom;
    // The digits themselves are drawn inside the box in the font's colour.
    const Pixels red = t.s.Of(Red);
    // Some of the box must be digits, so red cannot fill it, yet over a third must remain brush.
    EXPECT_LT(red.size(), box.size());
    EXPECT_GT(red.size(), box.size() / 3);
  }
}

TEST(DrawText, ClipsToTheRectangle) {
  TextSetup t;
  t.s.canvas.Font.SetSize(200);
  t.Draw("15", vcl::Rect(20, 20, 40, 40));
  // The box is far larger than the rectangle: the rectangle is covered and nothing outside it.
  EXPECT_EQ(t.s.NotWhite(), Box(20, 20, 40, 40));
  ASSERT_FALSE(t.s.changes.empty());
  // The reported change is cut to the rectangle as well, not the size of the whole text box.
  EXPECT_EQ(t.s.changes.back(), QRect(20, 20, 20, 20));
}

TEST(DrawText, TakesCountBytesOrAllUpToTheZero) {
  TextSetup one, all;
  vcl::TRect r = vcl::Rect(0, 0, 80, 80);
  // With a count of 1 the "5" must not be measured either, or the "1" would be centred in a wider
  // box.
  win::DrawTextA(one.s.canvas.Handle(), "15", 1, &r, win::DT_SINGLELINE | win::DT_VCENTER | win::DT_CENTER);
  all.Draw("1", r);
  EXPECT_EQ(one.s.NotWhite(), all.s.NotWhite());
}

TEST(Canvas, DrawsSharpAtTwiceTheScale) {
  vcl::TImageSurface surface;
  surface.SetSize(20, 20, 2.0, White);
  ASSERT_EQ(surface.Image.size(), QSize(40, 40));
  vcl::TCanvas c;
  c.SetSurface(&surface);
  c.Pen.Color = Blue;
  c.MoveTo(2, 5);
  c.LineTo(8, 5);
  const QImage& img = surface.Image;
  const QRgb blue = qRgb(0, 0, 255), white = qRgb(255, 255, 255);
  // One logical pixel is two device pixels, every one of them the full colour.
  for (int x = 4; x < 16; ++x) {
    // Logical row 5 is device rows 10 and 11, and logical columns 2 to 7 are device columns 4 to
    // 15; the rows on both sides must stay pure white.
    EXPECT_EQ(img.pixel(x, 10), blue);
    EXPECT_EQ(img.pixel(x, 11), blue);
    EXPECT_EQ(img.pixel(x, 9), white);
    EXPECT_EQ(img.pixel(x, 12), white);
  }
  // Device column 16 is where logical column 8 begins, the end point that LineTo leaves out.
  EXPECT_EQ(img.pixel(16, 10), white);
}

}  // namespace
