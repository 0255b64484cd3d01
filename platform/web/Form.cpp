#include <emscripten.h>

#include <algorithm>

#include "WebImpl.h"

namespace vcl {

namespace {

EM_JS(int, zormi_create_form, (TForm * form), { return Zormi.createForm(form); });
EM_JS(void, zormi_destroy_form, (int surface), { Zormi.destroyForm(surface); });
EM_JS(void, zormi_set_title, (int surface, const char* title),
      { Zormi.setTitle(surface, UTF8ToString(title)); });
EM_JS(void, zormi_set_size, (int surface, int width, int height, int background),
      { Zormi.setSize(surface, width, height, background); });
EM_JS(void, zormi_set_visible, (int surface, int visible), { Zormi.setVisible(surface, visible != 0); });
EM_JS(int, zormi_origin, (int surface, int which), { return Zormi.origin(surface)[which]; });

}  // namespace

TForm::TForm() : impl_(std::make_unique<TImpl>()) {
  impl_->Surface = zormi_create_form(this);
  Canvas.Impl().Surface = impl_->Surface;
}

TForm::~TForm() {
  Canvas.Impl().Surface = 0;
  zormi_destroy_form(impl_->Surface);
}

std::string TForm::Caption() const { return impl_->Caption; }

void TForm::SetCaption(const std::string& caption) {
  impl_->Caption = caption;
  // The page has no title bar of its own: the main form's caption is the page's title.
  zormi_set_title(impl_->Surface, caption.c_str());
}

int TForm::ClientWidth() const { return impl_->ClientWidth; }
int TForm::ClientHeight() const { return impl_->ClientHeight; }

void TForm::SetClientWidth(int width) {
  impl_->ClientWidth = std::max(0, width);
  zormi_set_size(impl_->Surface, impl_->ClientWidth, impl_->ClientHeight, PageColor(Color));
  // A new backing store starts blank: a visible form paints it at once.
  if (impl_->Visible) PaintForm(*this);
}

void TForm::SetClientHeight(int height) {
  impl_->ClientHeight = std::max(0, height);
  zormi_set_size(impl_->Surface, impl_->ClientWidth, impl_->ClientHeight, PageColor(Color));
  if (impl_->Visible) PaintForm(*this);
}

TPoint TForm::ClientOrigin() const {
  return {zormi_origin(impl_->Surface, 0), zormi_origin(impl_->Surface, 1)};
}

void TForm::ShowWindow(bool) {
  // The page centres the board itself; there is no frame to place.
  impl_->Visible = true;
  zormi_set_visible(impl_->Surface, 1);
  PaintForm(*this);
}

void TForm::Hide() {
  impl_->Visible = false;
  zormi_set_visible(impl_->Surface, 0);
}

bool TForm::Visible() const { return impl_->Visible; }

win::HWND TForm::Handle() const { return reinterpret_cast<win::HWND>(const_cast<TForm*>(this)); }

// A page has no frame: no border to size, no buttons to offer. The board keeps its size.
void TForm::SetBorder(const TBorder&) {}

// The page's icons are the site's (index.html and the manifest), drawn from the same picture.
void TForm::SetIcon(const std::string&) {}

}  // namespace vcl

// The page's events, one call each on the form. The page calls none of them while the program
// waits in RunModal: it answers that wait instead.
extern "C" {

EMSCRIPTEN_KEEPALIVE void zormi_pointer(vcl::TForm* form, int released, int button, int x, int y, int screenX,
                                        int screenY) {
  const auto b = button == 2 ? vcl::mbRight : button == 1 ? vcl::mbMiddle : vcl::mbLeft;
  if (released)
    form->MouseReleased(b, x, y, screenX, screenY);
  else
    form->MousePressed(b, x, y);
  vcl::EventHandled();
}

EMSCRIPTEN_KEEPALIVE int zormi_key(vcl::TForm* form, int virtualKey, int shift, int ctrl, int alt,
                                   int menuKey) {
  const bool taken =
      form->KeyPressed(vcl::KeyShortCut(virtualKey, shift != 0, ctrl != 0, alt != 0), menuKey != 0);
  vcl::EventHandled();
  return taken ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void zormi_paint(vcl::TForm* form) {
  vcl::PaintForm(*form);
  vcl::EventHandled();
}

EMSCRIPTEN_KEEPALIVE void zormi_session_ending() {
  if (vcl::TForm* form = vcl::Application->MainForm()) form->SessionEnding();
  vcl::EventHandled();
}
}
