// The browser layer's side of the port. The page's own script (page/*.js, the global Zormi, linked
// into zormi.js) owns the DOM: the canvases, the menu, the boxes and dialogs, the storage and the
// sound; this layer calls it through EM_JS functions and the page calls back through the zormi_*
// exports (Form.cpp).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "Application.h"
#include "Canvas.h"
#include "ColorDialog.h"
#include "FontDialog.h"
#include "Form.h"
#include "Menus.h"
#include "Port.h"
#include "WinUser.h"

namespace vcl {

// The page's canvas that shows a client area, drawn in logical pixels.
class TPageSurface final : public TSurface {
 public:
  int Id = 0;  // the page's canvas; 0: none, nothing is drawn

  void Fill(const TRect& r, TColor color) override;
  TTextExtent MeasureText(const TFont& font, std::string_view text) override;
  void DrawText(const TFont& font, std::string_view text, int x, int y, const TRect& clip) override;
};

// What the page answers while it shows a modal box, dialog or menu: waits for the answer (a number
// of zero or more) and serves, meanwhile, the paints of the canvases and the end of the session.
int RunModal();
// Tests put here what runs inside that wait whenever the page is told Zormi.tick(), as a user's
// answer would come while a box, dialog or menu is up; an empty function restores none.
void SetModalTickForTesting(std::function<void()> tick);
// A number of the answer's result, which the page keeps until the next box, dialog or menu.
int ModalResult(int index);
// Paints the form's client area: OnPaint draws, then an error it raised is shown.
void PaintForm(TForm& form);

// The port's parts, each in the file of its concern.
std::unique_ptr<TWindowPort> MakePageWindow(TForm& form);
int PageMessageBox(const std::string& text, const std::string& caption, unsigned type);
void PageBeep();
TMenuItem* PagePopupMenu(TPopupMenu& menu, int x, int y);
bool ExecutePageFontDialog(TFont& font, int minSize, int maxSize);
bool ExecutePageColorDialog(TColor& color, TColorDialog::TCustomColors& custom);

// The text the page returned from malloc, taken over (freed here).
std::string TakePageString(char* text);
// A JSON string literal of UTF-8 text, for what the layer hands the page in one piece.
std::string JsonString(std::string_view text);
// The dialogs' keys as the page reads them: {"Enter": the button it presses, "Escape": ...}.
std::string DialogKeysJson();
// 0xRRGGBB, the page's order, of a colour's current value.
int PageColor(TColor color);
// A font's styles as the page's bits: 1 bold, 2 italic, 4 underline, 8 strike-out; and back.
int StyleBits(const TFontStyles& style);
TFontStyles StylesFromBits(int bits);

}  // namespace vcl
