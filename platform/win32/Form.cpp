#include <algorithm>

#include "Win32Impl.h"
// After <windows.h>, which it needs.
#include <windowsx.h>

namespace vcl {

namespace {

constexpr wchar_t kClassName[] = L"ZormiForm";

TForm* FormOf(HWND window) { return reinterpret_cast<TForm*>(GetWindowLongPtrW(window, GWLP_USERDATA)); }

std::optional<TMouseButton> Button(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
      return mbLeft;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_RBUTTONUP:
      return mbRight;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_MBUTTONUP:
      return mbMiddle;
    default:
      return std::nullopt;
  }
}

bool IsMenuKey(WPARAM key) {
  const bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0,
             alt = GetKeyState(VK_MENU) < 0;
  return (key == VK_APPS && !shift && !ctrl && !alt) || (key == VK_F10 && shift && !ctrl && !alt);
}

// Icons of the program as its resources hold them: the first icon group, at the sizes asked.
BOOL CALLBACK FirstIconGroup(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) noexcept {
  *reinterpret_cast<LPWSTR*>(found) = name;
  return FALSE;
}

HICON ProgramIcon(int size) {
  const HMODULE module = GetModuleHandleW(nullptr);
  LPWSTR name = nullptr;
  EnumResourceNamesW(module, reinterpret_cast<LPCWSTR>(RT_GROUP_ICON), FirstIconGroup,
                     reinterpret_cast<LONG_PTR>(&name));
  if (name == nullptr) return nullptr;
  return static_cast<HICON>(LoadImageW(module, name, IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

class TFormWindow {
 public:
  // Windows calls this, and nothing may leave it by an exception: the form's entry points catch what
  // the handlers raise, and what is left (no memory for a string) ends in DefWindowProc.
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    try {
      if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
      }
      if (MenuIconMessage(message, lParam)) return TRUE;  // the popup menu's icons, drawn by its owner
      if (TForm* form = FormOf(window)) return Handle(*form, window, message, wParam, lParam);
    } catch (...) {
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

 private:
  static LRESULT Handle(TForm& form, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TForm::TImpl& impl = form.Impl();
    switch (message) {
      case WM_ERASEBKGND: {
        // The paint event draws the whole client area: filling it first would only flicker.
        if (form.OnPaint) return 1;
        RECT r;
        GetClientRect(window, &r);
        SetDCBrushColor(reinterpret_cast<HDC>(wParam), ToColorRef(form.Color));
        FillRect(reinterpret_cast<HDC>(wParam), &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
        return 1;
      }
      case WM_PAINT:
        Paint(form, window);
        return 0;
      case WM_SIZE:
        if (wParam != SIZE_MINIMIZED) {
          impl.ClientWidth = LOWORD(lParam);
          impl.ClientHeight = HIWORD(lParam);
        }
        break;
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
      case WM_RBUTTONDBLCLK:
      case WM_MBUTTONDBLCLK:
        // Held so that a release off the window still comes here and can cancel the move.
        SetCapture(window);
        form.MousePressed(*Button(message), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
      case WM_LBUTTONUP:
      case WM_RBUTTONUP:
      case WM_MBUTTONUP: {
        if ((wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0 && GetCapture() == window)
          ReleaseCapture();
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(window, &at);
        // The form opens the menu on the right button's release itself: DefWindowProc's WM_CONTEXTMENU
        // would ask a second time.
        form.MouseReleased(*Button(message), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), at.x, at.y);
        return 0;
      }
      case WM_CONTEXTMENU:
        // The keyboard's request (lParam -1); the mouse's over the client area was the release's. Over
        // the frame DefWindowProc opens the system menu.
        if (lParam == -1) {
          form.KeyPressed(0, true);
          return 0;
        }
        if (OverClientArea(window, lParam)) return 0;
        break;
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN: {
        const bool menuKey = IsMenuKey(wParam);
        if (!form.KeyPressed(KeyToShortCut(wParam), menuKey)) break;
        // The menu key's release must not ask for the menu a second time or enter the menu bar mode.
        if (menuKey) impl.MenuKeyDown = true;
        return 0;
      }
      case WM_KEYUP:
      case WM_SYSKEYUP:
        if (impl.MenuKeyDown && (wParam == VK_APPS || wParam == VK_F10)) {
          impl.MenuKeyDown = false;
          return 0;
        }
        break;
      case WM_CLOSE:
        form.CloseRequested();
        return 0;
      case WM_QUERYENDSESSION:
        return TRUE;
      case WM_ENDSESSION:
        // The session ends once this returns: the look is saved now, and nothing is shown.
        if (wParam) form.SessionEnding();
        return 0;
      case WM_DESTROY:
        impl.Window = nullptr;
        impl.Destroyed = true;
        form.Canvas.Impl().Window = nullptr;
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        return 0;
      default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  static void Paint(TForm& form, HWND window) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(window, &ps);
    TCanvas::TImpl& canvas = form.Canvas.Impl();
    const HDC heldDc = canvas.Dc;
    const bool ownedDc = canvas.OwnsDc;
    canvas.Dc = dc;
    canvas.OwnsDc = false;
    const bool failed = form.Painted();
    canvas.Dc = heldDc;
    canvas.OwnsDc = ownedDc;
    EndPaint(window, &ps);
    // The error box only after EndPaint: a modal loop inside the paint would paint again and again.
    if (failed) form.PaintEnded();
  }

  static bool OverClientArea(HWND window, LPARAM screenPoint) {
    POINT client{GET_X_LPARAM(screenPoint), GET_Y_LPARAM(screenPoint)};
    ScreenToClient(window, &client);
    RECT r;
    GetClientRect(window, &r);
    return PtInRect(&r, client) != FALSE;
  }
};

HWND CreateFormWindow(TForm& form, DWORD style) {
  return CreateWindowExW(0, FormClassName(), L"", style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                         CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleW(nullptr), &form);
}

}  // namespace

int FirstShowCommand(const STARTUPINFOW& startup, bool fixedSize) {
  // Nothing would paint a maximised fixed-size window beyond its client size.
  if (fixedSize && (startup.dwFlags & STARTF_USESHOWWINDOW) && startup.wShowWindow == SW_SHOWMAXIMIZED)
    return SW_SHOWNORMAL;
  return SW_SHOWDEFAULT;
}

const wchar_t* FormClassName() {
  static const ATOM atom = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    // A double click's second press comes as a press of its own.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = TFormWindow::Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hIcon = ProgramIcon(GetSystemMetrics(SM_CXICON));
    wc.hIconSm = ProgramIcon(GetSystemMetrics(SM_CXSMICON));
    wc.lpszClassName = kClassName;
    return RegisterClassExW(&wc);
  }();
  (void)atom;
  return kClassName;
}

TShortCut KeyToShortCut(WPARAM virtualKey) {
  // The Windows key makes no shortcut.
  if (GetKeyState(VK_LWIN) < 0 || GetKeyState(VK_RWIN) < 0) return 0;
  return KeyShortCut(static_cast<int>(virtualKey), GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0,
                     GetKeyState(VK_MENU) < 0);
}

DWORD TForm::TImpl::Style() const {
  DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN;
  if (Border.SystemMenu) style |= WS_SYSMENU;
  if (Border.Minimize) style |= WS_MINIMIZEBOX;
  if (Border.Maximize) style |= WS_MAXIMIZEBOX;
  if (!Border.FixedSize) style |= WS_THICKFRAME;
  return style;
}

void TForm::TImpl::ApplyClientSize() const {
  if (Window == nullptr) return;
  RECT r{0, 0, ClientWidth, ClientHeight};
  AdjustWindowRectEx(&r, Style(), FALSE, 0);
  SetWindowPos(Window, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND TForm::TImpl::Need(TForm& form) {
  if (Window != nullptr || Destroyed) return Window;
  // Made once, with the style that the description gave: Windows builds the system menu only for a
  // window created with WS_SYSMENU.
  Window = CreateFormWindow(form, Style());
  form.Canvas.Impl().Window = Window;
  if (Window == nullptr) return nullptr;
  SetWindowTextW(Window, Widen(Caption).c_str());
  if (ClientWidth == 0 && ClientHeight == 0) {
    RECT r;
    GetClientRect(Window, &r);
    ClientWidth = r.right;
    ClientHeight = r.bottom;
  } else {
    ApplyClientSize();
  }
  return Window;
}

TForm::TForm() : impl_(std::make_unique<TImpl>()) {}

TForm::~TForm() {
  if (impl_->Window) {
    SetWindowLongPtrW(impl_->Window, GWLP_USERDATA, 0);
    DestroyWindow(impl_->Window);
  }
  Canvas.Impl().Window = nullptr;
}

std::string TForm::Caption() const { return impl_->Caption; }

void TForm::SetCaption(const std::string& caption) {
  impl_->Caption = caption;
  if (impl_->Window) SetWindowTextW(impl_->Window, Widen(caption).c_str());
}

int TForm::ClientWidth() const { return impl_->ClientWidth; }
int TForm::ClientHeight() const { return impl_->ClientHeight; }

void TForm::SetClientWidth(int width) {
  impl_->ClientWidth = std::max(0, width);
  impl_->ApplyClientSize();
}

void TForm::SetClientHeight(int height) {
  impl_->ClientHeight = std::max(0, height);
  impl_->ApplyClientSize();
}

TPoint TForm::ClientOrigin() const {
  POINT origin{0, 0};
  if (const HWND window = impl_->Need(const_cast<TForm&>(*this))) ClientToScreen(window, &origin);
  return {origin.x, origin.y};
}

void TForm::ShowWindow(bool first) {
  const HWND window = impl_->Need(*this);
  if (window == nullptr) return;
  if (first && impl_->Border.CentreOnShow) {
    // The outer frame in the middle of the primary screen, never above or left of its corner.
    RECT r;
    GetWindowRect(window, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    const int x = std::max(0, (GetSystemMetrics(SM_CXSCREEN) - width) / 2);
    const int y = std::max(0, (GetSystemMetrics(SM_CYSCREEN) - height) / 2);
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // The main form's first show follows how the program was started (a shortcut set to minimised).
  int command = SW_SHOW;
  if (first && Application->MainForm() == this) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    GetStartupInfoW(&startup);
    command = FirstShowCommand(startup, impl_->Border.FixedSize);
  }
  ::ShowWindow(window, command);
  UpdateWindow(window);
}

void TForm::Hide() {
  if (impl_->Window) ::ShowWindow(impl_->Window, SW_HIDE);
}

bool TForm::Visible() const { return impl_->Window && IsWindowVisible(impl_->Window); }

win::HWND TForm::Handle() const { return ToHandle(impl_->Need(const_cast<TForm&>(*this))); }

void TForm::SetBorder(const TBorder& border) {
  impl_->Border = border;
  if (impl_->Window == nullptr) return;
  SetWindowLongPtrW(impl_->Window, GWL_STYLE, static_cast<LONG_PTR>(impl_->Style()));
  SetWindowPos(impl_->Window, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  impl_->ApplyClientSize();
}

// The window class carries the program's icons from its resources (the same picture, drawn at build
// time for each size), so every form has them already; a program without them keeps the default
// icon, which is no error.
void TForm::SetIcon(const std::string&) {}

}  // namespace vcl
