// The main window on the Win32 layer (under Wine), driven through its messages and read back from its
// pixels; the real menu, boxes and common dialogs answered as a user would (see WindowTesting.h).
#pragma once

#include "ExePath.h"
#include "MainWin.h"
#include "Win32Impl.h"
// After <windows.h>.
#include <colordlg.h>
#include <dlgs.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "TempDir.h"
#include "Win32Drive.h"
#include "WindowTesting.h"

namespace window_testing {

using win32_testing::Pump;
using win32_testing::WindowText;

class TWindow : public TAnswers {
 public:
  explicit TWindow(const char* ini = nullptr) {
    // A static initializer runs once in a process, however many windows the tests create.
    static const bool initialized = [] {
      vcl::Application->Initialize();
      vcl::Application->Title = "Зорми";
      return true;
    }();
    (void)initialized;
    SetExeDir(dir_.Path().string());
    if (ini != nullptr) vcl::testing::WriteBytes(IniPath(), ini);
    // Wine makes no sound: the beep is counted here.
    win::SetMessageBeepHook([this](win::UINT type) { beeps.push_back(type); });
    // A timer callback gets no user pointer, so Tick finds the driver through this static; one
    // driver can therefore be alive at a time.
    current_ = this;
    // With no window given, Windows picks the timer's id and returns it, and KillTimer needs that
    // value. Ticks arrive when a loop of this thread dispatches messages.
    timer_ = SetTimer(nullptr, 0, 20, Tick);
    // The form comes last, when the application is initialized and the timer is ready to answer.
    form_ = std::make_unique<TMainFrm>();
  }
  ~TWindow() {
    // The form goes first, while the timer, the beep hook and the executable's name are still in
    // place for it.
    form_.reset();
    KillTimer(nullptr, timer_);
    current_ = nullptr;
    win::SetMessageBeepHook({});
    vcl::SetExeNameForTesting({});
  }

  // The "directory" is now a plain file, so no Zormi.ini can be made under it. FormShow works out
  // the settings path, so this has to be called before Start.
  void BlockSaves() {
    const std::string blocker = dir_.File("blocker");
    vcl::testing::WriteBytes(blocker, "x");
    SetExeDir(blocker);
  }

  TMainFrm& Form() { return *form_; }
  HWND Window() const { return vcl::ToHwnd(form_->Handle()); }

  void Start() {
    form_->Show();
    SetForegroundWindow(Window());
    Pump();
  }

