// The colour chooser, fully open: basic colours, 16 custom colours and the editor for any colour.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "Graphics.h"
#include "LayerState.h"
#include "System.h"
#include "WinUser.h"

namespace vcl {

class TColorDialog : public TObject {
 public:
  static constexpr int kCustomColorCount = 16;
  using TCustomColors = std::array<std::optional<TColor>, kCustomColorCount>;

  TColorDialog();
  ~TColorDialog() override;
  TColorDialog(const TColorDialog&) = delete;
  TColorDialog& operator=(const TColorDialog&) = delete;

  TColor Color = clBlack;  // where the dialog starts (a system colour as its RGB value); after OK, RGB

  // Shows the dialog modally for the owner window, which it disables meanwhile (built on the first call).
  // True on OK, with Color the chosen RGB colour and the custom colours as the user left them; false on
  // Cancel, with both unchanged.
  bool Execute(win::HWND owner);

  // The custom colours of this object (RGB; empty slots show white). They start empty and live only
  // as long as the object: nothing is read from or written to any file.
  const TCustomColors& CustomColors() const { return custom_; }

 private:
  std::unique_ptr<TLayerState> native_;  // the layer's dialog, kept between runs
  TCustomColors custom_;
};

}  // namespace vcl
