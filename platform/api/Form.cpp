// The form: reading its description, its window through the layer's port, and the rules of its
// events, which every layer's events reach through one call each.
#include "Form.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "Application.h"
#include "FormProperties.h"
#include "Port.h"

namespace vcl {

namespace {

// Resolves an event property to its bound handler. A property the description leaves out gives an
// empty handler, so the event is simply not run. A name bound to another event kind makes Find
// return nullptr, and so throws just as an unknown name does.
template <typename THandler>
THandler Handler(const TFormObject& d, const TFormMethods& methods, std::string_view event) {
  const std::string* name = d.Property(event);
  if (name == nullptr) return THandler();
  const THandler* handler = methods.Find<THandler>(*name);
  if (handler == nullptr) throw std::runtime_error("Method '" + *name + "' not found");
  return *handler;
}

// The forms that exist, for the close requests they hold.
std::vector<TForm*>& Forms() {
  static std::vector<TForm*> forms;
  return forms;
}

}  // namespace

// The form's registration_ member comes before window_, so a form is listed before its window is
// made and stays listed until after the window is gone.
TForm::TRegistration::TRegistration(TForm* form) : Form(form) { Forms().push_back(form); }
TForm::TRegistration::~TRegistration() { std::erase(Forms(), Form); }

TShortCut KeyToShortCut(int virtualKey, TKeyModifiers modifiers) {
  if (modifiers.Meta) return 0;
  return KeyShortCut(virtualKey, modifiers.Shift, modifiers.Ctrl, modifiers.Alt);
}

bool IsMenuKey(int virtualKey, TKeyModifiers m) {
  if (m.Ctrl || m.Alt || m.Meta) return false;
  return (virtualKey == VK_APPS && !m.Shift) || (virtualKey == VK_F10 && m.Shift);
}

// MakeWindow gets the form while it is still being constructed: the members declared after window_
// do not exist yet, so the port may keep the reference but must not use them here.
TForm::TForm() : window_(ThePort().MakeWindow(*this)) { Canvas.SetSurface(&window_->Surface()); }

// The canvas draws on a surface that belongs to the window, so it lets go of it first. Resetting
// the window here, not in member destruction, ends it while the form's other members are still
// alive.
TForm::~TForm() {
  Canvas.SetSurface(nullptr);
  window_.reset();
}

void TForm::SetCaption(const std::string& caption) {
  caption_ = caption;
  window_->SetCaption(caption);
}

void TForm::AccessibleCellsChanged(const std::vector<TPoint>& cells) {
  if (!cells.empty()) window_->AccessibleCellsChanged(cells);
}

int TForm::ClientWidth() const { return window_->ClientWidth(); }
int TForm::ClientHeight() const { return window_->ClientHeight(); }
// Each setter passes the other dimension as the window reports it now; a negative size becomes 0.
void TForm::SetClientWidth(int width) { window_->SetClientSize(std::max(0, width), ClientHeight()); }
void TForm::SetClientHeight(int height) { window_->SetClientSize(ClientWidth(), std::max(0, height)); }
TPoint TForm::ClientOrigin() const { return window_->ClientOrigin(); }
void TForm::Hide() { window_->Hide(); }
bool TForm::Visible() const { return window_->Visible(); }
win::HWND TForm::Handle() const { return window_->Handle(); }

void TForm::Show() {
  const bool first = !shown_;
  if (first) {
    // Set before OnShow runs, so a handler that calls Show itself does not start OnShow again.
    shown_ = true;
    if (OnShow) RunHandler([this] { OnShow(this); });
  }
  // Centring follows OnShow so that a size the handler sets is counted.
  if (first && centreOnShow_) {
    CentreOnScreen();
    recentre_ = true;
  }
  window_->Show(first);
}

void TForm::CentreOnScreen() {
  TRect frame{}, screen{};
  if (!window_->Placement(frame, screen)) return;
  const int width = frame.Right - frame.Left, height = frame.Bottom - frame.Top;
  // On a screen from 0 to 1920 an 800 wide frame goes to 560. A frame 1200 high on a screen 1080
  // high would get -60, which max turns into 0, keeping its top edge on the screen.
  window_->MoveFrame(screen.Left + std::max(0, (screen.Right - screen.Left - width) / 2),
                     screen.Top + std::max(0, (screen.Bottom - screen.Top - height) / 2));
}

void TForm::FrameKnown() noexcept {
  if (!recentre_) return;
  // Cleared at once, so only the first report after centring moves the window; later ones leave it
  // where the user has put it.
  recentre_ = false;
  CentreOnScreen();
}

void TForm::MousePressed(TMouseButton button, int x, int y) noexcept {
  if (HandlerRunning() || !OnMouseDown) return;
  RunHandler([&] { OnMouseDown(this, button, TShiftState{}, x, y); });
}

void TForm::MouseReleased(TMouseButton button, int x, int y, int screenX, int screenY) noexcept {
  if (HandlerRunning()) return;
  if (OnMouseUp) RunHandler([&] { OnMouseUp(this, button, TShiftState{}, x, y); });
  // The menu opens on the release: opened on the press, it would appear under the pointer before
  // the release, which the menu could take as a choice of the item there.
  if (button == mbRight) OpenPopupMenu(screenX, screenY);
}

bool TForm::KeyPressed(int virtualKey, TKeyModifiers modifiers) noexcept {
  // Input that reaches the form while a handler runs goes nowhere else either.
  if (HandlerRunning()) return true;
  if (popupMenu_ != nullptr) {
    const TShortCut shortCut = KeyToShortCut(virtualKey, modifiers);
    bool handled = false;
    // IsShortCut runs the item itself, so it needs RunHandler like any event; handled carries its
    // answer out.
    if (shortCut != 0) RunHandler([&] { handled = popupMenu_->IsShortCut(shortCut); });
    if (handled) return true;
    if (IsMenuKey(virtualKey, modifiers)) {
      const TPoint corner = ClientOrigin();
      OpenPopupMenu(corner.X, corner.Y);
      return true;
    }
  }
  if (virtualKey == 0 || modifiers.Meta || !OnKeyDown) return false;
  // The handler gets a copy by reference, and setting it to 0 is how it reports the key as taken.
  int key = virtualKey;
  RunHandler([&] { OnKeyDown(this, key, TShiftState{modifiers.Shift, modifiers.Ctrl, modifiers.Alt}); });
  return key == 0;
}

void TForm::OpenPopupMenu(int screenX, int screenY) {
  // Going through RunHandler makes HandlerRunning true while the menu is open, which keeps mouse
  // and key input from the form.
  if (popupMenu_ != nullptr) RunHandler([&] { popupMenu_->Popup(Handle(), screenX, screenY); });
}

void TForm::CloseRequested() noexcept {
  if (HandlerRunning()) {
    // A flag, not a count: several requests during one handler lead to a single close.
    closeHeld_ = true;
    return;
  }
  CloseNow(false);
}

void TForm::SessionEnding() noexcept {
  // This close replaces any held one, which would otherwise run OnClose again once the outermost
  // handler returned.
  closeHeld_ = false;
  CloseNow(true);
}

void TForm::CloseNow(bool quiet) {
  TCloseAction action = caHide;
  if (OnClose) {
    const auto handler = [&] { OnClose(this, action); };
    // The two runners answer in opposite senses: RunHandlerQuietly returns the error if there was
    // one, RunHandler returns true on success. The negation brings them together, so a failed
    // OnClose leaves the window open either way.
    if (!(quiet ? !RunHandlerQuietly(handler) : RunHandler(handler))) return;
  }
  if (action == caNone) return;
  Hide();
  if (Application->MainForm() == this) Application->Terminate();
}

void TForm::CarryOutHeldCloses() noexcept {
  // A close may end the form; work on a copy of the list.
  const std::vector<TForm*> forms = Forms();
  for (TForm* form : forms) {
    // The lookup must come before closeHeld_ is read: if closing one form destroys another, the
    // copy still holds the dead pointer, and only its absence from Forms() shows it.
    if (std::find(Forms().begin(), Forms().end(), form) == Forms().end() || !form->closeHeld_) continue;
    // Cleared before closing, because OnClose runs through RunHandler, which can come back to this
    // function and would close the same form again.
    form->closeHeld_ = false;
    form->CloseNow(false);
  }
}

bool TForm::RunOnPaint() noexcept {
  if (OnPaint) {
    if (auto error = RunHandlerQuietly([this] { OnPaint(this); })) paintError_ = std::move(error);
  }
  // Also true when this paint went well but an earlier error has not yet been shown.
  return paintError_.has_value();
}

void TForm::PaintEnded() noexcept {
  if (!paintError_) return;
  const std::string message = std::move(*paintError_);
  // Emptied before the box opens, since paints go on while it is up and PaintEnded may be entered
  // again; the same message would then show twice.
  paintError_.reset();
  ShowErrorMessage(message);
}

// Methods must already hold the form's handlers when this is called. The events are read last, so
// a missing handler throws after the border, caption, size and font have been applied.
void TForm::ReadDescription(TFormObject description) {
  description_ = std::move(description);
  const TFormObject& d = description_;

  TWindowBorder border;
  if (const std::string* style = d.Property("BorderStyle"))
    border.FixedSize = *style == "bsSingle" || *style == "bsDialog";
  border.SystemMenu = d.SetHas("BorderIcons", "biSystemMenu");
  border.Minimize = d.SetHas("BorderIcons", "biMinimize");
  // A window of fixed size gets no maximize button, even if BorderIcons lists one.
  border.Maximize = d.SetHas("BorderIcons", "biMaximize") && !border.FixedSize;
  if (const std::string* position = d.Property("Position"))
    border.CentreOnShow = *position == "poScreenCenter";
  centreOnShow_ = border.CentreOnShow;
  window_->SetBorder(border);

  if (const std::string* caption = d.Property("Caption")) SetCaption(*caption);
  if (const std::string* color = d.Property("Color")) Color = StringToColor(*color);
  // The current size is the default, so a description without these properties leaves it
  // unchanged.
  SetClientWidth(d.IntProperty("ClientWidth", ClientWidth()));
  SetClientHeight(d.IntProperty("ClientHeight", ClientHeight()));
  ReadFontProperties(d, Canvas.Font);
  if (const std::string* icon = d.Property("Icon")) window_->SetIcon(*icon);

  OnShow = Handler<TNotifyEvent>(d, Methods, "OnShow");
  OnPaint = Handler<TNotifyEvent>(d, Methods, "OnPaint");
  OnMouseDown = Handler<TMouseEvent>(d, Methods, "OnMouseDown");
  OnMouseUp = Handler<TMouseEvent>(d, Methods, "OnMouseUp");
  OnKeyDown = Handler<TKeyEvent>(d, Methods, "OnKeyDown");
  OnClose = Handler<TCloseEvent>(d, Methods, "OnClose");
}

}  // namespace vcl
