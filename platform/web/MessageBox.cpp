// The browser layer's message box and beep: the page's, modal over the whole page.
#include <emscripten.h>

#include "WebImpl.h"

namespace vcl {

using win::IDNO;
using win::IDOK;
using win::IDYES;

namespace {

EM_JS(void, zormi_message_box, (const char* text, const char* caption, int yesNo, int icon),
      { Zormi.messageBox(UTF8ToString(text), UTF8ToString(caption), yesNo != 0, icon); });
EM_JS(void, zormi_beep, (), { Zormi.beep(); });

}  // namespace

int PageMessageBox(const std::string& text, const std::string& caption, unsigned type) {
  // The page's box is modal over the whole page, whoever owns it; Yes/No answers IDYES or IDNO.
  const bool yesNo = win::IsYesNoBox(type);
  zormi_message_box(text.c_str(), caption.c_str(), yesNo ? 1 : 0, static_cast<int>(win::BoxIcon(type)));
  const int answer = RunModal();
  if (!yesNo) return IDOK;
  return answer == IDYES ? IDYES : IDNO;
}

void PageBeep() { zormi_beep(); }

}  // namespace vcl
