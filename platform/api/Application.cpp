// The windowing layers' common side of the application: forms, handlers and the error box.
#include "Application.h"

#include "Form.h"
#include "WinUser.h"

namespace vcl {

namespace {
TErrorBoxHook ErrorBoxHook;
}  // namespace

void TApplication::Adopt(std::unique_ptr<TForm> form) {
  if (mainForm_ == nullptr) mainForm_ = form.get();
  forms_.push_back(std::move(form));
}

void TApplication::ShowException(const std::exception& error) {
  const std::string text = ErrorBoxText(error.what());
  if (ErrorBoxHook) {
    ErrorBoxHook(text, Title);
    return;
  }
  win::MessageBoxA(mainForm_ ? mainForm_->Handle() : nullptr, text.c_str(), Title.c_str(),
                   win::MB_OK | win::MB_ICONERROR);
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
