#include <cassert>
#include <cstring>

#include "Win32Impl.h"

namespace win {

namespace {
TMessageBoxHook MessageBoxHook;
TMessageBeepHook MessageBeepHook;
}  // namespace

int DrawTextA(HDC dc, const char* text, int count, RECT* rect, UINT format) {
  assert(dc != nullptr && text != nullptr && rect != nullptr && (format & 0x20u));
  return dc->DrawText(std::string_view(text, std::strlen(text)), count, *rect, format);
}

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
  if (MessageBoxHook) return MessageBoxHook(owner, text, caption, type);
  // The "W" box: the texts are UTF-8, whatever the system's ANSI code page. A Yes/No box has no
  // Cancel, so Esc and the close box do nothing, and Yes is the first and default button.
  ::HWND parent = owner ? vcl::ToHwnd(owner) : vcl::ActiveOwner();
  if (parent && !IsWindow(parent)) parent = nullptr;
  const std::wstring wtext = vcl::Widen(text), wcaption = vcl::Widen(caption);
  return MessageBoxW(parent, wtext.c_str(), wcaption.c_str(), type | MB_SETFOREGROUND);
}

void MessageBeep(UINT type) {
  if (MessageBeepHook) {
    MessageBeepHook(type);
    return;
  }
  ::MessageBeep(type);
}

void SetMessageBoxHook(TMessageBoxHook hook) { MessageBoxHook = std::move(hook); }
void SetMessageBeepHook(TMessageBeepHook hook) { MessageBeepHook = std::move(hook); }

}  // namespace win
