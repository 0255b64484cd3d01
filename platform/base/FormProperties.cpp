// Colour names and numbers, and the font properties, of a form description.
#include "FormProperties.h"

#include <map>
#include <utility>

namespace vcl {

namespace {

// Converts the text of colour and font properties into values and applies them to a TFont.
// ReadFontProperties looks up the font properties one by one and leaves the font's present setting
// where one is missing. Charsets and colours are matched by exact name first; other text goes to
// FormInteger, whose std::runtime_error for a non-number passes through to the caller, with the
// properties read earlier already applied.
TFontCharset ToCharset(const std::string& text) {
  if (text == "DEFAULT_CHARSET") return DEFAULT_CHARSET;
  if (text == "ANSI_CHARSET") return ANSI_CHARSET;
  if (text == "RUSSIAN_CHARSET") return RUSSIAN_CHARSET;
  return static_cast<TFontCharset>(FormInteger(text));
}

}  // namespace

TColor StringToColor(const std::string& text) {
  static const std::map<std::string, TColor, std::less<>> names{{"clBlack", clBlack},
                                                                {"clWindowFrame", clWindowFrame},
                                                                {"clWindowText", clWindowText},
                                                                {"clBtnFace", clBtnFace},
                                                                {"clBtnHighlight", clBtnHighlight}};
  if (const auto it = names.find(text); it != names.end()) return it->second;
  // An unknown or differently cased name ends up here and throws, as does a number beyond int.
  return FormInteger(text);
}

void ReadFontProperties(const TFormObject& object, TFont& font) {
  const auto prop = [&object](std::string_view name) { return object.Property(name); };
  if (const auto* v = prop("Font.Charset")) font.Charset = ToCharset(*v);
  if (const auto* v = prop("Font.Color")) font.Color = StringToColor(*v);
  if (const auto* v = prop("Font.Height")) font.SetHeight(FormInteger(*v));
  if (const auto* v = prop("Font.Size")) font.SetSize(FormInteger(*v));
  if (const auto* v = prop("Font.Name")) font.SetName(*v);
  // Presence is tested apart from content: "[]" still replaces the font's style, while a missing
  // property keeps it. Words outside the four below are ignored.
  if (prop("Font.Style") != nullptr) {
    TFontStyles styles;
    for (auto [word, style] : {std::pair{"fsBold", fsBold}, std::pair{"fsItalic", fsItalic},
                               std::pair{"fsUnderline", fsUnderline}, std::pair{"fsStrikeOut", fsStrikeOut}})
      if (object.SetHas("Font.Style", word)) styles.Include(style);
    font.Style = styles;
  }
}

}  // namespace vcl
