// What only the Win32 layer's main window has (its behaviour is in tests/window's table): Windows'
// own boxes, menu and fonts, the desktop's palette, the session's end, modal loops under Windows'
// own messages; driven through its messages and read back from its pixels.
#include "ExePath.h"
#include "FilePath.h"
#include "MainWin.h"
#include "TempDir.h"
#include "Win32Drive.h"
#include "Win32Impl.h"
// After <windows.h>.
#include <colordlg.h>
#include <dlgs.h>
#include <gtest/gtest.h>
#include <oleacc.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace {

using vcl::Narrow;

using win32_testing::MenuKeys;
using win32_testing::Pick;
using win32_testing::Pump;
using win32_testing::WindowText;

// Runs drive on every dialog box (message boxes and common dialogs alike) as it first becomes
// active. drive must end the box, or the test would hang in it.
class TDialogDriver {
 public:
  explicit TDialogDriver(std::function<void(HWND)> drive) : drive_(std::move(drive)) {
    current_ = this;
    hook_ = SetWindowsHookExW(WH_CBT, Hook, nullptr, GetCurrentThreadId());
  }
  ~TDialogDriver() {
    UnhookWindowsHookEx(hook_);
    current_ = nullptr;
  }
  int Count() const { return static_cast<int>(seen_.size()); }

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE && current_ != nullptr) {
      const HWND window = reinterpret_cast<HWND>(wParam);
      wchar_t cls[32] = L"";
      GetClassNameW(window, cls, 32);
      if (std::wstring_view(cls) == L"#32770" && current_->seen_.insert(window).second)
        current_->drive_(window);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }

  static inline TDialogDriver* current_ = nullptr;
  std::function<void(HWND)> drive_;
  std::set<HWND> seen_;
  HHOOK hook_ = nullptr;
};

void Press(HWND dialog, int id) { PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

// Runs drive while the popup menu is open (once it is up), then closes whatever is left of it.
class TMenuDriver {
 public:
  explicit TMenuDriver(std::function<void(HWND menu)> drive) : drive_(std::move(drive)) {
    current_ = this;
    timer_ = SetTimer(nullptr, 0, 20, Tick);
  }
  ~TMenuDriver() {
    KillTimer(nullptr, timer_);
    current_ = nullptr;
  }
  bool Opened() const { return opened_; }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (current_ == nullptr || current_->done_) return;
    const HWND menu = FindWindowW(L"#32768", nullptr);
    if (menu == nullptr || !IsWindowVisible(menu)) return;
    current_->opened_ = current_->done_ = true;
    current_->drive_(menu);
  }

  static inline TMenuDriver* current_ = nullptr;
  std::function<void(HWND)> drive_;
  UINT_PTR timer_ = 0;
  bool opened_ = false, done_ = false;
};

class Win32Window : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    vcl::Application->Initialize();
    vcl::Application->Title = "Зорми";
  }

  void SetUp() override {
    vcl::SetExeNameForTesting(dir_.File("zormi.exe"));
    // Wine makes no sound: the beep is counted here.
    win::SetMessageBeepHook([this](win::UINT type) { beeps.push_back(type); });
  }

  void TearDown() override {
    form.reset();
    win::SetMessageBeepHook({});
    vcl::SetExeNameForTesting({});
  }

  std::string IniPath() const { return dir_.File("Zormi.ini"); }
  void WriteIni(const std::string& text) { vcl::testing::WriteBytes(IniPath(), text); }
  std::string ReadIni() const { return vcl::testing::ReadBytes(IniPath()); }

  void Start() {
    form = std::make_unique<TMainFrm>();
    form->Show();
    SetForegroundWindow(Window());
    Pump();
  }
  HWND Window() const { return vcl::ToHwnd(form->Handle()); }

  COLORREF Pixel(int x, int y) const {
    const HDC dc = GetDC(Window());
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(Window(), dc);
    return c;
  }
  void Mark(int x, int y, COLORREF c) const {
    const HDC dc = GetDC(Window());
    SetPixel(dc, x, y, c);
    ReleaseDC(Window(), dc);
  }
  void Send(UINT message, WPARAM wParam, int x, int y) {
    SendMessageW(Window(), message, wParam, MAKELPARAM(x, y));
    Pump();
  }
  void Click(int x, int y) {
    Send(WM_LBUTTONDOWN, MK_LBUTTON, x, y);
    Send(WM_LBUTTONUP, 0, x, y);
  }

  // A tile's raised edges, face and frame, or a gap's flat colour, at cell (col, row).
  void ExpectCell(int col, int row, bool tile, COLORREF face, COLORREF light, COLORREF back) const {
    const int L = (col - 1) * 50, T = (row - 1) * 50;
    SCOPED_TRACE("cell " + std::to_string(col) + "," + std::to_string(row));
    if (!tile) {
      for (const auto& [x, y] : {std::pair{0, 0}, {49, 0}, {0, 49}, {49, 49}, {1, 1}, {5, 5}, {48, 48}})
        EXPECT_EQ(Pixel(L + x, T + y), back) << x << "," << y;
      return;
    }
    const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME), black = RGB(0, 0, 0);
    EXPECT_EQ(Pixel(L, T), frame);
    EXPECT_EQ(Pixel(L + 48, T + 48), frame);
    EXPECT_EQ(Pixel(L + 1, T + 1), light);
    EXPECT_EQ(Pixel(L + 48, T + 1), light);  // the light line covers the frame here
    EXPECT_EQ(Pixel(L + 1, T + 48), light);
    EXPECT_EQ(Pixel(L + 49, T), black);
    EXPECT_EQ(Pixel(L, T + 49), black);
    EXPECT_EQ(Pixel(L + 49, T + 49), black);
    EXPECT_EQ(Pixel(L + 4, T + 4), face);
    EXPECT_EQ(Pixel(L + 45, T + 45), face);
  }

  std::unique_ptr<TMainFrm> form;
  std::vector<win::UINT> beeps;

 private:
  vcl::testing::TempDir dir_;
};

