// The Win32 layer's side of the shared components, for the layer itself and for tests that look at
// what Windows shows. Our headers come first: <windows.h> defines macros (DT_CENTER, VK_F1, DrawText)
// that would rename the names they declare.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "Application.h"
#include "Canvas.h"
#include "ColorDialog.h"
#include "FontDialog.h"
#include "Form.h"
#include "ImageList.h"
#include "Menus.h"
#include "WinUser.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#undef DrawText

namespace vcl {

// UTF-8 inside the program, UTF-16 at the Win32 boundary, through Utf8ToUtf16 and Utf16ToUtf8.
std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

// The colour's current value: a system colour through GetSysColor (black for an index it does not
// know), an RGB colour as it is.
COLORREF ToColorRef(TColor color);
// The font as drawn: DrawnPixelSize, the four styles and the charset.
LOGFONTW ToLogFont(const TFont& font);

struct TCanvas::TImpl {
  HWND Window = nullptr;  // whose client area this is; nothing is drawn without one
  HDC Dc = nullptr;       // the paint event's or the current batch's context
  bool OwnsDc = false;    // Dc came from GetDC and goes back when the batch ends
  int Batch = 0;
  std::optional<TFont> FontFor;  // what Font was made from
  HFONT Font = nullptr;

  ~TImpl();
  HFONT FontHandle(const vcl::TFont& font);
};

struct TForm::TImpl {
  HWND Window = nullptr;   // made when first needed (shown, or asked for as an owner)
  bool Destroyed = false;  // it was, and is gone: not made again
  std::string Caption;
  TForm::TBorder Border;
  int ClientWidth = 0, ClientHeight = 0;  // 0 x 0: the default size the window is made with
  bool MenuKeyDown = false;               // the key that opened the menu: its release is ours too

  // The window, made now if it is not there yet.
  HWND Need(TForm& form);
  DWORD Style() const;
  // Sizes the window so that its client area is ClientWidth x ClientHeight.
  void ApplyClientSize() const;
};

// An item's icon, drawn by the menu's owner window (HBMMENU_CALLBACK) onto the item as the menu
// shows it, normal or highlighted, so that its transparent pixels show that background.
struct TMenuIcon {
  TImageList* List;
  int Index;
};

struct TPopupMenu::TImpl {
  HMENU Menu = nullptr;                           // built on first use
  std::vector<TMenuItem*> Commands;               // by command id - 1
  std::vector<std::unique_ptr<TMenuIcon>> Icons;  // each item's data
  ~TImpl();
};

// Each image is found among the resources as its path followed by "@WxH.rgba": W x H straight
// (not premultiplied) RGBA pixels, top row first, rendered from the SVG at build time at the
// list's size and at the larger sizes of a screen above 96 dpi.
struct TImageList::TImpl {
  std::map<std::tuple<int, int, int>, HBITMAP> Drawn;  // by index, width, height; null if missing
  ~TImpl();
  void Clear();
};

// The image at index as a 32-bit top-down DIB with premultiplied alpha, owned by the list, at
// width x height (the list's own size when not positive); null for an index or a size whose
// resource is not there.
HBITMAP ImageBitmap(TImageList& list, int index, int width = 0, int height = 0);
// Takes WM_MEASUREITEM and WM_DRAWITEM for a menu icon of ours, which the menu's owner window
// passes on: true when it was one (the window procedure then returns TRUE), false for any other
// message.
bool MenuIconMessage(UINT message, LPARAM lParam);
// The name under which the image of path at that size is compiled in.
std::string ImageResourceName(const std::string& path, int width, int height);
// The menu as Windows shows it, built on the first call.
HMENU NativeMenu(TPopupMenu& menu);
// The item behind a command id of that menu, or nullptr.
TMenuItem* MenuCommand(TPopupMenu& menu, UINT id);

// A function of comdlg32.dll, which is loaded on the first dialog and not at start-up. Throws
// std::runtime_error (shown as the error box) when the library or the function cannot be had.
void* CommonDialogProc(const char* name);
template <class TFunction>
TFunction CommonDialogFunction(const char* name) {
  return reinterpret_cast<TFunction>(CommonDialogProc(name));
}
// Another library in comdlg32's place; empty restores it.
void SetCommonDialogLibraryForTesting(const std::wstring& name);
// The main form's first show for how the program was started: the start's own (SW_SHOWDEFAULT), but
// never maximised for a fixed-size window.
int FirstShowCommand(const STARTUPINFOW& startup, bool fixedSize);

// The form class's window class, registered on first use.
const wchar_t* FormClassName();

inline HWND ToHwnd(win::HWND window) { return reinterpret_cast<HWND>(window); }
inline win::HWND ToHandle(HWND window) { return reinterpret_cast<win::HWND>(window); }

// The shortcut a key press makes: the virtual key with the Shift, Ctrl and Alt that are down.
TShortCut KeyToShortCut(WPARAM virtualKey);

}  // namespace vcl
