// The Win32 layer's side of the port, for the layer itself and for tests that look at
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
#include "Port.h"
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

// A client area's pixels through GDI, each call reaching the screen as it is made.
class TGdiSurface final : public TSurface {
 public:
  HWND Window = nullptr;  // whose client area this is; nothing is drawn without one
  HDC Dc = nullptr;       // the paint event's or the current batch's context
  bool OwnsDc = false;    // Dc came from GetDC and goes back when the batch ends

  TGdiSurface() = default;
  ~TGdiSurface() override;
  TGdiSurface(const TGdiSurface&) = delete;
  TGdiSurface& operator=(const TGdiSurface&) = delete;

  void Fill(const TRect& r, TColor color) override;
  TTextExtent MeasureText(const TFont& font, std::string_view text) override;
  void DrawText(const TFont& font, std::string_view text, int x, int y, const TRect& clip) override;
  void BeginBatch() override;
  void EndBatch() override;

 private:
  HFONT FontHandle(const TFont& font);

  std::optional<TFont> fontFor_;  // what font_ was made from
  HFONT font_ = nullptr;
};

// Each image is found among the resources as its path followed by "@WxH.rgba": W x H straight
// (not premultiplied) RGBA pixels, top row first, rendered from the SVG at build time at the
// list's size and at the larger sizes of a screen above 96 dpi.
struct TDrawnBitmaps final : TLayerState {
  std::map<std::tuple<int, int, int>, HBITMAP> Bitmaps;  // by index, width, height; null if missing
  ~TDrawnBitmaps() override;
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

// The port's parts, each in the file of its concern.
std::unique_ptr<TWindowPort> MakeWin32Window(TForm& form);
int Win32MessageBox(win::HWND owner, const std::string& text, const std::string& caption, unsigned type);
TMenuItem* Win32PopupMenu(TPopupMenu& menu, win::HWND owner, int x, int y);
bool ExecuteWin32FontDialog(win::HWND owner, TFont& font, int minSize, int maxSize);
bool ExecuteWin32ColorDialog(std::unique_ptr<TLayerState>& state, win::HWND owner, TColor& color,
                             TColorDialog::TCustomColors& custom);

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

// The client area of a form whose grid is accessible, for screen readers (Accessible.cpp): made when a
// reader first asks, and disconnected when the window goes, since readers may hold it longer.
class TAccessibleClient {
 public:
  TAccessibleClient() = default;
  ~TAccessibleClient();
  TAccessibleClient(const TAccessibleClient&) = delete;
  TAccessibleClient& operator=(const TAccessibleClient&) = delete;
  // WM_GETOBJECT's answer for the client area (OBJID_CLIENT) of a form with a grid; nullopt for
  // DefWindowProc's.
  std::optional<LRESULT> Answer(HWND window, TForm& form, WPARAM wParam, LPARAM lParam);
  void Disconnect();

 private:
  class TObject;
  TObject* object_ = nullptr;
};
// IAccessible's interface id, which Debian's mingw-w64 import library has wrong.
extern const IID kIidAccessible;
// Tells readers that these cells of the grid have new names (each one's child id, row by row from 1),
// then where their focus stands, as NotifyFocusCell does.
void NotifyCellsChanged(HWND window, const TAccessibleGrid& grid, const std::vector<TPoint>& cells);
// While the window has the keyboard focus, tells readers that it is on the grid's focus cell; nothing
// when the window has not, or the grid names no cell.
void NotifyFocusCell(HWND window, const TAccessibleGrid& grid);

// The form class's window class, registered on first use.
const wchar_t* FormClassName();

inline HWND ToHwnd(win::HWND window) { return reinterpret_cast<HWND>(window); }
inline win::HWND ToHandle(HWND window) { return reinterpret_cast<win::HWND>(window); }

// The modifier keys that are down.
TKeyModifiers KeysDown();

}  // namespace vcl
