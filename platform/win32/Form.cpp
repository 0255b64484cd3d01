// The Win32 layer's window: one window of our class per form, whose messages become one call each on
// the form (press, release, key with its modifiers, close, the session's end, paint), and whose client
// area is drawn through GDI (GdiSurface.cpp). The layer implements the window, the fill and text, the
// menu (Menus.cpp), the boxes (MessageBox.cpp), the common dialogs, the message loop (Application.cpp)
// and the client area as screen readers see it (Accessible.cpp); what a key means, the centring, the
// lines, rectangles and text placement, the close rules and the run are api's.
#include <algorithm>

#include "Win32Impl.h"
// After <windows.h>, which it needs.
#include <windowsx.h>

namespace vcl {

namespace {

constexpr wchar_t kClassName[] = L"ZormiForm";

class TWin32Window;

// The window's own side, kept in its user data.
struct TWindowData {
  TForm& Form;
  TWin32Window& Port;
};

TWindowData* DataOf(HWND window) {
  return reinterpret_cast<TWindowData*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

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

class TWin32Window final : public TWindowPort {
 public:
  explicit TWin32Window(TForm& form) : data_{form, *this} {}
  ~TWin32Window() override {
    if (window_) {
      SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
      DestroyWindow(window_);
    }
    surface_.Window = nullptr;
  }
  TWin32Window(const TWin32Window&) = delete;
  TWin32Window& operator=(const TWin32Window&) = delete;

  TSurface& Surface() override { return surface_; }
  void SetCaption(const std::string& caption) override {
    caption_ = caption;
    if (window_) SetWindowTextW(window_, Widen(caption).c_str());
  }
  void SetBorder(const TWindowBorder& border) override {
    border_ = border;
    if (window_ == nullptr) return;
    SetWindowLongPtrW(window_, GWL_STYLE, static_cast<LONG_PTR>(Style()));
    SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    ApplyClientSize();
  }
  // The window class carries the program's icons from its resources (the same picture, drawn at build
  // time for each size), so every form has them already; a program without them keeps the default
  // icon, which is no error.
  void SetIcon(const std::string&) override {}
  void SetClientSize(int width, int height) override {
    clientWidth_ = width;
    clientHeight_ = height;
    ApplyClientSize();
  }
  int ClientWidth() const override { return clientWidth_; }
  int ClientHeight() const override { return clientHeight_; }
  TPoint ClientOrigin() override {
    POINT origin{0, 0};
    if (const HWND window = EnsureWindow()) ClientToScreen(window, &origin);
    return {origin.x, origin.y};
  }
  bool Placement(TRect& frame, TRect& screen) override {
    const HWND window = EnsureWindow();
    if (window == nullptr) return false;
    RECT r;
    GetWindowRect(window, &r);
    frame = {r.left, r.top, r.right, r.bottom};
    screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return true;
  }
  void MoveFrame(int x, int y) override {
    if (window_) SetWindowPos(window_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  void Show(bool first) override {
    const HWND window = EnsureWindow();
    if (window == nullptr) return;
    // The main form's first show follows how the program was started (a shortcut set to minimised).
    int command = SW_SHOW;
    if (first && Application->MainForm() == &data_.Form) {
      STARTUPINFOW startup{};
      startup.cb = sizeof(startup);
      GetStartupInfoW(&startup);
      command = FirstShowCommand(startup, border_.FixedSize);
    }
    ::ShowWindow(window, command);
    UpdateWindow(window);
  }
  void Hide() override {
    if (window_) ::ShowWindow(window_, SW_HIDE);
  }
  bool Visible() const override { return window_ && IsWindowVisible(window_); }
  win::HWND Handle() override { return ToHandle(EnsureWindow()); }
  void AccessibleCellsChanged(const std::vector<TPoint>& cells) override {
    NotifyCellsChanged(window_, data_.Form.AccessibleGrid(), cells);
  }

  // Windows calls this, and nothing may leave it by an exception: the form's entry points catch what
  // the handlers raise, and what is left (no memory for a string) ends in DefWindowProc.
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    try {
      if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
      }
      if (MenuIconMessage(message, lParam)) return TRUE;  // the popup menu's icons, drawn by its owner
      if (TWindowData* data = DataOf(window)) return data->Port.Handle(window, message, wParam, lParam);
    } catch (...) {
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

 private:
  // The window, made now if it is not there yet.
  HWND EnsureWindow() {
    if (window_ != nullptr || destroyed_) return window_;
    // Made once, with the style that the description gave: Windows builds the system menu only for a
    // window created with WS_SYSMENU.
    window_ = CreateWindowExW(0, FormClassName(), L"", Style(), CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleW(nullptr), &data_);
    surface_.Window = window_;
    if (window_ == nullptr) return nullptr;
    SetWindowTextW(window_, Widen(caption_).c_str());
    if (clientWidth_ == 0 && clientHeight_ == 0) {
      RECT r;
      GetClientRect(window_, &r);
      clientWidth_ = r.right;
      clientHeight_ = r.bottom;
    } else {
      ApplyClientSize();
    }
    return window_;
  }

  DWORD Style() const {
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN;
    if (border_.SystemMenu) style |= WS_SYSMENU;
    if (border_.Minimize) style |= WS_MINIMIZEBOX;
    if (border_.Maximize) style |= WS_MAXIMIZEBOX;
    if (!border_.FixedSize) style |= WS_THICKFRAME;
    return style;
  }

  // Sizes the window so that its client area is clientWidth_ x clientHeight_.
  void ApplyClientSize() const {
    if (window_ == nullptr) return;
    RECT r{0, 0, clientWidth_, clientHeight_};
    AdjustWindowRectEx(&r, Style(), FALSE, 0);
    SetWindowPos(window_, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TForm& form = data_.Form;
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
        Paint(window);
        return 0;
      case WM_SIZE:
        if (wParam != SIZE_MINIMIZED) {
          clientWidth_ = LOWORD(lParam);
          clientHeight_ = HIWORD(lParam);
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
        // The keyboard's request (lParam -1), as the menu key; the mouse's over the client area was the
        // release's. Over the frame DefWindowProc opens the system menu.
        if (lParam == -1) {
          form.KeyPressed(VK_APPS, {});
          return 0;
        }
        if (OverClientArea(window, lParam)) return 0;
        break;
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        if (!form.KeyPressed(static_cast<int>(wParam), KeysDown())) break;
        // The release of a key that opened the menu must not ask for it a second time or enter the menu
        // bar mode.
        if (wParam == VK_APPS || wParam == VK_F10) menuKeyDown_ = true;
        return 0;
      case WM_KEYUP:
      case WM_SYSKEYUP:
        if (menuKeyDown_ && (wParam == VK_APPS || wParam == VK_F10)) {
          menuKeyDown_ = false;
          return 0;
        }
        break;
      case WM_SETFOCUS:
        // The system tells readers that the window has the focus; this moves them on to the cell.
        NotifyFocusCell(window, form.AccessibleGrid());
        break;
      case WM_GETOBJECT:
        if (const std::optional<LRESULT> answer = accessible_.Answer(window, form, wParam, lParam))
          return *answer;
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
        accessible_.Disconnect();
        window_ = nullptr;
        destroyed_ = true;
        surface_.Window = nullptr;
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        return 0;
      default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }

  void Paint(HWND window) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(window, &ps);
    const HDC heldDc = surface_.Dc;
    const bool ownedDc = surface_.OwnsDc;
    surface_.Dc = dc;
    surface_.OwnsDc = false;
    const bool failed = data_.Form.RunOnPaint();
    surface_.Dc = heldDc;
    surface_.OwnsDc = ownedDc;
    EndPaint(window, &ps);
    // The error box only after EndPaint: a modal loop inside the paint would paint again and again.
    if (failed) data_.Form.PaintEnded();
  }

  static bool OverClientArea(HWND window, LPARAM screenPoint) {
    POINT client{GET_X_LPARAM(screenPoint), GET_Y_LPARAM(screenPoint)};
    ScreenToClient(window, &client);
    RECT r;
    GetClientRect(window, &r);
    return PtInRect(&r, client) != FALSE;
  }

  TWindowData data_;
  TGdiSurface surface_;
  TAccessibleClient accessible_;
  HWND window_ = nullptr;   // made when first needed (shown, or asked for as an owner)
  bool destroyed_ = false;  // it was, and is gone: not made again
  std::string caption_;
  TWindowBorder border_;
  int clientWidth_ = 0, clientHeight_ = 0;  // 0 x 0: the default size the window is made with
  bool menuKeyDown_ = false;                // the key that opened the menu: its release is ours too
};

}  // namespace

std::unique_ptr<TWindowPort> MakeWin32Window(TForm& form) { return std::make_unique<TWin32Window>(form); }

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
    wc.lpfnWndProc = TWin32Window::Proc;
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

TKeyModifiers KeysDown() {
  return {GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_MENU) < 0,
          GetKeyState(VK_LWIN) < 0 || GetKeyState(VK_RWIN) < 0};
}

}  // namespace vcl
