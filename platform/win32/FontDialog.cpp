#include <cmath>

#include "Win32Impl.h"
// After <windows.h>, which it needs.
#include <commdlg.h>

namespace vcl {

struct TFontDialog::TWidgets {};

TFontDialog::TFontDialog() = default;
TFontDialog::~TFontDialog() = default;

bool TFontDialog::Execute() {
  // The dialog shows sizes in points at the screen's resolution; ours are at 96 pixels per inch.
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  LOGFONTW lf = ToLogFont(Font);
  lf.lfHeight = -MulDiv(Font.Size(), dpi, 72);

  CHOOSEFONTW cf{};
  cf.lStructSize = sizeof(cf);
  cf.hwndOwner = ActiveOwner();
  cf.lpLogFont = &lf;
  cf.Flags = CF_EFFECTS | CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
  cf.rgbColors = ToColorRef(Font.Color);
  if (MinFontSize > 0 || MaxFontSize > 0) {
    cf.Flags |= CF_LIMITSIZE;
    cf.nSizeMin = MinFontSize > 0 ? MinFontSize : 1;
    cf.nSizeMax = MaxFontSize > 0 ? MaxFontSize : 0x7FFF;
  }
  if (!ChooseFontW(&cf)) return false;

  TFont chosen = Font;
  chosen.SetName(Narrow(lf.lfFaceName));
  chosen.SetSize(cf.iPointSize > 0 ? (cf.iPointSize + 5) / 10
                                   : static_cast<int>(std::lround(std::abs(lf.lfHeight) * 72.0 / dpi)));
  TFontStyles style;
  if (lf.lfWeight >= FW_SEMIBOLD) style.Include(fsBold);
  if (lf.lfItalic) style.Include(fsItalic);
  if (lf.lfUnderline) style.Include(fsUnderline);
  if (lf.lfStrikeOut) style.Include(fsStrikeOut);
  chosen.Style = style;
  chosen.Charset = lf.lfCharSet;
  // An untouched colour stays as it was: a system colour too, which the dialog sees as its value.
  if (cf.rgbColors != ToColorRef(Font.Color))
    chosen.Color = RGBColor(GetRValue(cf.rgbColors), GetGValue(cf.rgbColors), GetBValue(cf.rgbColors));
  Font = chosen;
  return true;
}

}  // namespace vcl
