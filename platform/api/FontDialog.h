// The font chooser with effects: face, style, size, underline, strike-out, colour and script.
#pragma once

#include <memory>

#include "Graphics.h"
#include "LayerState.h"
#include "System.h"
#include "WinUser.h"

namespace vcl {

class TFontDialog : public TObject {
 public:
  TFontDialog();
  ~TFontDialog() override;
  TFontDialog(const TFontDialog&) = delete;
  TFontDialog& operator=(const TFontDialog&) = delete;

  TFont Font;  // what the dialog starts on and, after OK, what was chosen
  // The sizes in points that OK accepts, ends included; 0 leaves that end open.
  int MinFontSize = 0;
  int MaxFontSize = 0;

  // Shows the dialog modally for the owner window, which it disables meanwhile (built, with the installed
  // families, on the first call). True on OK, with Font set from the dialog; false on Cancel, with Font
  // unchanged. Any whole number of points within the limits is accepted as the size; OK with a size that is
  // no number or lies outside them keeps the dialog open. Whatever the user does not touch stays
  // as it was, a colour outside the list or a family that is not installed included.
  bool Execute(win::HWND owner);

 private:
  std::unique_ptr<TLayerState> native_;  // the layer's dialog, kept between runs
};

}  // namespace vcl
