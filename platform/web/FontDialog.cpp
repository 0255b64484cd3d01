// The browser layer's font dialog: the page's.
#include <emscripten.h>

#include "DialogModel.h"
#include "WebImpl.h"

namespace vcl {

namespace {

namespace model = dialog_model;

// The page's dialog draws what the JSON holds (its lists, what each starts on, the focus, the keys).
// OK leaves it open and answers the family's name, the size as typed, the style bits and the chosen
// entries of the colour and script lists; the program then closes it, or keeps it open on the size.
EM_JS(void, zormi_font_dialog, (const char* json), { Zormi.fontDialog(JSON.parse(UTF8ToString(json))); });
EM_JS(char*, zormi_result_text, (const char* key), {
  const text = String(Zormi.result[UTF8ToString(key)]);
  const size = lengthBytesUTF8(text) + 1;
  const copy = _malloc(size);
  stringToUTF8(text, copy, size);
  return copy;
});
EM_JS(void, zormi_refuse_field, (const char* name), { Zormi.refuseField(UTF8ToString(name)); });
EM_JS(void, zormi_close_box, (), { Zormi.closeBox(); });

// One entry of a list: [name, the value that the page shows].
std::string Entry(std::string_view name, int value) {
  return '[' + JsonString(name) + ',' + std::to_string(value) + ']';
}

std::string DialogJson(const TFont& font) {
  const auto colorIndex = model::FontColorIndex(font.Color);
  std::string colors;
  for (const auto& c : model::kFontColors) colors += Entry(c.Name, PageColor(c.Color)) + ',';
  if (!colorIndex) colors += Entry(model::kCustomColorName, PageColor(font.Color)) + ',';
  colors.pop_back();
  const auto scriptIndex = model::FontScriptIndex(font.Charset);
  std::string scripts;
  for (const auto& s : model::kFontScripts) scripts += Entry(s.Name, s.Charset) + ',';
  if (!scriptIndex) scripts += Entry(model::ExtraScriptName(font.Charset), font.Charset) + ',';
  scripts.pop_back();
  std::string sizes;
  for (const int points : model::kFontSizes) sizes += std::to_string(points) + ',';
  sizes.pop_back();
  return "{\"name\":" + JsonString(font.Name()) + ",\"size\":" + std::to_string(font.Size()) +
         ",\"style\":" + std::to_string(StyleBits(font.Style)) + ",\"sizes\":[" + sizes + "],\"colors\":[" +
         colors + "],\"color\":" + std::to_string(colorIndex.value_or(model::kFontColors.size())) +
         ",\"scripts\":[" + scripts +
         "],\"script\":" + std::to_string(scriptIndex.value_or(model::kFontScripts.size())) +
         ",\"focus\":" + JsonString(model::kFontFocus) + ",\"keys\":" + DialogKeysJson() + '}';
}

}  // namespace

bool ExecutePageFontDialog(TFont& font, int minSize, int maxSize) {
  zormi_font_dialog(DialogJson(font).c_str());
  std::optional<int> points;
  for (;;) {
    if (RunModal() != 1) return false;
    points = model::FontSizeValue(TakePageString(zormi_result_text("size")));
    if (points && model::FontSizeAllowed(*points, minSize, maxSize)) break;
    zormi_refuse_field(model::kFontSizeField);
  }
  zormi_close_box();
  TFont chosen = font;
  chosen.SetName(TakePageString(zormi_result_text("name")));
  chosen.SetSize(*points);
  chosen.Style = StylesFromBits(ModalResult(0));
  // The extra entries stand for the font's own colour and character set, which stay as they were (a
  // system colour too).
  if (const auto color = static_cast<std::size_t>(ModalResult(1)); color < model::kFontColors.size())
    chosen.Color = model::kFontColors[color].Color;
  if (const auto script = static_cast<std::size_t>(ModalResult(2)); script < model::kFontScripts.size())
    chosen.Charset = model::kFontScripts[script].Charset;
  font = chosen;
  return true;
}

}  // namespace vcl