  void Press(vcl::TMouseButton button, int x, int y) {
    Send(ForButton(button, WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN), ButtonFlag(button), x, y);
  }
  void Release(vcl::TMouseButton button, int x, int y) {
    Send(ForButton(button, WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP), 0, x, y);
  }
  void DoublePress(vcl::TMouseButton button, int x, int y) {
    Send(ForButton(button, WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK), ButtonFlag(button), x, y);
  }
  void Key(TKey key) {
    switch (key) {
      case TKey::F5:
      case TKey::Escape: {
        const WPARAM vk = key == TKey::F5 ? VK_F5 : VK_ESCAPE;
        Send(WM_KEYDOWN, vk, 0, 0);
        if (IsWindow(Window())) Send(WM_KEYUP, vk, 0, 0);
        return;
      }
      case TKey::MenuKey:
        Send(WM_KEYDOWN, VK_APPS, 0, 0);
        Send(WM_KEYUP, VK_APPS, 0, 0);
        return;
      case TKey::ShiftF10:
        SetKeyDown(VK_SHIFT, true);
        Send(WM_SYSKEYDOWN, VK_F10, 0, 0);
        SetKeyDown(VK_SHIFT, false);
        Send(WM_SYSKEYUP, VK_F10, 0, 0);
        return;
      default:
        break;
    }
    // The arrows as Windows sends them: the arrow keys' own with the extended-key flag, the keypad's
    // without it (VK_LEFT with Num Lock off, VK_NUMPAD4 with it on); Alt's as system keys.
    const struct {
      TKey key;
      WPARAM vk;
      bool extended;
      int modifier;  // the modifier key held, 0 for none
    } strokes[] = {
        {TKey::Left, VK_LEFT, true, 0},
        {TKey::Up, VK_UP, true, 0},
        {TKey::Right, VK_RIGHT, true, 0},
        {TKey::Down, VK_DOWN, true, 0},
        {TKey::CtrlLeft, VK_LEFT, true, VK_CONTROL},
        {TKey::AltUp, VK_UP, true, VK_MENU},
        {TKey::PadLeft, VK_LEFT, false, 0},
        {TKey::PadUp, VK_UP, false, 0},
        {TKey::PadRight, VK_RIGHT, false, 0},
        {TKey::PadDown, VK_DOWN, false, 0},
        {TKey::Pad4, VK_NUMPAD4, false, 0},
        {TKey::Pad8, VK_NUMPAD8, false, 0},
        {TKey::Pad6, VK_NUMPAD6, false, 0},
        {TKey::Pad2, VK_NUMPAD2, false, 0},
    };
    for (const auto& s : strokes) {
      if (s.key != key) continue;
      const bool alt = s.modifier == VK_MENU;
      // lParam's high word: the extended-key flag (bit 24) and the Alt context (bit 29).
      const int high = (s.extended ? 0x0100 : 0) | (alt ? 0x2000 : 0);
      if (s.modifier != 0) SetKeyDown(s.modifier, true);
      Send(alt ? WM_SYSKEYDOWN : WM_KEYDOWN, s.vk, 1, high);
      Send(alt ? WM_SYSKEYUP : WM_KEYUP, s.vk, 1, high | 0xC000);
      if (s.modifier != 0) SetKeyDown(s.modifier, false);
      return;
    }
  }

