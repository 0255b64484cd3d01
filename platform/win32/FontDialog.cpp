// The Win32 layer's font dialog: the common dialog with effects, taking only what the user changed.
#include <cmath>

#include "Win32Impl.h"
// After <windows.h>, which they need.
#include <commdlg.h>
#include <dlgs.h>

namespace vcl {

namespace {

constexpr wchar_t kStateProp[] = L"ZormiFontDialog";

// What the dialog showed when it opened, and which of its controls the user then changed. A face
// or size that it could not show (a family that is not installed) is replaced by its first entry,
// which OK must not take as the user's choice; the style, the effects, the colour and the script
// it shows then are the fallback's or the nearest it has, so they count only once the user
// touches them.
struct TState {
  std::wstring Face;
  int Size = 0;
  bool Style = false, Underline = false, StrikeOut = false, Colour = false, Script = false;
};

UINT_PTR CALLBACK Hook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  if (message == WM_INITDIALOG) {
    auto* state = reinterpret_cast<TState*>(reinterpret_cast<const CHOOSEFONTW*>(lParam)->lCustData);
    SetPropW(dialog, kStateProp, state);
    wchar_t text[LF_FACESIZE] = L"";
    GetDlgItemTextW(dialog, cmb1, text, LF_FACESIZE);
    state->Face = text;
    GetDlgItemTextW(dialog, cmb3, text, LF_FACESIZE);
    state->Size = _wtoi(text);
  } else if (message == WM_COMMAND) {
    auto* state = static_cast<TState*>(GetPropW(dialog, kStateProp));
    const int code = HIWORD(wParam);
    const bool picked = code == CBN_SELCHANGE || code == CBN_EDITCHANGE;
    bool* touched = nullptr;
    if (state == nullptr) return 0;
    switch (LOWORD(wParam)) {
      case cmb2:
        touched = picked ? &state->Style : nullptr;
        break;
      case cmb4:
        touched = code == CBN_SELCHANGE ? &state->Colour : nullptr;
        break;
      case cmb5:
        touched = code == CBN_SELCHANGE ? &state->Script : nullptr;
        break;
      case chx1:
        touched = code == BN_CLICKED ? &state->StrikeOut : nullptr;
        break;
      case chx2:
        touched = code == BN_CLICKED ? &state->Underline : nullptr;
        break;
      default:
        break;
    }
    if (touched) *touched = true;
  } else if (message == WM_DESTROY) {
    RemovePropW(dialog, kStateProp);
  }
  return 0;
}

}  // namespace

bool ExecuteWin32FontDialog(win::HWND owner, TFont& font, int minSize, int maxSize) {
  // The dialog shows sizes in points at the screen's resolution; ours are at 96 pixels per inch.
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  LOGFONTW lf = ToLogFont(font);
  lf.lfHeight = -MulDiv(font.Size(), dpi, 72);
  const std::wstring askedFace = lf.lfFaceName;

  TState state;
  CHOOSEFONTW cf{};
  cf.lStructSize = sizeof(cf);
  cf.hwndOwner = ToHwnd(owner);
  cf.lpLogFont = &lf;
  cf.Flags = CF_EFFECTS | CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_ENABLEHOOK;
  cf.rgbColors = ToColorRef(font.Color);
  cf.lpfnHook = Hook;
  cf.lCustData = reinterpret_cast<LPARAM>(&state);
  if (minSize > 0 || maxSize > 0) {
    cf.Flags |= CF_LIMITSIZE;
    cf.nSizeMin = minSize > 0 ? minSize : 1;
    cf.nSizeMax = maxSize > 0 ? maxSize : 0x7FFF;
  }
  const auto chooseFont = CommonDialogFunction<decltype(&ChooseFontW)>("ChooseFontW");
  if (!chooseFont(&cf)) return false;

  TFont chosen = font;
  const bool faceUntouched = state.Face != askedFace && state.Face == lf.lfFaceName;
  if (!faceUntouched) chosen.SetName(Narrow(lf.lfFaceName));
  const int points = cf.iPointSize > 0 ? (cf.iPointSize + 5) / 10
                                       : static_cast<int>(std::lround(std::abs(lf.lfHeight) * 72.0 / dpi));
  if (!(state.Size != font.Size() && points == state.Size)) chosen.SetSize(points);
  TFontStyles style;
  const auto take = [&](TFontStyle which, bool touched, bool on) {
    if (touched ? on : font.Style.Contains(which)) style.Include(which);
  };
  take(fsBold, state.Style, lf.lfWeight >= FW_SEMIBOLD);
  take(fsItalic, state.Style, lf.lfItalic != 0);
  take(fsUnderline, state.Underline, lf.lfUnderline != 0);
  take(fsStrikeOut, state.StrikeOut, lf.lfStrikeOut != 0);
  chosen.Style = style;
  // Another face comes with the scripts it has, and the dialog picks one of them.
  if (state.Script || (!faceUntouched && chosen.Name() != font.Name())) chosen.Charset = lf.lfCharSet;
  // A colour picked that is the old one's value keeps the old one: a system colour stays one.
  if (state.Colour && cf.rgbColors != ToColorRef(font.Color))
    chosen.Color = RGBColor(GetRValue(cf.rgbColors), GetGValue(cf.rgbColors), GetBValue(cf.rgbColors));
  font = chosen;
  return true;
}

}  // namespace vcl
