#include <gtest/gtest.h>

#include "WindowFixture.h"

namespace {

// Before the QApplication exists: the whole run is on a screen at twice the scale.
const bool Scaled = qputenv("QT_SCALE_FACTOR", "2");

TEST(ScaledWindow, DrawsTheBoardSharpAtTheScreensScale) {
  ASSERT_TRUE(Scaled);
  ui_testing::TWindow w;
  w.Show();
  EXPECT_EQ(w.form.ClientWidth(), 200);
  // The offscreen screen's grab is cut to the logical size; the widget's own grab is whole.
  const QImage img = w.Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(img.size(), QSize(400, 400));
  // The lit top edge of cell (1, 1) is y = 1: device rows 2 and 3, full white; the frame above it
  // rows 0 and 1, full black; the face below, full grey.
  for (int x = 6; x < 96; x += 7) {
    EXPECT_EQ(img.pixel(x, 0), 0xFF000000u);
    EXPECT_EQ(img.pixel(x, 1), 0xFF000000u);
    EXPECT_EQ(img.pixel(x, 2), 0xFFFFFFFFu);
    EXPECT_EQ(img.pixel(x, 3), 0xFFFFFFFFu);
    EXPECT_EQ(img.pixel(x, 4), 0xFFC0C0C0u);
  }
}

}  // namespace
