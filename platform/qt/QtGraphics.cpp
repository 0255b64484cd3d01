// Our colours as QColor and our fonts as QFont, at 96 pixels per inch whatever the screen.
#include "QtGraphics.h"

namespace vcl {

QColor ToQColor(TColor color) {
  const TRGB rgb = ColorToRGB(color);
  return QColor(rgb.r, rgb.g, rgb.b);
}

QFont ToQFont(const TFont& font) {
  QFont q(QString::fromStdString(font.Name()));
  // In pixels, so Qt does not scale it by the screen's DPI.
  q.setPixelSize(DrawnPixelSize(font.Size()));
  q.setBold(font.Style.Contains(fsBold));
  q.setItalic(font.Style.Contains(fsItalic));
  q.setUnderline(font.Style.Contains(fsUnderline));
  q.setStrikeOut(font.Style.Contains(fsStrikeOut));
  return q;
}

}  // namespace vcl
