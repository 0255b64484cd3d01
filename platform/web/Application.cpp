#include <emscripten.h>

#include "WebImpl.h"

namespace vcl {

struct TApplication::TImpl {
  bool Initialized = false;
  bool Terminated = false;
  bool Ended = false;

  // The end of the run: the forms go, and the page says that the game has closed.
  static void EndIfTerminated(TApplication& application);
};

namespace {

TApplication TheApplication;
// Set by Initialize, a member, which may name the application's private side.
void (*EndIfTerminated)() = nullptr;

EM_JS(void, zormi_initialize, (), { Zormi.initialize(); });
EM_JS(void, zormi_closed, (), { Zormi.closed(); });

}  // namespace

TApplication* const Application = &TheApplication;

TApplication::TApplication() : impl_(std::make_unique<TImpl>()) {}
TApplication::~TApplication() = default;

void TApplication::Initialize() {
  if (impl_->Initialized) return;
  impl_->Initialized = true;
  EndIfTerminated = [] { TImpl::EndIfTerminated(TheApplication); };
  // System colours keep the fixed classic palette: a page has no desktop palette to follow.
  zormi_initialize();
}

void TApplication::Terminate() { impl_->Terminated = true; }

int TApplication::Run() {
  // The browser runs the event loop, after main has returned: the page calls the form for each of
  // its events, and the run ends (the forms released) when the event that terminated it is done.
  if (mainForm_ != nullptr) {
    mainForm_->Show();
    EventHandled();
  }
  return 0;
}

void TApplication::TImpl::EndIfTerminated(TApplication& application) {
  TImpl& impl = *application.impl_;
  if (!impl.Terminated || impl.Ended || HandlerRunning()) return;
  impl.Ended = true;
  application.mainForm_ = nullptr;
  application.forms_.clear();
  zormi_closed();
}

void EventHandled() {
  if (EndIfTerminated) EndIfTerminated();
}

}  // namespace vcl
