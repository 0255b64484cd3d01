/*
 * Checks the conversion between font points and pixels at 96 per inch.
 */
#include "Graphics.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(FontSize, IsDrawnAt96PixelsPerInchWithinTheDrawnSizes) {
  // 8 points give 8 * 96 / 72 = 10.67, drawn as 11; points are limited to 1 through 1000.
  const struct {
    int points, pixels;
  } rows[] = {
      {8, 11},  {10, 13},     {12, 16},     {14, 19},     {1, 1},          {0, 1},
      {-12, 1}, {INT_MIN, 1}, {1000, 1333}, {1001, 1333}, {INT_MAX, 1333},
  };
  for (const auto& row : rows) EXPECT_EQ(vcl::DrawnPixelSize(row.points), row.pixels) << row.points << " pt";
}

TEST(FontSize, HeightIsThePixelSizeUnclampedAndNegative) {
  vcl::TFont font;
  font.SetSize(2000);
  EXPECT_EQ(font.Height(), -2667);
  font.SetHeight(-11);
  // 11 * 72 / 96 = 8.25, rounded to 8.
  EXPECT_EQ(font.Size(), 8);
  font.SetHeight(16);
  EXPECT_EQ(font.Size(), 12);
}

}  // namespace
