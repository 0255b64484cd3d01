// The dialogs' runs, each the layer's native dialog through the port.
#include "Dialogs.h"
#include "Port.h"

namespace vcl {

TFontDialog::TFontDialog() = default;
TFontDialog::~TFontDialog() = default;

bool TFontDialog::Execute(win::HWND owner) {
  return ThePort().ExecuteFontDialog(native_, owner, Font, MinFontSize, MaxFontSize);
}

TColorDialog::TColorDialog() = default;
TColorDialog::~TColorDialog() = default;

bool TColorDialog::Execute(win::HWND owner) {
  return ThePort().ExecuteColorDialog(native_, owner, Color, custom_);
}

}  // namespace vcl