  TScreen Screen() const {
    RECT client;
    GetClientRect(Window(), &client);
    TScreen screen{client.right, client.bottom, {}};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = screen.width;
    info.bmiHeader.biHeight = -screen.height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HDC window = GetDC(Window());
    const HDC memory = CreateCompatibleDC(window);
    const HBITMAP bitmap = CreateDIBSection(window, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, screen.width, screen.height, window, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* bgra = static_cast<const BYTE*>(bits);
    for (int i = 0; i < screen.width * screen.height; ++i, bgra += 4)
      screen.pixels.push_back({bgra[2], bgra[1], bgra[0]});
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(Window(), window);
    return screen;
  }
  void Uncover() {
    InvalidateRect(Window(), nullptr, FALSE);
    UpdateWindow(Window());
  }
  // Posted, as taskkill and the session do, and handled by whatever loop runs.
  void RequestClose() {
    PostMessageW(Window(), WM_CLOSE, 0, 0);
    Pump();
  }

  bool Visible() const { return IsWindowVisible(Window()) != FALSE; }
  std::string Caption() const { return WindowText(Window()); }
  std::optional<TFrame> Frame() const {
    const LONG style = GetWindowLongW(Window(), GWL_STYLE);
    return TFrame{(style & WS_SYSMENU) != 0, (style & WS_MINIMIZEBOX) != 0, (style & WS_MAXIMIZEBOX) != 0,
                  (style & WS_THICKFRAME) != 0};
  }
  vcl::TPoint ClientOrigin() const {
    POINT p{0, 0};
    ClientToScreen(Window(), &p);
    return {p.x, p.y};
  }
  std::string IniPath() const { return exeDir_ + "\\Zormi.ini"; }
  std::string IniText() const {
    return std::filesystem::exists(IniPath()) ? vcl::testing::ReadBytes(IniPath()) : "(none)";
  }
  std::vector<std::string> MenuRows() {
    std::vector<std::string> rows;
    Describe(vcl::NativeMenu(form_->PopupMenu), rows, "");
    return rows;
  }

 private:
  // The one of three values that belongs to the button: left, right, middle.
  template <typename T>
  static T ForButton(vcl::TMouseButton button, T left, T right, T middle) {
    return button == vcl::mbLeft ? left : button == vcl::mbRight ? right : middle;
  }
  static WPARAM ButtonFlag(vcl::TMouseButton button) {
    return ForButton<WPARAM>(button, MK_LBUTTON, MK_RBUTTON, MK_MBUTTON);
  }
  // A modifier key (VK_SHIFT, VK_CONTROL, VK_MENU) and its left one held or not, as GetKeyState reads it.
  static void SetKeyDown(int modifier, bool down) {
    BYTE keys[256];
    GetKeyboardState(keys);
    const int left = modifier == VK_SHIFT ? VK_LSHIFT : modifier == VK_CONTROL ? VK_LCONTROL : VK_LMENU;
    keys[modifier] = keys[left] = down ? 0x80 : 0;
    SetKeyboardState(keys);
  }
  static void Describe(HMENU menu, std::vector<std::string>& rows, const std::string& indent) {
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      wchar_t text[128] = L"";
      MENUITEMINFOW item{};
      item.cbSize = sizeof(item);
      item.fMask = MIIM_STRING | MIIM_SUBMENU | MIIM_FTYPE;
      item.dwTypeData = text;
      item.cch = 128;
      GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &item);
      rows.push_back(indent + ((item.fType & MFT_SEPARATOR) ? std::string("-") : vcl::Narrow(text)));
      if (item.hSubMenu != nullptr) Describe(item.hSubMenu, rows, indent + "  ");
    }
  }
  void SetExeDir(const std::string& dir) {
    exeDir_ = dir;
    vcl::SetExeNameForTesting(dir + "\\zormi.exe");
  }
  void Send(UINT message, WPARAM wParam, int x, int y) {
    SendMessageW(Window(), message, wParam, MAKELPARAM(x, y));
    // A menu the message opened has closed by now: the next one is another, whatever its handle.
    menuSeen_ = false;
    Pump();
  }
  // The keys that choose the item at path: each item's place among the items the arrow keys stop
  // at (not the separators), Right into a submenu, Enter on the last.
  std::vector<WPARAM> KeysFor(const std::vector<std::string>& path) const {
    std::vector<WPARAM> keys;
    const vcl::TMenuItem* parent = &form_->PopupMenu.Items;
    for (std::size_t depth = 0; depth < path.size(); ++depth) {
      int place = 0;
      const vcl::TMenuItem* found = nullptr;
      for (const auto& item : parent->Items) {
        if (item->Name == path[depth]) {
          found = item.get();
          break;
        }
        if (!item->IsLine()) ++place;
      }
      if (found == nullptr) {
        ADD_FAILURE() << "no menu item " << path[depth];
        return {VK_ESCAPE};
      }
      // A menu opens with nothing selected, a submenu on its first item.
      keys.insert(keys.end(), static_cast<std::size_t>(depth == 0 ? place + 1 : place), VK_DOWN);
      keys.push_back(depth + 1 < path.size() ? VK_RIGHT : VK_RETURN);
      parent = found;
    }
    return keys;
  }

