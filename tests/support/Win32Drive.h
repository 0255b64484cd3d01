// Driving Win32 windows from a test: the thread's messages, a window's text, the keys of a menu's
// own loop, a common dialog's lists.
#pragma once

#include <string>
#include <vector>

#include "Win32Impl.h"

namespace win32_testing {

// Handles every message the thread has waiting.
inline void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

inline std::string WindowText(HWND window) {
  wchar_t text[512] = L"";
  GetWindowTextW(window, text, 512);
  return vcl::Narrow(text);
}

// Keys for the menu's own loop, which reads the thread's keyboard messages.
inline void MenuKeys(HWND owner, const std::vector<WPARAM>& keys) {
  for (const WPARAM key : keys) {
    PostMessageW(owner, WM_KEYDOWN, key, 1);
    PostMessageW(owner, WM_KEYUP, key, 0xC0000001);
  }
}

// Picks the entry that starts with text from one of the dialog's lists, as with the mouse; the
// entry's index, CB_ERR when there is none.
inline LRESULT Pick(HWND dialog, int list, const std::wstring& text) {
  const LRESULT index = SendDlgItemMessageW(dialog, list, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                                            reinterpret_cast<LPARAM>(text.c_str()));
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(list, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, list)));
  return index;
}

}  // namespace win32_testing
