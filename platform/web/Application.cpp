// The browser layer's port: the page's own event loop, which runs on after main has returned, and
// the parts of the port that the other files of the layer implement.
#include <emscripten.h>

#include "WebImpl.h"

namespace vcl {

namespace {

EM_JS(void, zormi_initialize, (), { Zormi.initialize(); });
EM_JS(void, zormi_closed, (), { Zormi.closed(); });

class TPagePort final : public TPort {
 public:
  // System colours keep the fixed classic palette: a page has no desktop palette to follow.
  void Initialize() override { zormi_initialize(); }
  std::unique_ptr<TWindowPort> MakeWindow(TForm& form) override { return MakePageWindow(form); }
  // The browser runs the event loop, after main has returned: the page calls the form for each of
  // its events.
  bool RunEventLoop(int&) override { return false; }
  void Quit() override {}
  // The page says that the game has closed.
  void Ended() override { zormi_closed(); }

  int ShowBox(win::HWND, const std::string& text, const std::string& caption, unsigned type) override {
    return PageMessageBox(text, caption, type);
  }
  void Beep(unsigned) override { PageBeep(); }
  TMenuItem* PopupMenu(TPopupMenu& menu, win::HWND, int x, int y) override {
    return PagePopupMenu(menu, x, y);
  }
  bool ExecuteFontDialog(std::unique_ptr<TLayerState>&, win::HWND, TFont& font, int minSize,
                         int maxSize) override {
    return ExecutePageFontDialog(font, minSize, maxSize);
  }
  bool ExecuteColorDialog(std::unique_ptr<TLayerState>&, win::HWND, TColor& color,
                          TColorDialog::TCustomColors& custom) override {
    return ExecutePageColorDialog(color, custom);
  }
};

}  // namespace

TPort& ThePort() {
  static TPagePort port;
  return port;
}

}  // namespace vcl
