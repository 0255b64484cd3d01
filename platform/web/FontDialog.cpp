#include <emscripten.h>

#include "WebImpl.h"

namespace vcl {

struct TFontDialog::TImpl {};

namespace {

// The page's dialog starts on these values and, after OK, gives back what was chosen: the family's
// name, then size, style bits, colour (a TColor) and character set by index.
EM_JS(void, zormi_font_dialog,
      (const char* name, int size, int style, int color, int colorShown, int charset, int minSize,
       int maxSize),
      { Zormi.fontDialog(UTF8ToString(name), size, style, color, colorShown, charset, minSize, maxSize); });
EM_JS(int, zormi_result_int, (int index), { return Zormi.result[index] | 0; });
EM_JS(char*, zormi_result_name, (), {
  const name = String(Zormi.result.name);
  const size = lengthBytesUTF8(name) + 1;
  const text = _malloc(size);
  stringToUTF8(name, text, size);
  return text;
});

}  // namespace

TFontDialog::TFontDialog() = default;
TFontDialog::~TFontDialog() = default;

bool TFontDialog::Execute(win::HWND) {
  const int style = (Font.Style.Contains(fsBold) ? 1 : 0) | (Font.Style.Contains(fsItalic) ? 2 : 0) |
                    (Font.Style.Contains(fsUnderline) ? 4 : 0) | (Font.Style.Contains(fsStrikeOut) ? 8 : 0);
  zormi_font_dialog(Font.Name().c_str(), Font.Size(), style, Font.Color, PageColor(Font.Color), Font.Charset,
                    MinFontSize, MaxFontSize);
  if (RunModal() != 1) return false;
  TFont chosen = Font;
  chosen.SetName(TakePageString(zormi_result_name()));
  chosen.SetSize(zormi_result_int(0));
  const int bits = zormi_result_int(1);
  chosen.Style = {};
  if (bits & 1) chosen.Style.Include(fsBold);
  if (bits & 2) chosen.Style.Include(fsItalic);
  if (bits & 4) chosen.Style.Include(fsUnderline);
  if (bits & 8) chosen.Style.Include(fsStrikeOut);
  // An untouched colour comes back as it went, a system colour too.
  chosen.Color = zormi_result_int(2);
  chosen.Charset = static_cast<TFontCharset>(zormi_result_int(3));
  Font = chosen;
  return true;
}

}  // namespace vcl