  // Called every few milliseconds from the thread's timer, inside whatever loop runs.
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (current_ != nullptr && !current_->answering_) {
      current_->answering_ = true;
      current_->Answer();
      current_->answering_ = false;
    }
  }
  void Answer() {
    if (pending_ != nullptr) {
      // Presses a button once the dialog has taken the input queued before, so that it saw it.
      if (HIWORD(GetQueueStatus(QS_INPUT)) != 0) return;
      if (IsWindow(pending_)) PostMessageW(pending_, WM_COMMAND, MAKEWPARAM(pendingButton_, BN_CLICKED), 0);
      pending_ = nullptr;
      return;
    }
    const HWND menu = FindWindowW(L"#32768", nullptr);
    const bool menuUp = menu != nullptr && IsWindowVisible(menu);
    if (menuUp && !menuSeen_) {
      RECT r;
      GetWindowRect(menu, &r);
      menus.push_back({r.left, r.top});
      if (menuDuring) menuDuring();
      win32_testing::MenuKeys(Window(),
                              menuPath.empty() ? std::vector<WPARAM>{VK_ESCAPE} : KeysFor(menuPath));
      menuPath.clear();
    }
    menuSeen_ = menuUp;
    if (menuUp) return;
    EnumThreadWindows(GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(this));
  }
  static BOOL CALLBACK FindDialog(HWND window, LPARAM self) {
    auto* driver = reinterpret_cast<TWindow*>(self);
    wchar_t cls[32] = L"";
    GetClassNameW(window, cls, 32);
    // The mark goes with the window: a later one with the same handle is answered too.
    if (std::wstring_view(cls) != L"#32770" || !IsWindowVisible(window) ||
        GetPropW(window, kAnswered) != nullptr)
      return TRUE;
    SetPropW(window, kAnswered, reinterpret_cast<HANDLE>(1));
    driver->AnswerDialog(window);
    return FALSE;
  }
  void AnswerDialog(HWND dialog) {
    const bool colour = GetDlgItem(dialog, COLOR_RED) != nullptr, font = GetDlgItem(dialog, cmb1) != nullptr;
    if (!colour && !font) {  // a message box: its text is the static 0xFFFF
      boxes.push_back(WindowText(dialog) + " | " + WindowText(GetDlgItem(dialog, 0xFFFF)));
      if (boxDuring) boxDuring();
      const bool question = GetDlgItem(dialog, IDYES) != nullptr;
      PressLater(dialog, boxAnswer != 0 ? boxAnswer : question ? IDNO : IDOK);
      return;
    }
    const TDialogPlan plan = std::exchange(dialogPlan, std::nullopt).value_or(TDialogPlan{});
    ++dialogSeen.count;
    if (colour) {
      dialogSeen.colour = {static_cast<int>(GetDlgItemInt(dialog, COLOR_RED, nullptr, FALSE)),
                           static_cast<int>(GetDlgItemInt(dialog, COLOR_GREEN, nullptr, FALSE)),
                           static_cast<int>(GetDlgItemInt(dialog, COLOR_BLUE, nullptr, FALSE))};
      if (plan.colour) {
        SetDlgItemInt(dialog, COLOR_RED, static_cast<UINT>(plan.colour->r), FALSE);
        SetDlgItemInt(dialog, COLOR_GREEN, static_cast<UINT>(plan.colour->g), FALSE);
        SetDlgItemInt(dialog, COLOR_BLUE, static_cast<UINT>(plan.colour->b), FALSE);
      }
      if (plan.addCustom) SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(COLOR_ADD, BN_CLICKED), 0);
    } else {
      wchar_t text[64] = L"";
      GetDlgItemTextW(dialog, cmb3, text, 64);
      dialogSeen.size = _wtoi(text);
      GetDlgItemTextW(dialog, cmb1, text, 64);
      dialogSeen.face = vcl::Narrow(text);
      if (!plan.face.empty()) Pick(dialog, cmb1, vcl::Widen(plan.face));
      if (plan.size != 0) Pick(dialog, cmb3, std::to_wstring(plan.size));
      if (plan.underline) SendDlgItemMessageW(dialog, chx2, BM_CLICK, 0, 0);
    }
    if (plan.during) plan.during();
    PressLater(dialog, plan.ok ? IDOK : IDCANCEL);
  }
  static void Pick(HWND dialog, int list, const std::wstring& text) {
    EXPECT_NE(win32_testing::Pick(dialog, list, text), CB_ERR) << vcl::Narrow(text);
  }
  void PressLater(HWND dialog, int button) {
    pending_ = dialog;
    pendingButton_ = button;
  }

  static constexpr const wchar_t* kAnswered = L"ZormiTestAnswered";
  static inline TWindow* current_ = nullptr;
  vcl::testing::TempDir dir_;
  std::string exeDir_;
  UINT_PTR timer_ = 0;
  bool answering_ = false, menuSeen_ = false;
  HWND pending_ = nullptr;
  int pendingButton_ = 0;
  std::unique_ptr<TMainFrm> form_;
};

}  // namespace window_testing
