// The browser layer's font dialog: the page's.
#include <emscripten.h>

#include "WebImpl.h"

namespace vcl {

namespace {

// The page's dialog starts on these values and, after OK, gives back what was chosen: the family's
// name, then size, style bits, colour (a TColor) and character set by index.
EM_JS(void, zormi_font_dialog,
      (const char* name, int size, int style, int color, int colorShown, int charset, int minSize,
       int maxSize),
      { Zormi.fontDialog(UTF8ToString(name), size, style, color, colorShown, charset, minSize, maxSize); });
EM_JS(char*, zormi_result_name, (), {
  const name = String(Zormi.result.name);
  const size = lengthBytesUTF8(name) + 1;
  const text = _malloc(size);
  stringToUTF8(name, text, size);
  return text;
});

}  // namespace

bool ExecutePageFontDialog(TFont& font, int minSize, int maxSize) {
  zormi_font_dialog(font.Name().c_str(), font.Size(), StyleBits(font.Style), font.Color,
                    PageColor(font.Color), font.Charset, minSize, maxSize);
  if (RunModal() != 1) return false;
  TFont chosen = font;
  chosen.SetName(TakePageString(zormi_result_name()));
  chosen.SetSize(ModalResult(0));
  chosen.Style = StylesFromBits(ModalResult(1));
  // An untouched colour comes back as it went, a system colour too.
  chosen.Color = ModalResult(2);
  chosen.Charset = static_cast<TFontCharset>(ModalResult(3));
  font = chosen;
  return true;
}

}  // namespace vcl
