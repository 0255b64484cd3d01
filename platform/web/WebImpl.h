// The browser layer's side of the shared components. The page's own script (page/*.js, the global
// Zormi, linked into zormi.js) owns the DOM: the canvases, the menu, the boxes and dialogs, the storage and
// the sound; this layer calls it through EM_JS functions and the page calls back through the zormi_* exports
// (Form.cpp).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Application.h"
#include "Canvas.h"
#include "ColorDialog.h"
#include "FontDialog.h"
#include "Form.h"
#include "ImageList.h"
#include "Menus.h"
#include "WinUser.h"

namespace vcl {

struct TCanvas::TImpl {
  int Surface = 0;  // the page's canvas that shows this client area; 0: none, nothing is drawn
};

struct TForm::TImpl {
  int Surface = 0;
  int ClientWidth = 0, ClientHeight = 0;
  bool Visible = false;
  std::string Caption;
};

struct TPopupMenu::TImpl {
  bool Built = false;                // the page holds the menu from the first Popup on
  std::vector<TMenuItem*> Commands;  // by the page's command number - 1
};

struct TImageList::TImpl {};

// What the page answers while it shows a modal box, dialog or menu: waits for the answer (a number
// of zero or more) and serves, meanwhile, the paints of the canvases and the end of the session.
int RunModal();
// A number of the answer's result, which the page keeps until the next box, dialog or menu.
int ModalResult(int index);
// Paints the form's client area: OnPaint draws, then an error it raised is shown.
void PaintForm(TForm& form);
// Called by every entry from the page once its event has been handled: ends the run when the
// application was told to terminate.
void EventHandled();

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
