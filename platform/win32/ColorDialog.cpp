/*
 * Runs the Windows colour dialog on Color and the custom slots, and writes both back only after
 * OK. The slots are held as COLORREFs in TImpl, which fill the next dialog, and mirrored into
 * custom_ as optional colours.
 */
#include "Win32Impl.h"
// After <windows.h>, which it needs.
#include <commdlg.h>

namespace vcl {

namespace {
// White marks an empty slot, so one set to white also reads as empty.
constexpr COLORREF kEmptySlot = RGB(255, 255, 255);
}

struct TColorDialog::TImpl {
  std::array<COLORREF, kCustomColorCount> Custom;
  TImpl() { Custom.fill(kEmptySlot); }
};

TColorDialog::TColorDialog() : impl_(std::make_unique<TImpl>()) {}
TColorDialog::~TColorDialog() = default;

bool TColorDialog::Execute(win::HWND owner) {
  // The dialog edits its own copy: Cancel must leave the custom colours as they were.
  std::array<COLORREF, kCustomColorCount> custom = impl_->Custom;
  CHOOSECOLORW cc{};
  cc.lStructSize = sizeof(cc);
  cc.hwndOwner = ToHwnd(owner);
  cc.rgbResult = ToColorRef(Color);
  cc.lpCustColors = custom.data();
  cc.Flags = CC_FULLOPEN | CC_ANYCOLOR | CC_RGBINIT;
  const auto chooseColor = CommonDialogFunction<decltype(&ChooseColorW)>("ChooseColorW");
  // Zero means cancelled or failed; either way nothing has been changed yet.
  if (!chooseColor(&cc)) return false;
  impl_->Custom = custom;
  for (std::size_t i = 0; i < custom.size(); ++i)
    custom_[i] = custom[i] == kEmptySlot
                     ? std::nullopt
                     : std::optional<TColor>(
                           RGBColor(GetRValue(custom[i]), GetGValue(custom[i]), GetBValue(custom[i])));
  Color = RGBColor(GetRValue(cc.rgbResult), GetGValue(cc.rgbResult), GetBValue(cc.rgbResult));
  return true;
}

}  // namespace vcl
