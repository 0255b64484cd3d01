// The nine keys of the look read in one batch at the start and written in one at the close.
#include "Settings.h"

#include <array>
#include <utility>

namespace settings {
namespace {

constexpr std::array<std::pair<const char*, vcl::TFontStyle>, 4> kStyleKeys{{
    {"Bold", vcl::fsBold},
    {"Italic", vcl::fsItalic},
    {"Underline", vcl::fsUnderline},
    {"StrikeOut", vcl::fsStrikeOut},
}};

}  // namespace

void LoadSettings(vcl::TIniFile& file, vcl::TFont& numberFont, vcl::TColor& bkColor,
                  vcl::TColor& blockColor) {
  // The file is read and parsed once for the nine keys.
  const vcl::TIniFile::TReadBatch batch(file);
  numberFont.Color = file.ReadInteger("Font", "Color", vcl::clBlack);
  numberFont.SetSize(file.ReadInteger("Font", "Size", 8));
  numberFont.SetName(file.ReadString("Font", "Name", "MS Sans Serif"));
  numberFont.Style = {};
  for (const auto& [key, style] : kStyleKeys)
    if (file.ReadBool("Font", key, false)) numberFont.Style.Include(style);
  bkColor = file.ReadInteger("Form", "BkColor", vcl::clBtnFace);
  blockColor = file.ReadInteger("Form", "BlColor", vcl::clBtnFace);
}

void SaveSettings(vcl::TIniFile& file, const vcl::TFont& numberFont, vcl::TColor bkColor,
                  vcl::TColor blockColor) {
  // Another copy closing at the same moment saves wholly before or after this one, and the nine writes
  // cost one rewrite of the file.
  vcl::TIniFile::TWriteBatch batch(file);
  file.WriteInteger("Font", "Color", numberFont.Color);
  file.WriteInteger("Font", "Size", numberFont.Size());
  file.WriteString("Font", "Name", numberFont.Name());
  for (const auto& [key, style] : kStyleKeys) file.WriteBool("Font", key, numberFont.Style.Contains(style));
  file.WriteInteger("Form", "BkColor", bkColor);
  file.WriteInteger("Form", "BlColor", blockColor);
  batch.Commit();
}

}  // namespace settings
