// The Win32 layer's port: the message loop, and the parts of the port that the other files of the
// layer implement.
#include "Win32Impl.h"

namespace vcl {

namespace {

TRGB DesktopColor(int index) {
  // GetSysColor answers 0, black, for an index it does not know.
  const COLORREF c = GetSysColor(index);
  return {GetRValue(c), GetGValue(c), GetBValue(c)};
}

class TWin32Port final : public TPort {
 public:
  void Initialize() override {
    // System colours follow the desktop here, as the buttons of every other program do.
    SetSystemPalette(DesktopColor);
    // No InitCommonControlsEx: the manifest's common controls 6 are loaded by the first window of
    // their classes (a box's buttons, a dialog), not at start-up, whose frame needs none of them.
    FormClassName();
  }
  std::unique_ptr<TWindowPort> MakeWindow(TForm& form) override { return MakeWin32Window(form); }
  bool RunEventLoop(int& code) override {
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
    return true;
  }
  void Quit() override { PostQuitMessage(0); }

  int ShowBox(win::HWND owner, const std::string& text, const std::string& caption, unsigned type) override {
    return Win32MessageBox(owner, text, caption, type);
  }
  void Beep(unsigned type) override { ::MessageBeep(type); }
  TMenuItem* PopupMenu(TPopupMenu& menu, win::HWND owner, int x, int y) override {
    return Win32PopupMenu(menu, owner, x, y);
  }
  bool ExecuteFontDialog(std::unique_ptr<TLayerState>&, win::HWND owner, TFont& font, int minSize,
                         int maxSize) override {
    return ExecuteWin32FontDialog(owner, font, minSize, maxSize);
  }
  bool ExecuteColorDialog(std::unique_ptr<TLayerState>& state, win::HWND owner, TColor& color,
                          TColorDialog::TCustomColors& custom) override {
    return ExecuteWin32ColorDialog(state, owner, color, custom);
  }
};

}  // namespace

TPort& ThePort() {
  static TWin32Port port;
  return port;
}

}  // namespace vcl