TEST_F(Win32Window, OpensCentredWithCrispNumbersInMsSansSerif) {
  Start();
  // The first test of the file, so no dialog has run yet in this process: the first frame needs
  // no comdlg32, which comes with the first dialog.
  EXPECT_EQ(GetModuleHandleW(L"comdlg32.dll"), nullptr) << "comdlg32 loaded at start-up";
  EXPECT_EQ(GetModuleHandleW(L"oleacc.dll"), nullptr) << "oleacc loaded at start-up";
  EXPECT_EQ(form->ImageList.Drawn(), nullptr) << "menu icons drawn before the menu opened";
  RECT outer;
  GetWindowRect(Window(), &outer);
  EXPECT_TRUE(GetWindowLongW(Window(), GWL_STYLE) & WS_CAPTION);
  EXPECT_EQ(outer.left, std::max(0L, (GetSystemMetrics(SM_CXSCREEN) - (outer.right - outer.left)) / 2));
  EXPECT_EQ(outer.top, std::max(0L, (GetSystemMetrics(SM_CYSCREEN) - (outer.bottom - outer.top)) / 2));

  // Black numbers in the middle of the tiles, in MS Sans Serif 8 as on Windows: crisp, so that a
  // tile's face holds only its colour and black, never a shade between them.
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  LOGFONTW lf = vcl::ToLogFont(form->NumberFont);
  const HFONT font = CreateFontIndirectW(&lf);
  const HDC dc = GetDC(Window());
  const HGDIOBJ old = SelectObject(dc, font);
  wchar_t faceName[LF_FACESIZE] = L"";
  GetTextFaceW(dc, LF_FACESIZE, faceName);
  SelectObject(dc, old);
  ReleaseDC(Window(), dc);
  DeleteObject(font);
  EXPECT_EQ(Narrow(faceName), "MS Sans Serif");
  EXPECT_EQ(lf.lfHeight, -11);
  for (int cell = 0; cell < 15; ++cell) {
    const int L = cell % 4 * 50, T = cell / 4 * 50;
    int dark = 0, other = 0;
    for (int x = L + 4; x < L + 46; ++x)
      for (int y = T + 4; y < T + 46; ++y) {
        const COLORREF c = Pixel(x, y);
        dark += c == RGB(0, 0, 0);
        other += c != RGB(0, 0, 0) && c != face;
      }
    EXPECT_GT(dark, 5) << "tile " << cell + 1;
    EXPECT_EQ(other, 0) << "tile " << cell + 1;
  }
}

// A system colour follows the desktop's palette, also when it changes; the face of Windows 10 and
// 11 gets a white edge.
TEST_F(Win32Window, ASystemColourFollowsTheDesktopsPalette) {
  WriteIni("[Form]\r\nBkColor=255\r\n");
  Start();
  const COLORREF red = RGB(255, 0, 0);
  const int element = COLOR_BTNFACE;
  const COLORREF saved = GetSysColor(COLOR_BTNFACE);
  for (const auto& [chosen, light] :
       {std::pair{RGB(30, 160, 90), RGB(157, 255, 217)}, std::pair{RGB(240, 240, 240), RGB(255, 255, 255)}}) {
    SetSysColors(1, &element, &chosen);
    form->LightColor = LightenColor(form->BlockColor);
    form->PaintBoard();
    Pump();
    ExpectCell(1, 1, true, chosen, light, red);
    ExpectCell(4, 4, false, 0, 0, red);
  }
  SetSysColors(1, &element, &saved);
}

// The box's buttons by their ids, the default one first, and whether it shows that system icon.
std::vector<int> BoxButtons(HWND box) {
  std::vector<int> ids{0};
  for (const int id : {IDOK, IDCANCEL, IDYES, IDNO})
    if (const HWND button = GetDlgItem(box, id)) {
      ids.push_back(id);
      if ((GetWindowLongW(button, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON) ids[0] = id;
    }
  return ids;
}
bool ShowsIcon(HWND box, WORD icon) {
  const HICON wanted = LoadIconW(nullptr, MAKEINTRESOURCEW(icon));
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
    if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
        reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0)) == wanted)
      return true;
  return false;
}

