// The rules that api applies over the port, seen where the port is memory: the window centred on the
// screen and kept on it, and the canvas's coverage over the layer's fill and text.
#include <gtest/gtest.h>

#include "Application.h"
#include "FormDescription.h"
#include "NullLayer.h"
#include "WinUser.h"

namespace {

using vcl::TNullWindow;

const vcl::TColor kWhite = vcl::RGBColor(255, 255, 255);

class TCentredForm : public vcl::TForm {
 public:
  // The size and position reach the form as description text through ReadDescription, so a form
  // built here has them before its first Show.
  TCentredForm(int width, int height, const char* position) {
    ReadDescription(vcl::ParseFormDescription("object F: TF\n  ClientWidth = " + std::to_string(width) +
                                              "\n  ClientHeight = " + std::to_string(height) +
                                              "\n  Position = " + position + "\nend\n"));
  }
};

TEST(NullLayer, AFormCentredOnTheScreenIsPlacedAtItsFirstShowAndKeptOnTheScreen) {
  // Of the widths 200 and 201 one leaves an odd remainder whatever the screen's width, and so do
  // the heights 200 and 99, so the dropped half pixel is covered. A form larger than the screen
  // would get a negative origin from the same formula, and 0 is expected there instead.
  const struct {
    int width, height;
    const char* position;
    vcl::TPoint origin;
  } rows[] = {
      {200,
       200,
       "poScreenCenter",
       {(TNullWindow::kScreenWidth - 200) / 2, (TNullWindow::kScreenHeight - 200) / 2}},
      {201,
       99,
       "poScreenCenter",
       {(TNullWindow::kScreenWidth - 201) / 2, (TNullWindow::kScreenHeight - 99) / 2}},
      {2000, 100, "poScreenCenter", {0, (TNullWindow::kScreenHeight - 100) / 2}},  // never left of the screen
      {100, 1000, "poScreenCenter", {(TNullWindow::kScreenWidth - 100) / 2, 0}},   // nor above it
      {200, 200, "poDesigned", {0, 0}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.width) + " x " + std::to_string(row.height) + " " + row.position);
    TCentredForm form(row.width, row.height, row.position);
    form.Show();
    EXPECT_EQ(form.ClientOrigin(), row.origin);
    form.Window().MoveFrame(5, 6);  // the user moves it: a later show leaves it there
    form.Hide();
    form.Show();
    // Centring belongs to the first show alone: had the second one centred again, the frame's (5,
    // 6) would be lost.
    EXPECT_EQ(form.ClientOrigin(), (vcl::TPoint{5, 6}));
  }
}

TEST(NullLayer, TextIsPlacedByTheFlagsAndItsBoxAloneTakesTheBrush) {
  vcl::TPixelSurface surface;
  surface.Reset(60, 40, kWhite);
  vcl::TCanvas canvas;
  canvas.SetSurface(&surface);
  canvas.Brush.Color = vcl::RGBColor(255, 0, 0);
  canvas.Font.Color = vcl::clBlack;
  // The expected boxes are computed from this measurement, taken with the canvas's own font, so
  // the test holds for whatever size the text has.
  const vcl::TTextExtent extent = surface.MeasureText(canvas.Font, "15");
  ASSERT_GT(extent.Width, 0);
  // The rectangle is 54 by 36. A text 12 wide and 16 high, centred both ways, would start at (60 -
  // 12) / 2 = 24 and 2 + (36 - 16) / 2 = 12.
  const struct {
    unsigned format;
    int x, y;  // where the text's box starts
  } rows[] = {
      {win::DT_SINGLELINE, 3, 2},
      {win::DT_SINGLELINE | win::DT_CENTER, (3 + 57 - extent.Width) / 2, 2},
      {win::DT_SINGLELINE | win::DT_CENTER | win::DT_VCENTER, (3 + 57 - extent.Width) / 2,
       2 + (36 - extent.Height) / 2},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.format);
    surface.Reset(60, 40, kWhite);
    vcl::TRect r = vcl::Rect(3, 2, 57, 38);
    // The count -1 takes the text up to its zero. The result is the text's height alone, also when
    // DT_VCENTER moves the box down from the top.
    EXPECT_EQ(win::DrawTextA(canvas.Handle(), "15", -1, &r, row.format), extent.Height);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 60; ++x) {
        const bool inBox = x >= row.x && x < row.x + extent.Width && y >= row.y && y < row.y + extent.Height;
        // Inside the box a pixel may be brush or glyph, so only the outside is compared exactly;
        // the corner below, which the digits leave bare, stands for the brush.
        if (!inBox) {
          EXPECT_EQ(surface.At(x, y), (vcl::TRGB{255, 255, 255})) << x << "," << y;
        }
      }
    EXPECT_EQ(surface.At(row.x, row.y), (vcl::TRGB{255, 0, 0})) << "the box's corner";
  }
}

}  // namespace
