// The browser layer's colour dialog: the page's.
#include <emscripten.h>

#include "DialogModel.h"
#include "WebImpl.h"

namespace vcl {

namespace {

namespace model = dialog_model;

// The page's dialog draws what the JSON holds: the colour it starts on (0xRRGGBB), the custom colours
// (null for an empty slot), the basic colours, the named colours (the font dialog's list: swatches of
// those colours are named so for screen readers), the number fields' limits, the focus and the keys.
// After OK its result holds the colour at 0 and the custom colours at 1..16 (-1: empty).
EM_JS(void, zormi_color_dialog, (const char* json), { Zormi.colorDialog(JSON.parse(UTF8ToString(json))); });

TColor FromPage(int rgb) { return RGBColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

std::string DialogJson(TColor color, const TColorDialog::TCustomColors& custom) {
  std::string slots;
  for (const auto& slot : custom) slots += (slot ? std::to_string(PageColor(*slot)) : "null") + ',';
  slots.pop_back();
  std::string basic;
  for (const TColor c : model::kBasicColors) basic += std::to_string(PageColor(c)) + ',';
  basic.pop_back();
  std::string names;
  for (const auto& c : model::kFontColors)
    names += '[' + JsonString(c.Name) + ',' + std::to_string(PageColor(c.Color)) + "],";
  names.pop_back();
  return "{\"color\":" + std::to_string(PageColor(color)) + ",\"custom\":[" + slots + "],\"basic\":[" +
         basic + "],\"names\":[" + names + "],\"fieldMax\":" + std::to_string(model::kComponentMax) +
         ",\"fieldDigits\":" + std::to_string(model::kComponentDigits) +
         ",\"focus\":" + JsonString(model::kColorFocus) + ",\"keys\":" + DialogKeysJson() + '}';
}

}  // namespace

bool ExecutePageColorDialog(TColor& color, TColorDialog::TCustomColors& slots) {
  zormi_color_dialog(DialogJson(color, slots).c_str());
  if (RunModal() != 1) return false;
  color = FromPage(ModalResult(0));
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const int value = ModalResult(static_cast<int>(i) + 1);
    slots[i] = value < 0 ? std::nullopt : std::optional<TColor>(FromPage(value));
  }
  return true;
}

}  // namespace vcl
