// The Qt layer's port: the QApplication and its event loop, and the parts of the port that the
// other files of the layer implement.
#include <QApplication>
#include <QSessionManager>

#include "Application.h"
#include "CharacterLocale.h"
#include "QtImpl.h"

namespace vcl {

namespace {

class TQtPort final : public TPort {
 public:
  void Initialize() override {
    // Every drawing call is copied to the screen at once, a small area at a time. Through shared
    // memory each copy waits for the X server to finish the last one; over the socket it does not,
    // which makes a new game's thousand steps reach the screen about a third sooner. A user's own
    // setting of the variable is left as it is.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
    app_ = std::make_unique<QApplication>(argc_, argv_);
    UseUtf8CharacterTypeInCLocale();
    // The program ends when its main form closes, and only then: with no window manager a dialog can
    // be the last visible window, and closing it must not end the game.
    QApplication::setQuitOnLastWindowClosed(false);
#if QT_CONFIG(sessionmanager)
    // The session is ending: the look is kept as at a close, and nothing is asked.
    QObject::connect(app_.get(), &QGuiApplication::commitDataRequest, app_.get(),
                     [](QSessionManager&) noexcept {
                       if (TForm* form = Application->MainForm()) form->SessionEnding();
                     });
#endif
  }
  std::unique_ptr<TWindowPort> MakeWindow(TForm& form) override { return MakeQtWindow(form); }
  bool RunEventLoop(int& code) override {
    code = QApplication::exec();
    return true;
  }
  void Quit() override { QCoreApplication::quit(); }
  void Ended() override { app_.reset(); }

  int ShowBox(win::HWND owner, const std::string& text, const std::string& caption, unsigned type) override {
    return QtMessageBox(owner, text, caption, type);
  }
  void Beep(unsigned) override { QApplication::beep(); }
  TMenuItem* PopupMenu(TPopupMenu& menu, win::HWND, int x, int y) override { return QtPopupMenu(menu, x, y); }
  bool ExecuteFontDialog(std::unique_ptr<TLayerState>& state, win::HWND owner, TFont& font, int minSize,
                         int maxSize) override {
    return ExecuteQtFontDialog(state, owner, font, minSize, maxSize);
  }
  bool ExecuteColorDialog(std::unique_ptr<TLayerState>& state, win::HWND owner, TColor& color,
                          TColorDialog::TCustomColors& custom) override {
    return ExecuteQtColorDialog(state, owner, color, custom);
  }

 private:
  // Qt keeps references to these for the application's life. Only the program's name: the game
  // takes no options, Qt's own included.
  int argc_ = 1;
  char name_[6] = "zormi";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
};

}  // namespace

TPort& ThePort() {
  static TQtPort port;
  return port;
}

}  // namespace vcl
