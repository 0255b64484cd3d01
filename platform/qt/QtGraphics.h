// Our colours and fonts as Qt draws them.
#pragma once

#include <QColor>
#include <QFont>

#include "Graphics.h"

namespace vcl {

constexpr int MinDrawnPoints = 1;     // sizes below are drawn at this size
constexpr int MaxDrawnPoints = 1000;  // sizes above are drawn at this size

// The colour's current RGB value (system colours through the fixed palette).
QColor ToQColor(TColor color);
// Pixel size of a size in points at 96 pixels per inch, the size clamped to what is drawn.
int DrawnPixelSize(int points);
// The font as drawn: the name as given (fontconfig substitutes), DrawnPixelSize, the four styles.
QFont ToQFont(const TFont& font);

}  // namespace vcl
