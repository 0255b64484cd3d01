// The description's colours and fonts as our types.
#pragma once

#include <string>

#include "FormDescription.h"
#include "Graphics.h"

namespace vcl {

// A colour as a description writes it: a cl name or an integer. Throws std::runtime_error otherwise.
TColor StringToColor(const std::string& text);
// Applies an object's Font.Charset, Font.Color, Font.Height, Font.Size, Font.Name and Font.Style to
// font. Throws std::runtime_error for a value that is no number, colour or charset name.
void ReadFontProperties(const TFormObject& object, TFont& font);

}  // namespace vcl
