// The font and colour choosers. Tests drive them through the object names of their widgets:
//   font dialog "fontDialog": "family" (list of faces), "style" (list: regular, italic, bold,
//     bold italic), "size" (line edit, points), "sizes" (list), "underline", "strikeout" (check
//     boxes), "color" (combo box, data = TColor), "script" (combo box, data = character set),
//     "sample" (label), "ok", "cancel";
//   colour dialog "colorDialog": "basic0".."basic47" and "custom0".."custom15" (colour boxes),
//     "field" (hue and saturation), "valueBar", "current" (the chosen colour), "hue", "sat", "val",
//     "red", "green", "blue" (spin boxes), "html" (line edit), "add" (to the selected custom box),
//     "ok", "cancel".
#pragma once

#include "ColorDialog.h"
#include "FontDialog.h"