// Presses a button of a box from a timer once the box has taken the input already queued; whether
// the box was still there by then is kept.
HWND PendingBox = nullptr;
int PendingButton = 0;
bool PendingBoxWasOpen = false;
std::vector<int> PendingBoxButtons;  // as the box showed them, once up
void CALLBACK PressPending(HWND, UINT, UINT_PTR timer, DWORD) {
  if (HIWORD(GetQueueStatus(QS_INPUT)) != 0) return;
  KillTimer(nullptr, timer);
  PendingBoxWasOpen = IsWindow(PendingBox) && IsWindowVisible(PendingBox);
  PendingBoxButtons = PendingBoxWasOpen ? BoxButtons(PendingBox) : std::vector<int>{};
  Press(PendingBox, PendingButton);
}
void PressLater(HWND box, int button) {
  PendingBox = box;
  PendingButton = button;
  PendingBoxWasOpen = false;
  SetTimer(nullptr, 0, 50, PressPending);
}

void TapKey(WORD key) {
  INPUT input[2]{};
  input[0].type = input[1].type = INPUT_KEYBOARD;
  input[0].ki.wVk = input[1].ki.wVk = key;
  input[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, input, sizeof(INPUT));
}

// The question is Windows' own box: Yes, the default, and No, the information icon, its owner
// disabled; F5 typed goes to the box, never to the board behind it; Esc and the close box do nothing.
TEST_F(Win32Window, TheQuestionIsAModalYesNoBoxWithNoOtherWayOut) {
  Start();
  form->GameOver = false;
  Board.SlideTiles(3, 4);
  bool ownerDisabled = false, icon = false;
  TDialogDriver driver([&](HWND box) {
    ownerDisabled = !IsWindowEnabled(Window());
    icon = ShowsIcon(box, 32516);  // IDI_INFORMATION
    TapKey(VK_F5);
    TapKey(VK_ESCAPE);
    PostMessageW(box, WM_CLOSE, 0, 0);
    PressLater(box, IDNO);
  });
  Click(180, 185);
  EXPECT_EQ(driver.Count(), 1);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_EQ(PendingBoxButtons, (std::vector<int>{IDYES, IDYES, IDNO})) << "Yes, the default, and No";
  EXPECT_TRUE(icon);
  EXPECT_TRUE(PendingBoxWasOpen) << "Esc or the close box ended it";
  EXPECT_TRUE(Board.IsSolved());
}

// Each dialog's Cancel draws nothing at all, not even the same pixels: a pixel marked on the screen
// stays. The font dialog opens on the number font, which is installed here.
TEST_F(Win32Window, CancelDrawsNothing) {
  Start();
  const COLORREF marker = RGB(1, 2, 3);
  Mark(25, 10, marker);
  std::string faceShown, sizeShown;
  TDialogDriver driver([&](HWND dialog) {
    if (GetDlgItem(dialog, cmb1) != nullptr) {
      wchar_t text[64] = L"";
      GetDlgItemTextW(dialog, cmb1, text, 64);
      faceShown = Narrow(text);
      GetDlgItemTextW(dialog, cmb3, text, 64);
      sizeShown = Narrow(text);
    }
    Press(dialog, IDCANCEL);
  });
  form->NewFont(nullptr);
  form->NewBkColor(nullptr);
  form->NewBlockColor(nullptr);
  EXPECT_EQ(driver.Count(), 3);
  EXPECT_EQ(faceShown, "MS Sans Serif");
  EXPECT_EQ(sizeShown, "8");
  EXPECT_EQ(Pixel(25, 10), marker);
}

// Each item's icon (the items' texts are in the behaviour table).
TEST_F(Win32Window, MenuHoldsItsItemsIcons) {
  Start();
  const HMENU menu = vcl::NativeMenu(form->PopupMenu);
  const auto item = [](HMENU m, UINT pos) {
    wchar_t text[128] = L"";
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STRING | MIIM_BITMAP | MIIM_SUBMENU | MIIM_FTYPE;
    info.dwTypeData = text;
    info.cch = 128;
    GetMenuItemInfoW(m, pos, TRUE, &info);
    return std::tuple{(info.fType & MFT_SEPARATOR) ? std::string("-") : Narrow(text), info.hbmpItem,
                      info.hSubMenu};
  };
  const struct {
    HMENU (*menu)(HMENU);
    UINT pos;
    const char* text;
    bool icon;
    int image = -1;
  } rows[] = {
      {[](HMENU m) { return m; }, 0, "Новая игра\tF5", true, 0},
      {[](HMENU m) { return m; }, 1, "&Настройка", true, 1},
      {[](HMENU m) { return m; }, 2, "-", false},
      {[](HMENU m) { return m; }, 3, "Выход\tEsc", true, 2},
      {[](HMENU m) { return GetSubMenu(m, 1); }, 0, "Шрифт...", true, 3},
      {[](HMENU m) { return GetSubMenu(m, 1); }, 1, "Цвет фона...", true, 4},
      {[](HMENU m) { return GetSubMenu(m, 1); }, 2, "Цвет блоков...", true, 5},
      {[](HMENU m) { return GetSubMenu(m, 1); }, 3, "-", false},
      {[](HMENU m) { return GetSubMenu(m, 1); }, 4, "По умолчанию", true, 6},
  };
  EXPECT_EQ(GetMenuItemCount(menu), 4);
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(menu, 1)), 5);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    const auto [text, bitmap, submenu] = item(row.menu(menu), row.pos);
    if (!row.icon) {
      EXPECT_EQ(text, "-");
      continue;
    }
    // The image list's icon: 20 x 20, 32 bits, with transparent and opaque pixels.
    const HBITMAP icon = vcl::ImageBitmap(form->ImageList, row.image);
    DIBSECTION dib{};
    ASSERT_EQ(GetObjectW(icon, sizeof(dib), &dib), static_cast<int>(sizeof(dib)));
    EXPECT_EQ(dib.dsBm.bmWidth, 20);
    EXPECT_EQ(dib.dsBm.bmHeight, 20);
    ASSERT_EQ(dib.dsBm.bmBitsPixel, 32);
    std::set<int> alphas;
    const auto* bits = static_cast<const BYTE*>(dib.dsBm.bmBits);
    for (int i = 0; i < 400; ++i) alphas.insert(bits[i * 4 + 3]);
    EXPECT_TRUE(alphas.count(0) && alphas.count(255));
    // Drawn by the form, which the menu asks for it (see MenuIconsBlendOntoTheItemAsShown).
    EXPECT_EQ(bitmap, HBMMENU_CALLBACK);
  }
  EXPECT_NE(std::get<2>(item(menu, 1)), nullptr);
}

