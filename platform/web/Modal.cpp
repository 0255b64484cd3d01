#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "DialogModel.h"
#include "WebImpl.h"

namespace vcl {

namespace {

// What the page's wait gives besides an answer.
constexpr int kPaint = -1;          // a canvas must be painted again (its scale changed)
constexpr int kSessionEnding = -2;  // the page is going away

// The browser cannot block: the C++ stack waits here, suspended by Asyncify, while the page goes on
// serving its events; it resumes when the page has something for it.
EM_ASYNC_JS(int, zormi_wait_modal, (), { return await Zormi.waitModal(); });
EM_JS(TForm*, zormi_take_paint, (), { return Zormi.takePaint(); });
EM_JS(int, zormi_result_int, (int index), { return Zormi.result[index] | 0; });

constexpr TFontStyle kStyleBits[] = {fsBold, fsItalic, fsUnderline, fsStrikeOut};  // bit 0 up

}  // namespace

int RunModal() {
  for (;;) {
    const int event = zormi_wait_modal();
    if (event >= 0) return event;
    if (event == kPaint) {
      while (TForm* form = zormi_take_paint()) PaintForm(*form);
    } else if (event == kSessionEnding) {
      if (TForm* form = Application->MainForm()) form->SessionEnding();
    }
  }
}

int ModalResult(int index) { return zormi_result_int(index); }

void PaintForm(TForm& form) {
  form.Painted();
  form.PaintEnded();
}

std::string TakePageString(char* text) {
  if (text == nullptr) return {};
  std::string result(text);
  std::free(text);
  return result;
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string DialogKeysJson() {
  std::string json;
  for (const auto& [key, button] : dialog_model::kDialogKeys)
    json += (json.empty() ? "{" : ",") +
            JsonString(key == dialog_model::TDialogKey::Enter ? "Enter" : "Escape") + ':' +
            JsonString(button);
  return json + '}';
}

int StyleBits(const TFontStyles& style) {
  int bits = 0;
  for (std::size_t i = 0; i < std::size(kStyleBits); ++i)
    if (style.Contains(kStyleBits[i])) bits |= 1 << i;
  return bits;
}

TFontStyles StylesFromBits(int bits) {
  TFontStyles style;
  for (std::size_t i = 0; i < std::size(kStyleBits); ++i)
    if (bits & (1 << i)) style.Include(kStyleBits[i]);
  return style;
}

int PageColor(TColor color) {
  const TRGB c = ColorToRGB(color);
  return (c.r << 16) | (c.g << 8) | c.b;
}

}  // namespace vcl
