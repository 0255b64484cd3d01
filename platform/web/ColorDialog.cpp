// The browser layer's colour dialog: the page's.
#include <emscripten.h>

#include "WebImpl.h"

namespace vcl {

namespace {

// The page's dialog starts on the colour (0xRRGGBB) and the custom colours (a JSON array, null for an
// empty slot); after OK its result holds the colour at 0 and the custom colours at 1..16 (-1: empty).
EM_JS(void, zormi_color_dialog, (int color, const char* custom),
      { Zormi.colorDialog(color, JSON.parse(UTF8ToString(custom))); });

TColor FromPage(int rgb) { return RGBColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

}  // namespace

bool ExecutePageColorDialog(TColor& color, TColorDialog::TCustomColors& slots) {
  std::string custom = "[";
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (i > 0) custom += ',';
    custom += slots[i] ? std::to_string(PageColor(*slots[i])) : "null";
  }
  custom += ']';
  zormi_color_dialog(PageColor(color), custom.c_str());
  if (RunModal() != 1) return false;
  color = FromPage(ModalResult(0));
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const int value = ModalResult(static_cast<int>(i) + 1);
    slots[i] = value < 0 ? std::nullopt : std::optional<TColor>(FromPage(value));
  }
  return true;
}

}  // namespace vcl
