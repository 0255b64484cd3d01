#include "Application.h"

#include <QApplication>
#include <QMessageBox>

#include "Form.h"
#include "Translations.h"

namespace vcl {

namespace {
TApplication TheApplication;
TErrorBoxHook ErrorBoxHook;
}  // namespace

TApplication* const Application = &TheApplication;

TApplication::TApplication() = default;
TApplication::~TApplication() = default;

void TApplication::Initialize(int& argc, char** argv) {
  // Every drawing call is copied to the screen at once, a small area at a time. Through shared
  // memory each copy waits for the X server to finish the last one; over the socket it does not,
  // which makes a new game's thousand steps reach the screen about a third sooner. A user's own
  // setting of the variable is left as it is.
  if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
  qtApp_ = std::make_unique<QApplication>(argc, argv);
  LoadQtTranslations();
}

void TApplication::Adopt(std::unique_ptr<TForm> form) {
  if (mainForm_ == nullptr) mainForm_ = form.get();
  forms_.push_back(std::move(form));
}

int TApplication::Run() {
  int code = 0;
  if (mainForm_ != nullptr) {
    mainForm_->Show();
    code = QApplication::exec();
  }
  mainForm_ = nullptr;
  forms_.clear();
  qtApp_.reset();
  return code;
}

void TApplication::ShowException(const std::exception& error) {
  const std::string text = ErrorBoxText(error.what());
  if (ErrorBoxHook) {
    ErrorBoxHook(text, Title);
    return;
  }
  QMessageBox box(QMessageBox::Critical, QString::fromStdString(Title), QString::fromStdString(text),
                  QMessageBox::Ok, QApplication::activeWindow());
  box.exec();
}

bool RunHandler(const std::function<void()>& handler) {
  try {
    handler();
    return true;
  } catch (const std::exception& error) {
    Application->ShowException(error);
    return false;
  }
}

std::string ErrorBoxText(const std::string& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

void SetErrorBoxHook(TErrorBoxHook hook) { ErrorBoxHook = std::move(hook); }

}  // namespace vcl
