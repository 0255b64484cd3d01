/*
 * Checks how the portable font and colours become Qt ones: ToQFont for pixel size, family and
 * styles, ToQColor for colours, and DrawTextA for drawing at extreme sizes.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <climits>

#include "QtGraphics.h"
#include "QtImpl.h"
#include "WinUser.h"

namespace {

TEST(Font, IsDrawnAtItsDrawnPixelSize) {
  // INT_MAX stands beside a usual size to show that any limit applies to the drawn pixels and not
  // to the size stored in the font.
  for (const int points : {8, INT_MAX}) {
    vcl::TFont font;
    font.SetSize(points);
    EXPECT_EQ(vcl::ToQFont(font).pixelSize(), vcl::DrawnPixelSize(points)) << points;
    EXPECT_EQ(font.Size(), points);  // drawing never changes the size kept
  }
}

TEST(Font, ExtremeSizesDrawWithoutTrouble) {
  for (const int points : {0, -1, INT_MIN, 1000, 100000, INT_MAX}) {
    vcl::TImageSurface surface;
    surface.SetSize(50, 50, 1.0, vcl::RGBColor(255, 255, 255));
    vcl::TCanvas c;
    c.SetSurface(&surface);
    c.Font.SetSize(points);
    c.Brush.Color = vcl::RGBColor(255, 0, 0);
    vcl::TRect r = vcl::Rect(0, 0, 50, 50);
    // A length of -1 means the text ends at its terminator. DrawText returns the text height, and
    // 0 would mean failure.
    EXPECT_GT(win::DrawTextA(c.Handle(), "15", -1, &r, win::DT_SINGLELINE | win::DT_VCENTER | win::DT_CENTER),
              0)
        << points;
  }
}

TEST(Font, KeepsNameAndStyles) {
  vcl::TFont font;
  font.SetName("MS Sans Serif");
  QFont q = vcl::ToQFont(font);
  EXPECT_EQ(q.family(), "MS Sans Serif");
  EXPECT_FALSE(q.bold() || q.italic() || q.underline() || q.strikeOut());
  // fontconfig puts a font that is installed in place of the Windows name.
  EXPECT_FALSE(QFontInfo(q).family().isEmpty());

  // The two style pairs are complementary, so each flag is seen both on and off.
  font.Style = {vcl::fsBold, vcl::fsStrikeOut};
  q = vcl::ToQFont(font);
  EXPECT_TRUE(q.bold());
  EXPECT_FALSE(q.italic());
  EXPECT_FALSE(q.underline());
  EXPECT_TRUE(q.strikeOut());
  font.Style = {vcl::fsItalic, vcl::fsUnderline};
  q = vcl::ToQFont(font);
  EXPECT_FALSE(q.bold());
  EXPECT_TRUE(q.italic());
  EXPECT_TRUE(q.underline());
  EXPECT_FALSE(q.strikeOut());
}

TEST(Font, ColoursResolveSystemColoursThroughThePalette) {
  // System colours are looked up; plain values carry red in the low byte.
  EXPECT_EQ(vcl::ToQColor(vcl::clBtnFace), QColor(192, 192, 192));
  EXPECT_EQ(vcl::ToQColor(vcl::clBtnHighlight), QColor(255, 255, 255));
  EXPECT_EQ(vcl::ToQColor(vcl::RGBColor(1, 2, 3)), QColor(1, 2, 3));
  EXPECT_EQ(vcl::ToQColor(0x7F0000FF), QColor(255, 0, 0));  // the high byte of an RGB colour is ignored
}

}  // namespace