// The open menu's pixels, read from a timer once its first item is highlighted; then Esc.
struct TMenuShot {
  HWND Menu = nullptr;
  HMENU Items = nullptr;
  HWND Owner = nullptr;
  int Width = 0, Height = 0;
  std::vector<COLORREF> Pixels;
  std::vector<RECT> ItemRects;  // in the menu window's coordinates
  COLORREF At(int x, int y) const { return Pixels[static_cast<std::size_t>(y * Width + x)]; }
};
TMenuShot MenuShot;
void CALLBACK TakeMenuShot(HWND, UINT, UINT_PTR timer, DWORD) {
  TMenuShot& shot = MenuShot;
  if (!(GetMenuState(shot.Items, 0, MF_BYPOSITION) & MF_HILITE)) return;
  KillTimer(nullptr, timer);
  RECT window;
  GetWindowRect(shot.Menu, &window);
  shot.Width = window.right - window.left;
  shot.Height = window.bottom - window.top;
  const HDC dc = GetDC(shot.Menu);
  shot.Pixels.clear();
  for (int y = 0; y < shot.Height; ++y)
    for (int x = 0; x < shot.Width; ++x) shot.Pixels.push_back(GetPixel(dc, x, y));
  ReleaseDC(shot.Menu, dc);
  for (int i = 0; i < GetMenuItemCount(shot.Items); ++i) {
    RECT r{};
    GetMenuItemRect(nullptr, shot.Items, static_cast<UINT>(i), &r);
    OffsetRect(&r, -window.left, -window.top);
    shot.ItemRects.push_back(r);
  }
  MenuKeys(shot.Owner, {VK_ESCAPE});
}

// Opens the menu with the right button, highlights its first item and takes MenuShot.
void ShootMenu(HWND owner, vcl::TPopupMenu& popup) {
  MenuShot = {};
  MenuShot.Owner = owner;
  TMenuDriver menu([&](HWND m) {
    MenuShot.Menu = m;
    MenuShot.Items = vcl::NativeMenu(popup);
    MenuKeys(owner, {VK_DOWN});
    SetTimer(nullptr, 0, 50, TakeMenuShot);
  });
  SendMessageW(owner, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(60, 70));
  SendMessageW(owner, WM_RBUTTONUP, 0, MAKELPARAM(60, 70));
  Pump();
  EXPECT_TRUE(menu.Opened());
}

// Where in the item the icon shows as its premultiplied pixels over the item's own background
// (the colour most of the item has), to within GDI's rounding; nothing if it shows nowhere.
std::optional<POINT> FindIcon(const TMenuShot& shot, const RECT& item, HBITMAP icon, COLORREF* back) {
  DIBSECTION dib{};
  GetObjectW(icon, sizeof(dib), &dib);
  const int w = dib.dsBm.bmWidth, h = dib.dsBm.bmHeight;
  const auto* bits = static_cast<const BYTE*>(dib.dsBm.bmBits);
  std::map<COLORREF, int> counts;
  for (int y = item.top; y < item.bottom; ++y)
    for (int x = item.left; x < item.right; ++x) ++counts[shot.At(x, y)];
  const COLORREF bg = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                        return a.second < b.second;
                      })->first;
  *back = bg;
  const auto within = [](int a, int b) { return std::abs(a - b) <= 2; };
  for (int top = item.top; top + h <= item.bottom; ++top)
    for (int left = item.left; left + w <= item.right; ++left) {
      bool all = true;
      for (int i = 0; all && i < w * h; ++i) {
        const BYTE* p = bits + i * 4;
        const COLORREF got = shot.At(left + i % w, top + i / w);
        const auto blend = [&](int c, int b) { return c + (b * (255 - p[3]) + 127) / 255; };
        all = within(GetRValue(got), blend(p[2], GetRValue(bg))) &&
              within(GetGValue(got), blend(p[1], GetGValue(bg))) &&
              within(GetBValue(got), blend(p[0], GetBValue(bg)));
      }
      if (all) return POINT{left, top};
    }
  return std::nullopt;
}

