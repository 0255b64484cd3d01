#include <emscripten.h>

#include "WebImpl.h"

namespace win {

namespace {

EM_JS(void, zormi_message_box, (const char* text, const char* caption, int yesNo, int icon),
      { Zormi.messageBox(UTF8ToString(text), UTF8ToString(caption), yesNo != 0, icon); });
EM_JS(void, zormi_beep, (), { Zormi.beep(); });

}  // namespace

int NativeMessageBox(HWND, const std::string& text, const std::string& caption, UINT type) {
  // The page's box is modal over the whole page, whoever owns it; Yes/No answers IDYES or IDNO.
  const bool yesNo = (type & 0x0F) == MB_YESNO;
  const int icon = (type & MB_ICONERROR) ? 1 : (type & MB_ICONINFORMATION) ? 2 : 0;
  zormi_message_box(text.c_str(), caption.c_str(), yesNo ? 1 : 0, icon);
  const int answer = vcl::RunModal();
  if (!yesNo) return IDOK;
  return answer == IDYES ? IDYES : IDNO;
}

void NativeMessageBeep(UINT) { zormi_beep(); }

}  // namespace win
