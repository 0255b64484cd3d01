// Our colours and fonts as Qt draws them.
#pragma once

#include <QColor>
#include <QFont>

#include "Graphics.h"

namespace vcl {

// The colour's current RGB value (system colours through the fixed palette).
QColor ToQColor(TColor color);
// The font as drawn: the name as given (fontconfig substitutes), DrawnPixelSize, the four styles.
QFont ToQFont(const TFont& font);

}  // namespace vcl