TEST_F(Win32Window, MenuIconsBlendOntoTheItemAsShown) {
  Start();
  ShootMenu(Window(), form->PopupMenu);
  ASSERT_EQ(MenuShot.ItemRects.size(), 4u) << "the menu closed before its first item was highlighted";
  // New game, highlighted, and Exit, not: each icon over that item's background, the
  // transparent margin showing it, in the same place of the item.
  COLORREF highlight = 0, normal = 0;
  const auto onNew =
      FindIcon(MenuShot, MenuShot.ItemRects[0], vcl::ImageBitmap(form->ImageList, 0), &highlight);
  const auto onExit =
      FindIcon(MenuShot, MenuShot.ItemRects[3], vcl::ImageBitmap(form->ImageList, 2), &normal);
  EXPECT_NE(highlight, normal);
  EXPECT_EQ(normal, GetSysColor(COLOR_MENU));
  ASSERT_TRUE(onNew.has_value()) << "New game's icon is not its pixels blended onto the highlight";
  ASSERT_TRUE(onExit.has_value()) << "Exit's icon is not its pixels blended onto the menu's colour";
  EXPECT_EQ(onNew->x - MenuShot.ItemRects[0].left, onExit->x - MenuShot.ItemRects[3].left);
}

// Run by a test of its own in a Wine prefix set to 144 dpi (the others run at 96).
class Win32WindowAt144Dpi : public Win32Window {};

TEST_F(Win32WindowAt144Dpi, MenuIconsGrowWithTheMenu) {
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  ASSERT_EQ(dpi, 144) << "the prefix is not set to 144 dpi";
  Start();
  ShootMenu(Window(), form->PopupMenu);
  ASSERT_EQ(MenuShot.ItemRects.size(), 4u);
  // 20 x 20 at 96 dpi, so 30 x 30 here, rendered at that size.
  const HBITMAP icon = vcl::ImageBitmap(form->ImageList, 0, 30, 30);
  ASSERT_NE(icon, nullptr);
  COLORREF back = 0;
  EXPECT_TRUE(FindIcon(MenuShot, MenuShot.ItemRects[0], icon, &back).has_value())
      << "New game's icon is not shown at 30 x 30";
  EXPECT_GE(MenuShot.ItemRects[0].bottom - MenuShot.ItemRects[0].top, 30);
}

// Selects the colour list's entry for c, as with the mouse.
void PickColour(HWND dialog, COLORREF c) {
  const LRESULT count = SendDlgItemMessageW(dialog, cmb4, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i)
    if (static_cast<COLORREF>(SendDlgItemMessageW(dialog, cmb4, CB_GETITEMDATA, i, 0)) == c) {
      SendDlgItemMessageW(dialog, cmb4, CB_SETCURSEL, i, 0);
      SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(cmb4, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(GetDlgItem(dialog, cmb4)));
      return;
    }
  ADD_FAILURE() << "no such colour in the list";
}

TEST_F(Win32Window, FontDialogKeepsWhatTheUserDidNotChange) {
  Start();
  using vcl::fsBold, vcl::fsItalic, vcl::fsUnderline, vcl::fsStrikeOut;
  const auto font = [](const char* name, int size, vcl::TFontStyles style, vcl::TColor color,
                       vcl::TFontCharset charset) {
    vcl::TFont f;
    f.SetName(name);
    f.SetSize(size);
    f.Style = style;
    f.Color = color;
    f.Charset = charset;
    return f;
  };
  // OK straight away: a family that is not installed (the dialog shows another), styles, a colour
  // outside the dialog's list, a system colour and the default character set all stay.
  for (const vcl::TFont& before :
       {font("Шрифт Тест", 14, {fsBold}, vcl::clBlack, DEFAULT_CHARSET),
        font("MS Sans Serif", 8, {fsItalic, fsUnderline, fsStrikeOut}, vcl::RGBColor(1, 2, 3),
             DEFAULT_CHARSET),
        font("DejaVu Sans", 12, {fsBold, fsItalic}, vcl::clBtnFace, RUSSIAN_CHARSET)}) {
    SCOPED_TRACE(before.Name());
    form->NumberFont = before;
    TDialogDriver driver([](HWND dialog) { Press(dialog, IDOK); });
    form->NewFont(nullptr);
    EXPECT_EQ(driver.Count(), 1);
    EXPECT_EQ(form->NumberFont.Name(), before.Name());
    EXPECT_EQ(form->NumberFont.Size(), before.Size());
    EXPECT_TRUE(form->NumberFont.Style == before.Style);
    EXPECT_EQ(form->NumberFont.Color, before.Color);
    EXPECT_EQ(form->NumberFont.Charset, before.Charset);
  }
  // What the user does change is taken, each on its own: the style list, the colour, the script.
  form->NumberFont = font("DejaVu Sans", 12, {fsUnderline}, vcl::RGBColor(1, 2, 3), DEFAULT_CHARSET);
  TDialogDriver driver([](HWND dialog) {
    Pick(dialog, cmb2, L"Bold");
    PickColour(dialog, RGB(255, 0, 0));
    Pick(dialog, cmb5, L"Cyrillic");
    Press(dialog, IDOK);
  });
  form->NewFont(nullptr);
  EXPECT_EQ(driver.Count(), 1);
  EXPECT_TRUE(form->NumberFont.Style == (vcl::TFontStyles{fsBold, fsUnderline}));
  EXPECT_EQ(form->NumberFont.Color, vcl::RGBColor(255, 0, 0));
  EXPECT_EQ(form->NumberFont.Charset, RUSSIAN_CHARSET);
  EXPECT_EQ(form->NumberFont.Name(), "DejaVu Sans");
}

