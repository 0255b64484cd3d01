// The user-interface calls: the text call, the box and the beep through the layer's port, and the
// doubles that tests put in their place.
#include "WinUser.h"

#include <cassert>
#include <cstring>

#include "Port.h"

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
  return vcl::ThePort().ShowBox(owner, text, caption, type);
}

void MessageBeep(UINT type) {
  if (MessageBeepHook) {
    MessageBeepHook(type);
    return;
  }
  vcl::ThePort().Beep(type);
}

void SetMessageBoxHook(TMessageBoxHook hook) { MessageBoxHook = std::move(hook); }
void SetMessageBeepHook(TMessageBeepHook hook) { MessageBeepHook = std::move(hook); }

}  // namespace win
