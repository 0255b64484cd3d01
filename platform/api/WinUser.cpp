// The windowing layers' common side of the user-interface calls: the text call and the doubles that
// tests put in place of the box and the beep.
#include "WinUser.h"

#include <cassert>
#include <cstring>

namespace win {

namespace {
TMessageBoxHook MessageBoxHook;
TMessageBeepHook MessageBeepHook;
}  // namespace

int DrawTextA(HDC dc, const char* text, int count, RECT* rect, UINT format) {
  assert(dc != nullptr && text != nullptr && rect != nullptr && (format & DT_SINGLELINE));
  return dc->DrawText(std::string_view(text, std::strlen(text)), count, *rect, format);
}

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
  if (MessageBoxHook) return MessageBoxHook(owner, text, caption, type);
  return NativeMessageBox(owner, text, caption, type);
}

void MessageBeep(UINT type) {
  if (MessageBeepHook) {
    MessageBeepHook(type);
    return;
  }
  NativeMessageBeep(type);
}

void SetMessageBoxHook(TMessageBoxHook hook) { MessageBoxHook = std::move(hook); }
void SetMessageBeepHook(TMessageBeepHook hook) { MessageBeepHook = std::move(hook); }

}  // namespace win