TEST_F(Win32Window, ADialogThatCannotBeLoadedShowsTheErrorBox) {
  Start();
  const vcl::TFont font = form->NumberFont;
  vcl::SetCommonDialogLibraryForTesting(L"zormi-no-such-library.dll");
  std::vector<std::string> boxes;
  TDialogDriver driver([&](HWND box) {
    boxes.push_back(WindowText(box) + " | " + WindowText(GetDlgItem(box, 0xFFFF)));
    PressLater(box, IDOK);
  });
  EXPECT_FALSE(vcl::RunHandler([&] { form->NewFont(nullptr); }));
  EXPECT_FALSE(vcl::RunHandler([&] { form->NewBkColor(nullptr); }));
  vcl::SetCommonDialogLibraryForTesting({});
  ASSERT_EQ(boxes.size(), 2u);
  for (const std::string& box : boxes)
    EXPECT_EQ(box.rfind("Зорми | Unable to open the dialog: zormi-no-such-library.dll (Choose", 0), 0u)
        << box;
  EXPECT_EQ(form->NumberFont, font);
  EXPECT_EQ(form->BkColor, vcl::clBtnFace);
  EXPECT_TRUE(IsWindowVisible(Window()));
}

// The error box is Windows' own: the program's title, the error icon and OK alone.
TEST_F(Win32Window, TheErrorBoxShowsTheErrorIconAndOkAlone) {
  // The settings file's directory is a file: nothing can be written below it.
  const std::string blocker = vcl::ExtractFilePath(IniPath()) + "blocker";
  vcl::testing::WriteBytes(blocker, "x");
  vcl::SetExeNameForTesting(blocker + "\\zormi.exe");
  Start();
  std::string caption;
  bool errorIcon = false;
  TDialogDriver driver([&](HWND box) {
    caption = WindowText(box);
    errorIcon = ShowsIcon(box, 32513);  // IDI_ERROR
    PressLater(box, IDOK);
  });
  form->Close();
  Pump();
  EXPECT_EQ(driver.Count(), 1);
  EXPECT_EQ(caption, "Зорми");
  EXPECT_TRUE(errorIcon);
  EXPECT_EQ(PendingBoxButtons, (std::vector<int>{IDOK, IDOK})) << "OK alone";
  form.reset();
}

// With another window active, the dialogs and boxes still belong to the form, which they disable.
TEST_F(Win32Window, DialogsAndBoxesAreOwnedByTheFormWhenAnotherWindowIsActive) {
  Start();
  const HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 120, 80,
                                     nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(other, nullptr);
  const std::function<void()> commands[] = {[&] { form->NewFont(nullptr); },
                                            [&] { form->NewBlockColor(nullptr); },
                                            [&] { form->AskYesNo("?", "Зорми"); }};
  for (const auto& command : commands) {
    SetForegroundWindow(other);
    SetActiveWindow(other);
    Pump();
    HWND owner = nullptr;
    bool formEnabled = true;
    TDialogDriver driver([&](HWND dialog) {
      owner = GetWindow(dialog, GW_OWNER);
      formEnabled = IsWindowEnabled(Window()) != FALSE;
      PressLater(dialog, GetDlgItem(dialog, IDCANCEL) ? IDCANCEL : IDNO);
    });
    command();
    EXPECT_EQ(driver.Count(), 1);
    EXPECT_EQ(owner, Window());
    EXPECT_FALSE(formEnabled);
    EXPECT_TRUE(IsWindowEnabled(Window()));
  }
  DestroyWindow(other);
}

TEST_F(Win32Window, AnErrorOfAnyKindInAHandlerEndsInTheErrorBox) {
  Start();
  std::vector<std::string> boxes;
  TDialogDriver driver([&](HWND box) {
    boxes.push_back(WindowText(box));
    PressLater(box, IDOK);
  });
  form->OnMouseDown = [](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) { throw 42; };
  Send(WM_LBUTTONDOWN, MK_LBUTTON, 10, 10);
  Send(WM_LBUTTONUP, 0, 10, 10);
  EXPECT_EQ(boxes, std::vector<std::string>{"Зорми"});
  EXPECT_TRUE(IsWindowVisible(Window()));
}

