#include "QtGraphics.h"

#include <algorithm>
#include <cmath>

namespace vcl {

QColor ToQColor(TColor color) {
  const TRGB rgb = ColorToRGB(color);
  return QColor(rgb.r, rgb.g, rgb.b);
}

int DrawnPixelSize(int points) {
  const int clamped = std::clamp(points, MinDrawnPoints, MaxDrawnPoints);
  return static_cast<int>(std::lround(clamped * 96.0 / 72.0));
}

QFont ToQFont(const TFont& font) {
  QFont q(QString::fromStdString(font.Name()));
  q.setPixelSize(DrawnPixelSize(font.Size()));
  q.setBold(font.Style.Contains(fsBold));
  q.setItalic(font.Style.Contains(fsItalic));
  q.setUnderline(font.Style.Contains(fsUnderline));
  q.setStrikeOut(font.Style.Contains(fsStrikeOut));
  return q;
}

}  // namespace vcl
