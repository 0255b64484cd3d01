// The Win32 layer's message box: Windows' own, held to its buttons where it has no Cancel.
#include "Win32Impl.h"

namespace vcl {

namespace {

// A box with no Cancel button has no way out but its buttons: Windows' own boxes ignore Esc and the
// close box then, but Wine's take them for Cancel. The box's own procedure is kept under this name.
constexpr wchar_t kBoxProcProperty[] = L"ZormiBoxProc";

LRESULT CALLBACK ButtonsOnly(HWND box, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  const auto proc = reinterpret_cast<WNDPROC>(GetPropW(box, kBoxProcProperty));
  if (message == WM_CLOSE || (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) ||
      (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE))
    return 0;
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
    RemovePropW(box, kBoxProcProperty);
  }
  return CallWindowProcW(proc, box, message, wParam, lParam);
}

HHOOK BoxHook = nullptr;

LRESULT CALLBACK WatchForBox(int code, WPARAM wParam, LPARAM lParam) noexcept {
  if (code == HCBT_ACTIVATE) {
    const auto window = reinterpret_cast<HWND>(wParam);
    wchar_t cls[16] = L"";
    GetClassNameW(window, cls, 16);
    if (std::wstring_view(cls) == L"#32770" && GetPropW(window, kBoxProcProperty) == nullptr) {
      SetPropW(window, kBoxProcProperty, reinterpret_cast<HANDLE>(GetWindowLongPtrW(window, GWLP_WNDPROC)));
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ButtonsOnly));
      // One box per call: the hook has done its work.
      UnhookWindowsHookEx(BoxHook);
      BoxHook = nullptr;
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

int Win32MessageBox(win::HWND owner, const std::string& text, const std::string& caption, unsigned type) {
  // The "W" box: the texts are UTF-8, whatever the system's ANSI code page. Yes is the first and
  // default button of a Yes/No box.
  HWND parent = ToHwnd(owner);
  if (parent && !IsWindow(parent)) parent = nullptr;
  const std::wstring wtext = Widen(text), wcaption = Widen(caption);
  const bool noCancel = (type & MB_TYPEMASK) == MB_YESNO || (type & MB_TYPEMASK) == MB_ABORTRETRYIGNORE;
  if (noCancel && BoxHook == nullptr)
    BoxHook = SetWindowsHookExW(WH_CBT, WatchForBox, nullptr, GetCurrentThreadId());
  const int answer = MessageBoxW(parent, wtext.c_str(), wcaption.c_str(), type | MB_SETFOREGROUND);
  if (BoxHook != nullptr) {
    UnhookWindowsHookEx(BoxHook);
    BoxHook = nullptr;
  }
  return answer;
}

}  // namespace vcl