// Logging off with the game open keeps the look, and a save that fails then holds nothing up.
TEST_F(Win32Window, TheSessionsEndSavesWithoutABox) {
  Start();
  TDialogDriver driver([](HWND box) { Press(box, IDOK); });
  EXPECT_TRUE(SendMessageW(Window(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF));
  SendMessageW(Window(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
  EXPECT_NE(ReadIni().find("BlColor=-2147483633\r\n"), std::string::npos) << ReadIni();
  form.reset();

  const std::string blocker = vcl::ExtractFilePath(IniPath()) + "blocker";
  vcl::testing::WriteBytes(blocker, "x");
  vcl::SetExeNameForTesting(blocker + "\\zormi.exe");
  Start();
  SendMessageW(Window(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
  Pump();
  EXPECT_EQ(driver.Count(), 0) << "a box at the session's end";
  form.reset();
}

// Alt+Space opens the system menu also with no window manager to draw a frame.
TEST_F(Win32Window, AltSpaceOpensTheSystemMenu) {
  Start();
  TMenuDriver menu([&](HWND) { MenuKeys(Window(), {VK_ESCAPE, VK_ESCAPE}); });
  SendMessageW(Window(), WM_SYSCOMMAND, SC_KEYMENU, ' ');
  Pump();
  EXPECT_TRUE(menu.Opened());
}

// IAccessible as its documentation gives it: Debian's import library has another.
const IID kIidAccessible = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// A screen reader's view through oleacc, loaded here as a reader would: the test itself links none
// of it, so that the program alone loads it.
class TReader {
 public:
  TReader() {
    const HMODULE oleacc = LoadLibraryW(L"oleacc.dll");
    fromWindow_ = reinterpret_cast<decltype(fromWindow_)>(
        reinterpret_cast<void*>(GetProcAddress(oleacc, "AccessibleObjectFromWindow")));
    children_ = reinterpret_cast<decltype(children_)>(
        reinterpret_cast<void*>(GetProcAddress(oleacc, "AccessibleChildren")));
    const HMODULE oleaut = LoadLibraryW(L"oleaut32.dll");
    free_ =
        reinterpret_cast<decltype(free_)>(reinterpret_cast<void*>(GetProcAddress(oleaut, "SysFreeString")));
  }
  IAccessible* Object(HWND window, LONG id) const {
    IAccessible* object = nullptr;
    if (fromWindow_ == nullptr || FAILED(fromWindow_(window, static_cast<DWORD>(id), kIidAccessible,
                                                     reinterpret_cast<void**>(&object))))
      return nullptr;
    return object;
  }
  // The children's ids, as AccessibleChildren gives them; a child that is an object of its own is -1.
  std::vector<long> Children(IAccessible* object) const {
    long count = 0;
    object->get_accChildCount(&count);
    std::vector<VARIANT> got(static_cast<std::size_t>(count));
    long obtained = 0;
    if (children_ == nullptr || FAILED(children_(object, 0, count, got.data(), &obtained))) return {};
    std::vector<long> ids;
    for (long i = 0; i < obtained; ++i) {
      VARIANT& child = got[static_cast<std::size_t>(i)];
      ids.push_back(child.vt == VT_I4 ? child.lVal : -1);
      if (child.vt == VT_DISPATCH && child.pdispVal) child.pdispVal->Release();
    }
    return ids;
  }
  using TText = HRESULT (STDMETHODCALLTYPE IAccessible::*)(VARIANT, BSTR*);
  std::string Text(IAccessible* object, TText get, long id) const {
    BSTR text = nullptr;
    if ((object->*get)(Child(id), &text) != S_OK || text == nullptr) return "(none)";
    std::string narrow = Narrow(text);
    free_(text);
    return narrow;
  }
  static long Role(IAccessible* object, long id) {
    VARIANT role{};
    return SUCCEEDED(object->get_accRole(Child(id), &role)) && role.vt == VT_I4 ? role.lVal : -1;
  }
  static VARIANT Child(long id) {
    VARIANT child{};
    child.vt = VT_I4;
    child.lVal = id;
    return child;
  }

 private:
  HRESULT(WINAPI* fromWindow_)(HWND, DWORD, REFIID, void**) = nullptr;
  HRESULT(WINAPI* children_)(IAccessible*, LONG, LONG, VARIANT*, LONG*) = nullptr;
  void(WINAPI* free_)(BSTR) = nullptr;
};

// The board as a screen reader reads it: a table in the window named «Зорми», each cell named by its
// tile or as the gap, with its row and column; a move names the cells anew and tells of each.
TEST_F(Win32Window, ReadersReadTheBoardAsATableOfNamedCells) {
  Start();
  const TReader reader;
  IAccessible* const window = reader.Object(Window(), OBJID_WINDOW);
  IAccessible* const board = reader.Object(Window(), OBJID_CLIENT);
  ASSERT_NE(window, nullptr);
  ASSERT_NE(board, nullptr);
  // The window's own object is Windows' (Wine's names nothing); the table, in it, is named by the
  // caption as Windows' standard client area is.
  EXPECT_EQ(WindowText(Window()), "Зорми");
  EXPECT_EQ(reader.Text(board, &IAccessible::get_accName, CHILDID_SELF), "Зорми");
  EXPECT_EQ(TReader::Role(board, CHILDID_SELF), ROLE_SYSTEM_TABLE);
  IDispatch* parent = nullptr;
  ASSERT_EQ(board->get_accParent(&parent), S_OK);
  IAccessible* parentObject = nullptr;
  ASSERT_EQ(parent->QueryInterface(kIidAccessible, reinterpret_cast<void**>(&parentObject)), S_OK);
  parentObject->Release();
  parent->Release();

  std::vector<long> ids(16);
  for (long id = 1; id <= 16; ++id) ids[static_cast<std::size_t>(id - 1)] = id;
  ASSERT_EQ(reader.Children(board), ids);
  const auto names = [&] {
    std::vector<std::string> all;
    for (const long id : ids) {
      EXPECT_EQ(TReader::Role(board, id), ROLE_SYSTEM_CELL) << id;
      all.push_back(reader.Text(board, &IAccessible::get_accName, id));
    }
    return all;
  };
  std::vector<std::string> solved;
  for (int tile = 1; tile <= 15; ++tile) solved.push_back(std::to_string(tile));
  solved.push_back("пусто");
  EXPECT_EQ(names(), solved);
  EXPECT_EQ(reader.Text(board, &IAccessible::get_accDescription, 1), "строка 1, столбец 1");
  EXPECT_EQ(reader.Text(board, &IAccessible::get_accDescription, 7), "строка 2, столбец 3");
  EXPECT_EQ(reader.Text(board, &IAccessible::get_accDescription, 16), "строка 4, столбец 4");

  // Where each cell is on the screen, and which cell a point is over.
  const POINT origin = [&] {
    POINT p{0, 0};
    ClientToScreen(Window(), &p);
    return p;
  }();
  const struct {
    long id;
    int left, top;
  } cells[] = {{1, 0, 0}, {4, 150, 0}, {6, 50, 50}, {13, 0, 150}, {16, 150, 150}};
  for (const auto& cell : cells) {
    long left = 0, top = 0, width = 0, height = 0;
    ASSERT_EQ(board->accLocation(&left, &top, &width, &height, TReader::Child(cell.id)), S_OK);
    EXPECT_EQ(std::vector<long>({left, top, width, height}),
              std::vector<long>({origin.x + cell.left, origin.y + cell.top, 50, 50}))
        << cell.id;
    VARIANT at{};
    ASSERT_EQ(board->accHitTest(origin.x + cell.left + 49, origin.y + cell.top + 1, &at), S_OK);
    EXPECT_EQ(at.vt, VT_I4);
    EXPECT_EQ(at.lVal, cell.id);
  }
  VARIANT outside{};
  EXPECT_EQ(board->accHitTest(origin.x - 1, origin.y, &outside), S_FALSE);
  EXPECT_EQ(outside.vt, VT_EMPTY);

  // From a cell to its neighbours; nothing past the board's edge.
  const struct {
    long from, direction, to;  // to 0: nothing
  } moves[] = {{CHILDID_SELF, NAVDIR_FIRSTCHILD, 1},
               {CHILDID_SELF, NAVDIR_LASTCHILD, 16},
               {6, NAVDIR_LEFT, 5},
               {6, NAVDIR_RIGHT, 7},
               {6, NAVDIR_UP, 2},
               {6, NAVDIR_DOWN, 10},
               {4, NAVDIR_NEXT, 5},
               {5, NAVDIR_PREVIOUS, 4},
               {4, NAVDIR_RIGHT, 0},
               {5, NAVDIR_LEFT, 0},
               {2, NAVDIR_UP, 0},
               {14, NAVDIR_DOWN, 0},
               {16, NAVDIR_NEXT, 0},
               {1, NAVDIR_PREVIOUS, 0}};
  for (const auto& move : moves) {
    VARIANT end{};
    const HRESULT hr = board->accNavigate(move.direction, TReader::Child(move.from), &end);
    EXPECT_EQ(hr, move.to ? S_OK : S_FALSE) << move.from << " " << move.direction;
    EXPECT_EQ(end.vt == VT_I4 ? end.lVal : 0, move.to) << move.from << " " << move.direction;
  }

  // 15 slides into the gap: its cell and the gap's are named anew, and each is told.
  static std::vector<std::pair<HWND, std::pair<LONG, LONG>>> told;
  told.clear();
  const HWINEVENTHOOK hook = SetWinEventHook(
      EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr,
      [](HWINEVENTHOOK, DWORD, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
        told.push_back({hwnd, {object, child}});
      },
      GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
  ASSERT_NE(hook, nullptr);
  Click(120, 185);
  Pump();
  UnhookWinEvent(hook);
  std::vector<std::string> moved = solved;
  std::swap(moved[14], moved[15]);
  EXPECT_EQ(names(), moved);
  std::sort(told.begin(), told.end());
  EXPECT_EQ(told, (std::vector<std::pair<HWND, std::pair<LONG, LONG>>>{{Window(), {OBJID_CLIENT, 15}},
                                                                       {Window(), {OBJID_CLIENT, 16}}}));

  // A reader may hold the board past the window's end: it is then told so, never handed freed memory.
  form.reset();
  EXPECT_EQ(TReader::Role(board, 1), -1);
  long count = 0;
  EXPECT_EQ(board->get_accChildCount(&count), RPC_E_DISCONNECTED);
  board->Release();
  window->Release();
}

// How the program was started picks its first show, but a fixed-size window is never maximised.
// (Wine does not apply the start's show state to SW_SHOWDEFAULT, so the rule is checked by itself.)
TEST(FirstShow, AStartRequestToMaximiseShowsAFixedWindowNormally) {
  const struct {
    DWORD flags;
    WORD show;
    bool fixed;
    int expected;
  } rows[] = {
      {STARTF_USESHOWWINDOW, SW_SHOWMAXIMIZED, true, SW_SHOWNORMAL},
      {STARTF_USESHOWWINDOW, SW_SHOWMAXIMIZED, false, SW_SHOWDEFAULT},
      {STARTF_USESHOWWINDOW, SW_SHOWMINNOACTIVE, true, SW_SHOWDEFAULT},
      {0, SW_SHOWMAXIMIZED, true, SW_SHOWDEFAULT},
  };
  for (const auto& row : rows) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = row.flags;
    startup.wShowWindow = row.show;
    EXPECT_EQ(vcl::FirstShowCommand(startup, row.fixed), row.expected) << row.show << " " << row.fixed;
  }
}

}  // namespace
