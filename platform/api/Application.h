// The application object: the main form, the event loop and the default error box.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vcl {

class TForm;

class TApplication {
 public:
  TApplication();
  ~TApplication();

  // Sets up the windowing layer (and its texts in the desktop's language). The program takes no
  // arguments: none reaches the layer.
  void Initialize();
  // Names the application and captions the default error box.
  std::string Title;

  // Creates a form that the application owns; the first one becomes the main form. Needs Initialize.
  template <typename TFormClass>
  void CreateForm(TFormClass*& reference) {
    auto form = std::make_unique<TFormClass>();
    reference = form.get();
    Adopt(std::move(form));
  }
  TForm* MainForm() const { return mainForm_; }
  // Shows the main form and runs the event loop until it closes; releases the forms and the
  // windowing layer before it returns the exit code. In the browser, whose loop runs on after it
  // returns, the release comes once the event that terminated the run has been handled.
  int Run();
  // Ends the event loop once the current event has been handled.
  void Terminate();
  // A layer whose event loop outlives Run calls this when each event has been handled: the run ends
  // here once it was terminated and no handler is left running.
  void EventHandled();

 private:
  void Adopt(std::unique_ptr<TForm> form);
  // The forms go, then the layer is told that the run is over.
  void End();

  std::vector<std::unique_ptr<TForm>> forms_;
  TForm* mainForm_ = nullptr;
  bool initialized_ = false;
  bool terminated_ = false;
  bool ended_ = false;
};

extern TApplication* const Application;

// The one catch point of every handler that the platform calls: runs it and shows an error of any
// kind that ends it in the default error box (one that is no std::exception with a generic message).
// Returns false when it ended with an error. When the outermost handler returns, the close requests
// that waited for it are carried out.
bool RunHandler(const std::function<void()>& handler) noexcept;
// RunHandler without the box: the text the box would have shown, or nothing when the handler ended
// normally.
std::optional<std::string> RunHandlerQuietly(const std::function<void()>& handler) noexcept;
// True while a handler runs, with any modal loop inside it.
bool HandlerRunning() noexcept;
// The default error box for a message, shown as from a handler: modal, owned by the main form,
// captioned with Title, the error icon and OK, the text by ErrorBoxText.
void ShowErrorMessage(const std::string& message) noexcept;

// The error box's text: the message, with "." added when it is not empty and its last character
// sorts after ".".
std::string ErrorBoxText(const std::string& message);

// Tests put their double of the error box here (text and caption); an empty function restores it.
using TErrorBoxHook = std::function<void(const std::string& text, const std::string& caption)>;
void SetErrorBoxHook(TErrorBoxHook hook);

}  // namespace vcl
