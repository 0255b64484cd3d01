#include <cstdlib>

#include "Win32Impl.h"

namespace vcl {

namespace {

bool RunningOnWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// Windows blends a menu's 32-bit bitmaps by their alpha; Wine copies them as they are, so that a
// transparent pixel shows black. For Wine the icon is laid onto the menu's colour beforehand.
HBITMAP OnMenuColour(HBITMAP icon) {
  DIBSECTION dib{};
  if (GetObjectW(icon, sizeof(dib), &dib) != sizeof(dib) || dib.dsBm.bmBitsPixel != 32) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader = dib.dsBmih;
  info.bmiHeader.biHeight = -std::abs(dib.dsBmih.biHeight);
  void* bits = nullptr;
  const HBITMAP copy = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (copy == nullptr) return nullptr;
  const COLORREF back = GetSysColor(COLOR_MENU);
  const BYTE backBgr[3] = {GetBValue(back), GetGValue(back), GetRValue(back)};
  const auto* in = static_cast<const BYTE*>(dib.dsBm.bmBits);
  auto* out = static_cast<BYTE*>(bits);
  const long count = static_cast<long>(dib.dsBm.bmWidth) * dib.dsBm.bmHeight;
  for (long i = 0; i < count; ++i, in += 4, out += 4) {
    // The pixels are premultiplied: colour + background x (1 - alpha).
    for (int c = 0; c < 3; ++c) out[c] = static_cast<BYTE>(in[c] + (backBgr[c] * (255 - in[3]) + 127) / 255);
    out[3] = 255;
  }
  GdiFlush();
  return copy;
}

// "&" marks the access key for Windows as for us.
std::wstring ItemText(const TMenuItem& item) { return Widen(MenuItemText(item)); }

void FillMenu(TPopupMenu::TImpl& impl, HMENU menu, const TMenuItem& parent, TImageList* images) {
  UINT position = 0;
  for (const auto& item : parent.Items) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    if (item->IsLine()) {
      info.fMask = MIIM_FTYPE;
      info.fType = MFT_SEPARATOR;
      InsertMenuItemW(menu, position++, TRUE, &info);
      continue;
    }
    std::wstring text = ItemText(*item);
    impl.Commands.push_back(item.get());
    info.fMask = MIIM_ID | MIIM_STRING | MIIM_FTYPE;
    info.fType = MFT_STRING;
    info.wID = static_cast<UINT>(impl.Commands.size());
    info.dwTypeData = text.data();
    if (images != nullptr) {
      if (HBITMAP bitmap = ImageBitmap(*images, item->ImageIndex)) {
        if (impl.OnWine && (bitmap = OnMenuColour(bitmap))) impl.Owned.push_back(bitmap);
        if (bitmap) {
          info.fMask |= MIIM_BITMAP;
          info.hbmpItem = bitmap;
        }
      }
    }
    if (!item->Items.empty()) {
      info.fMask |= MIIM_SUBMENU;
      info.hSubMenu = CreatePopupMenu();
      FillMenu(impl, info.hSubMenu, *item, images);
    }
    InsertMenuItemW(menu, position++, TRUE, &info);
  }
}

}  // namespace

TPopupMenu::TImpl::~TImpl() {
  // Also destroys the submenus; the bitmaps belong to the image list, but for Wine's copies.
  if (Menu) DestroyMenu(Menu);
  for (const HBITMAP bitmap : Owned) DeleteObject(bitmap);
}

TPopupMenu::TPopupMenu() : impl_(std::make_unique<TImpl>()) {}
TPopupMenu::~TPopupMenu() = default;

HMENU NativeMenu(TPopupMenu& menu) {
  TPopupMenu::TImpl& impl = menu.Impl();
  if (impl.Menu == nullptr) {
    impl.Menu = CreatePopupMenu();
    impl.Commands.clear();
    impl.OnWine = RunningOnWine();
    FillMenu(impl, impl.Menu, menu.Items, menu.Images);
  }
  return impl.Menu;
}

TMenuItem* MenuCommand(TPopupMenu& menu, UINT id) {
  const auto& commands = menu.Impl().Commands;
  return id >= 1 && id <= commands.size() ? commands[id - 1] : nullptr;
}

void TPopupMenu::Popup(win::HWND ownerWindow, int x, int y) {
  const HMENU menu = NativeMenu(*this);
  const HWND owner = ToHwnd(ownerWindow);
  // The menu needs an owner window of this thread to take its keys; it closes when that window
  // loses the foreground.
  if (owner) SetForegroundWindow(owner);
  const UINT id = static_cast<UINT>(
      TrackPopupMenuEx(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, x,
                       y, owner, nullptr));
  if (owner) PostMessageW(owner, WM_NULL, 0, 0);
  if (TMenuItem* item = MenuCommand(*this, id)) item->Click();
}

}  // namespace vcl
