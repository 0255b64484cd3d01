// The browser layer's modal wait: the C++ stack suspended while the page shows a box, a dialog or a
// menu, serving the paints and the session's end that come meanwhile.
#include <emscripten.h>

#include <functional>

#include "WebImpl.h"

namespace vcl {

namespace {

// What the page's wait gives besides an answer.
constexpr int kPaint = -1;          // a canvas must be painted again (its scale changed)
constexpr int kSessionEnding = -2;  // the page is going away
constexpr int kTick = -3;           // a test's driver may look at what is open (Zormi.tick)

std::function<void()> ModalTick;

// The browser cannot block: the C++ stack waits here, suspended by Asyncify, while the page goes on
// serving its events; it resumes when the page has something for it.
EM_ASYNC_JS(int, zormi_wait_modal, (), { return await Zormi.waitModal(); });
EM_JS(TForm*, zormi_take_paint, (), { return Zormi.takePaint(); });
EM_JS(int, zormi_result_int, (int index), { return Zormi.result[index] | 0; });

}  // namespace

int RunModal() {
  for (;;) {
    const int event = zormi_wait_modal();
    if (event >= 0) return event;
    if (event == kPaint) {
      while (TForm* form = zormi_take_paint()) PaintForm(*form);
    } else if (event == kSessionEnding) {
      if (TForm* form = Application->MainForm()) form->SessionEnding();
    } else if (event == kTick && ModalTick) {
      ModalTick();
    }
  }
}

void SetModalTickForTesting(std::function<void()> tick) { ModalTick = std::move(tick); }

int ModalResult(int index) { return zormi_result_int(index); }

void PaintForm(TForm& form) {
  form.RunOnPaint();
  form.PaintEnded();
}

}  // namespace vcl
