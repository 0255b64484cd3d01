#include "Application.h"

#include <QApplication>
#include <QSessionManager>

#include "Form.h"
#include "Translations.h"

namespace vcl {

struct TApplication::TImpl {
  // Qt keeps references to these for the application's life. Only the program's name: the game
  // takes no options, Qt's own included.
  int Argc = 1;
  char Name[6] = "zormi";
  char* Argv[2] = {Name, nullptr};
  std::unique_ptr<QApplication> App;
};

namespace {
TApplication TheApplication;
}  // namespace

TApplication* const Application = &TheApplication;

TApplication::TApplication() : impl_(std::make_unique<TImpl>()) {}
TApplication::~TApplication() = default;

void TApplication::Initialize() {
  // Every drawing call is copied to the screen at once, a small area at a time. Through shared
  // memory each copy waits for the X server to finish the last one; over the socket it does not,
  // which makes a new game's thousand steps reach the screen about a third sooner. A user's own
  // setting of the variable is left as it is.
  if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
  impl_->App = std::make_unique<QApplication>(impl_->Argc, impl_->Argv);
  // The program ends when its main form closes, and only then: with no window manager a dialog can
  // be the last visible window, and closing it must not end the game.
  QApplication::setQuitOnLastWindowClosed(false);
#if QT_CONFIG(sessionmanager)
  // The session is ending: the look is kept as at a close, and nothing is asked.
  QObject::connect(impl_->App.get(), &QGuiApplication::commitDataRequest, impl_->App.get(),
                   [this](QSessionManager&) noexcept {
                     if (mainForm_ != nullptr) mainForm_->SessionEnding();
                   });
#endif
  LoadQtTranslations();
}

void TApplication::Terminate() { QCoreApplication::quit(); }

int TApplication::Run() {
  int code = 0;
  if (mainForm_ != nullptr) {
    mainForm_->Show();
    code = QApplication::exec();
  }
  mainForm_ = nullptr;
  forms_.clear();
  impl_->App.reset();
  return code;
}

}  // namespace vcl
