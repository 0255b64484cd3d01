// The application: forms, the run over the layer's event loop, handlers and the error box.
#include "Application.h"

#include <exception>

#include "Form.h"
#include "Port.h"
#include "WinUser.h"

namespace vcl {

namespace {

TApplication TheApplication;

TErrorBoxHook ErrorBoxHook;
int HandlerDepth = 0;

// Counts a handler, or a box shown as from one, for as long as it runs; the outermost one's end lets
// the held closes happen.
class THandlerScope {
 public:
  THandlerScope() noexcept { ++HandlerDepth; }
  ~THandlerScope() {
    if (--HandlerDepth == 0) TForm::CarryOutHeldCloses();
  }
  THandlerScope(const THandlerScope&) = delete;
  THandlerScope& operator=(const THandlerScope&) = delete;
};

// What the error box says for an error that is no std::exception, which carries no message.
constexpr const char* kUnknownError = "An unknown error ended the operation";

std::optional<std::string> Catch(const std::function<void()>& handler) noexcept {
  try {
    handler();
    return std::nullopt;
  } catch (const std::exception& error) {
    try {
      return std::string(error.what());
    } catch (...) {
      return std::string();  // no memory left even for the message
    }
  } catch (...) {
    try {
      return std::string(kUnknownError);
    } catch (...) {
      return std::string();
    }
  }
}

void ShowBox(const std::string& message) noexcept {
  try {
    const std::string text = ErrorBoxText(message);
    if (ErrorBoxHook) {
      ErrorBoxHook(text, Application->Title);
      return;
    }
    const TForm* owner = Application->MainForm();
    win::MessageBoxA(owner ? owner->Handle() : nullptr, text.c_str(), Application->Title.c_str(),
                     win::MB_OK | win::MB_ICONERROR);
  } catch (...) {
    // The box is the last resort: an error in it has nowhere left to go.
  }
}

}  // namespace

TApplication* const Application = &TheApplication;

// The port is made first, so that it outlives the forms that the application still holds at exit.
TApplication::TApplication() { ThePort(); }
TApplication::~TApplication() = default;

void TApplication::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  ThePort().Initialize();
}

int TApplication::Run() {
  int code = 0;
  if (mainForm_ != nullptr) {
    mainForm_->Show();
    if (!ThePort().RunEventLoop(code)) {
      EventHandled();
      return 0;
    }
  }
  End();
  return code;
}

void TApplication::Terminate() {
  terminated_ = true;
  ThePort().Quit();
}

void TApplication::EventHandled() {
  if (terminated_ && !ended_ && !HandlerRunning()) End();
}

void TApplication::End() {
  ended_ = true;
  mainForm_ = nullptr;
  forms_.clear();
  ThePort().Ended();
}

void TApplication::Adopt(std::unique_ptr<TForm> form) {
  if (mainForm_ == nullptr) mainForm_ = form.get();
  forms_.push_back(std::move(form));
}

bool RunHandler(const std::function<void()>& handler) noexcept {
  const THandlerScope scope;
  const std::optional<std::string> error = Catch(handler);
  // Shown inside the scope: the box is a modal loop of the handler's.
  if (error) ShowBox(*error);
  return !error;
}

std::optional<std::string> RunHandlerQuietly(const std::function<void()>& handler) noexcept {
  const THandlerScope scope;
  return Catch(handler);
}

bool HandlerRunning() noexcept { return HandlerDepth > 0; }

void ShowErrorMessage(const std::string& message) noexcept {
  const THandlerScope scope;
  ShowBox(message);
}

std::string ErrorBoxText(const std::string& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

void SetErrorBoxHook(TErrorBoxHook hook) { ErrorBoxHook = std::move(hook); }

}  // namespace vcl
