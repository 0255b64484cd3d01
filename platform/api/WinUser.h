// The few user-interface calls of the original platform's API that the program makes.
#pragma once

#include <functional>
#include <string>

#include "Canvas.h"

namespace win {

struct TWindow;
using HWND = TWindow*;  // a window, as the owner of a modal box; nullptr for none
using RECT = vcl::TRect;
using UINT = unsigned;

constexpr UINT DT_CENTER = 0x01, DT_VCENTER = 0x04, DT_SINGLELINE = 0x20;

constexpr UINT MB_OK = 0x00, MB_YESNO = 0x04;
constexpr UINT MB_ICONERROR = 0x10, MB_ICONINFORMATION = 0x40;
constexpr int IDOK = 1, IDYES = 6, IDNO = 7;

// What a box's type asks for, read once for every layer: Yes and No, or OK alone; and its icon, from
// the type's icon field as Windows reads it.
constexpr bool IsYesNoBox(UINT type) { return (type & 0x0F) == MB_YESNO; }
enum class TBoxIcon { None, Error, Information };  // the page takes them as 0, 1, 2
constexpr TBoxIcon BoxIcon(UINT type) {
  return (type & 0xF0) == MB_ICONERROR         ? TBoxIcon::Error
         : (type & 0xF0) == MB_ICONINFORMATION ? TBoxIcon::Information
                                               : TBoxIcon::None;
}

// One line of text in the device context's font and colour on an opaque box in its brush colour,
// placed in *rect at its left and top, or centred by DT_CENTER and DT_VCENTER (DT_SINGLELINE is the
// only layout), and clipped to it; count -1 means up to the terminating zero. Returns the text height.
int DrawTextA(HDC dc, const char* text, int count, RECT* rect, UINT format);

// A modal box owned by owner (nullptr: none), which it disables meanwhile: MB_YESNO gives Yes (the default)
// and No, where Esc and the close box do nothing, and returns IDYES or IDNO; otherwise one OK button and
// IDOK. MB_ICONINFORMATION or MB_ICONERROR picks the icon. Texts are UTF-8.
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type);
// The user's default beep.
void MessageBeep(UINT type);

// Tests put their doubles here; an empty function restores the real box or beep.
using TMessageBoxHook = std::function<int(HWND, const std::string& text, const std::string& caption, UINT)>;
void SetMessageBoxHook(TMessageBoxHook hook);
using TMessageBeepHook = std::function<void(UINT)>;
void SetMessageBeepHook(TMessageBeepHook hook);

}  // namespace win
