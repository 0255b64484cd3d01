// The Win32 layer's colour dialog: the common dialog, fully open, its custom colours kept between runs.
#include "Win32Impl.h"
// After <windows.h>, which it needs.
#include <commdlg.h>

namespace vcl {

namespace {

constexpr COLORREF kEmptySlot = RGB(255, 255, 255);

struct TCustomSlots final : TLayerState {
  std::array<COLORREF, TColorDialog::kCustomColorCount> Custom;
  TCustomSlots() { Custom.fill(kEmptySlot); }
};

}  // namespace

bool ExecuteWin32ColorDialog(std::unique_ptr<TLayerState>& state, win::HWND owner, TColor& color,
                             TColorDialog::TCustomColors& chosenCustom) {
  if (!state) state = std::make_unique<TCustomSlots>();
  auto& slots = static_cast<TCustomSlots&>(*state);
  // The dialog edits its own copy: Cancel must leave the custom colours as they were.
  std::array<COLORREF, TColorDialog::kCustomColorCount> custom = slots.Custom;
  CHOOSECOLORW cc{};
  cc.lStructSize = sizeof(cc);
  cc.hwndOwner = ToHwnd(owner);
  cc.rgbResult = ToColorRef(color);
  cc.lpCustColors = custom.data();
  cc.Flags = CC_FULLOPEN | CC_ANYCOLOR | CC_RGBINIT;
  const auto chooseColor = CommonDialogFunction<decltype(&ChooseColorW)>("ChooseColorW");
  if (!chooseColor(&cc)) return false;
  slots.Custom = custom;
  for (std::size_t i = 0; i < custom.size(); ++i)
    chosenCustom[i] = custom[i] == kEmptySlot
                          ? std::nullopt
                          : std::optional<TColor>(
                                RGBColor(GetRValue(custom[i]), GetGValue(custom[i]), GetBValue(custom[i])));
  color = RGBColor(GetRValue(cc.rgbResult), GetGValue(cc.rgbResult), GetBValue(cc.rgbResult));
  return true;
}

}  // namespace vcl
