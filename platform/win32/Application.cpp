#include "Win32Impl.h"

namespace vcl {

struct TApplication::TImpl {
  bool Initialized = false;
};

namespace {

TApplication TheApplication;

TRGB DesktopColor(int index) {
  // GetSysColor answers 0, black, for an index it does not know.
  const COLORREF c = GetSysColor(index);
  return {GetRValue(c), GetGValue(c), GetBValue(c)};
}

}  // namespace

TApplication* const Application = &TheApplication;

TApplication::TApplication() : impl_(std::make_unique<TImpl>()) {}
TApplication::~TApplication() = default;

void TApplication::Initialize() {
  if (impl_->Initialized) return;
  impl_->Initialized = true;
  // System colours follow the desktop here, as the buttons of every other program do.
  SetSystemPalette(DesktopColor);
  // No InitCommonControlsEx: the manifest's common controls 6 are loaded by the first window of
  // their classes (a box's buttons, a dialog), not at start-up, whose frame needs none of them.
  FormClassName();
}

void TApplication::Terminate() { PostQuitMessage(0); }

int TApplication::Run() {
  int code = 0;
  if (mainForm_ != nullptr) {
    mainForm_->Show();
    MSG msg;
    for (;;) {
      const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
      if (got == 0) {
        code = static_cast<int>(msg.wParam);
        break;
      }
      if (got == -1) break;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  mainForm_ = nullptr;
  forms_.clear();
  return code;
}

}  // namespace vcl
