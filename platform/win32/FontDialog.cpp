#include <cmath>

#include "Win32Impl.h"
// After <windows.h>, which they need.
#include <commdlg.h>
#include <dlgs.h>

namespace vcl {

struct TFontDialog::TImpl {};

namespace {

// What the dialog showed when it opened: a face or size that it could not show (a family that is
// not installed) is replaced by its first entry, which OK must not take as the user's choice.
struct TShown {
  std::wstring Face;
  int Size = 0;
};

UINT_PTR CALLBACK Hook(HWND dialog, UINT message, WPARAM, LPARAM lParam) noexcept {
  if (message == WM_INITDIALOG) {
    auto* shown = reinterpret_cast<TShown*>(reinterpret_cast<const CHOOSEFONTW*>(lParam)->lCustData);
    wchar_t text[LF_FACESIZE] = L"";
    GetDlgItemTextW(dialog, cmb1, text, LF_FACESIZE);
    shown->Face = text;
    GetDlgItemTextW(dialog, cmb3, text, LF_FACESIZE);
    shown->Size = _wtoi(text);
  }
  return 0;
}

}  // namespace

TFontDialog::TFontDialog() = default;
TFontDialog::~TFontDialog() = default;

bool TFontDialog::Execute(win::HWND owner) {
  // The dialog shows sizes in points at the screen's resolution; ours are at 96 pixels per inch.
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  LOGFONTW lf = ToLogFont(Font);
  lf.lfHeight = -MulDiv(Font.Size(), dpi, 72);
  const std::wstring askedFace = lf.lfFaceName;

  TShown shown;
  CHOOSEFONTW cf{};
  cf.lStructSize = sizeof(cf);
  cf.hwndOwner = ToHwnd(owner);
  cf.lpLogFont = &lf;
  cf.Flags = CF_EFFECTS | CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_ENABLEHOOK;
  cf.rgbColors = ToColorRef(Font.Color);
  cf.lpfnHook = Hook;
  cf.lCustData = reinterpret_cast<LPARAM>(&shown);
  if (MinFontSize > 0 || MaxFontSize > 0) {
    cf.Flags |= CF_LIMITSIZE;
    cf.nSizeMin = MinFontSize > 0 ? MinFontSize : 1;
    cf.nSizeMax = MaxFontSize > 0 ? MaxFontSize : 0x7FFF;
  }
  if (!ChooseFontW(&cf)) return false;

  TFont chosen = Font;
  const bool faceUntouched = shown.Face != askedFace && shown.Face == lf.lfFaceName;
  if (!faceUntouched) chosen.SetName(Narrow(lf.lfFaceName));
  const int points = cf.iPointSize > 0 ? (cf.iPointSize + 5) / 10
                                       : static_cast<int>(std::lround(std::abs(lf.lfHeight) * 72.0 / dpi));
  if (!(shown.Size != Font.Size() && points == shown.Size)) chosen.SetSize(points);
  TFontStyles style;
  if (lf.lfWeight >= FW_SEMIBOLD) style.Include(fsBold);
  if (lf.lfItalic) style.Include(fsItalic);
  if (lf.lfUnderline) style.Include(fsUnderline);
  if (lf.lfStrikeOut) style.Include(fsStrikeOut);
  chosen.Style = style;
  if (!faceUntouched) chosen.Charset = lf.lfCharSet;
  // An untouched colour stays as it was: a system colour too, which the dialog sees as its value.
  if (cf.rgbColors != ToColorRef(Font.Color))
    chosen.Color = RGBColor(GetRValue(cf.rgbColors), GetGValue(cf.rgbColors), GetBValue(cf.rgbColors));
  Font = chosen;
  return true;
}

}  // namespace vcl
