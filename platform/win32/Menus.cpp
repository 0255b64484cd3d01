// The Win32 layer's popup menu: a tracked popup menu built from the items on the first opening, its
// icons drawn by its owner window.
#include <algorithm>

#include "Win32Impl.h"

namespace vcl {

namespace {

// An item's icon, drawn by the menu's owner window (HBMMENU_CALLBACK) onto the item as the menu
// shows it, normal or highlighted, so that its transparent pixels show that background.
struct TMenuIcon {
  TImageList* List;
  int Index;
};

struct TNativeMenu;

// Every built menu, so that a message about an item's icon is taken only when it is one of ours.
std::vector<TNativeMenu*>& BuiltMenus() {
  static std::vector<TNativeMenu*> menus;
  return menus;
}

struct TNativeMenu final : TLayerState {
  HMENU Menu = nullptr;
  std::vector<TMenuItem*> Commands;               // by command id - 1
  std::vector<std::unique_ptr<TMenuIcon>> Icons;  // each item's data
  ~TNativeMenu() override {
    // Also destroys the submenus; the bitmaps belong to the image list.
    if (Menu) DestroyMenu(Menu);
    std::erase(BuiltMenus(), this);
  }
};

const TMenuIcon* FindIcon(ULONG_PTR data) {
  for (const TNativeMenu* menu : BuiltMenus())
    for (const auto& icon : menu->Icons)
      if (reinterpret_cast<ULONG_PTR>(icon.get()) == data) return icon.get();
  return nullptr;
}

// The icons' size as the menu's text is sized: Windows gives a program that is not DPI-aware
// 96 dpi and enlarges the whole menu itself; Wine gives it the screen's, as the text grows.
SIZE IconSize(const TImageList& list) {
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  if (dpi <= 96) return {list.Width, list.Height};
  return {MulDiv(list.Width, dpi, 96), MulDiv(list.Height, dpi, 96)};
}

// Blends the icon by its alpha onto what the menu has drawn in the item's box already: the menu's
// colour, or the highlight of the selected item.
void DrawIcon(const DRAWITEMSTRUCT& item, const TMenuIcon& icon) {
  const SIZE size = IconSize(*icon.List);
  // Drawn at that size when the build rendered it so, else the list's own size stretched.
  HBITMAP bitmap = ImageBitmap(*icon.List, icon.Index, size.cx, size.cy);
  if (bitmap == nullptr) bitmap = ImageBitmap(*icon.List, icon.Index);
  BITMAP source{};
  if (bitmap == nullptr || GetObjectW(bitmap, sizeof(source), &source) != sizeof(source)) return;
  const int x = item.rcItem.left + (item.rcItem.right - item.rcItem.left - size.cx) / 2;
  const int y = item.rcItem.top + (item.rcItem.bottom - item.rcItem.top - size.cy) / 2;
  const HDC memory = CreateCompatibleDC(item.hDC);
  const HGDIOBJ old = SelectObject(memory, bitmap);
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  GdiAlphaBlend(item.hDC, x, y, size.cx, size.cy, memory, 0, 0, source.bmWidth, source.bmHeight, blend);
  SelectObject(memory, old);
  DeleteDC(memory);
}

// "&" marks the access key for Windows as for us.
std::wstring ItemText(const TMenuItem& item) { return Widen(MenuItemText(item)); }

void FillMenu(TNativeMenu& impl, HMENU menu, const TMenuItem& parent, TImageList* images) {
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
    if (images != nullptr && item->ImageIndex >= 0 && item->ImageIndex < images->Count()) {
      // Rendered when the menu first draws it.
      impl.Icons.push_back(std::make_unique<TMenuIcon>(TMenuIcon{images, item->ImageIndex}));
      info.fMask |= MIIM_BITMAP | MIIM_DATA;
      info.hbmpItem = HBMMENU_CALLBACK;
      info.dwItemData = reinterpret_cast<ULONG_PTR>(impl.Icons.back().get());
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

HMENU NativeMenu(TPopupMenu& menu) {
  if (!menu.Native()) {
    auto native = std::make_unique<TNativeMenu>();
    native->Menu = CreatePopupMenu();
    FillMenu(*native, native->Menu, menu.Items, menu.Images);
    BuiltMenus().push_back(native.get());
    menu.Native() = std::move(native);
  }
  return static_cast<TNativeMenu&>(*menu.Native()).Menu;
}

bool MenuIconMessage(UINT message, LPARAM lParam) {
  if (message == WM_MEASUREITEM) {
    auto& item = *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    const TMenuIcon* icon = item.CtlType == ODT_MENU ? FindIcon(item.itemData) : nullptr;
    if (icon == nullptr) return false;
    const SIZE size = IconSize(*icon->List);
    item.itemWidth = static_cast<UINT>(size.cx);
    item.itemHeight = static_cast<UINT>(size.cy);
    return true;
  }
  if (message == WM_DRAWITEM) {
    const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    const TMenuIcon* icon = item.CtlType == ODT_MENU ? FindIcon(item.itemData) : nullptr;
    if (icon == nullptr) return false;
    DrawIcon(item, *icon);
    return true;
  }
  return false;
}

TMenuItem* MenuCommand(TPopupMenu& menu, UINT id) {
  if (!menu.Native()) return nullptr;
  const auto& commands = static_cast<TNativeMenu&>(*menu.Native()).Commands;
  return id >= 1 && id <= commands.size() ? commands[id - 1] : nullptr;
}

TMenuItem* Win32PopupMenu(TPopupMenu& popup, win::HWND ownerWindow, int x, int y) {
  const HMENU menu = NativeMenu(popup);
  const HWND owner = ToHwnd(ownerWindow);
  // The menu needs an owner window of this thread to take its keys; it closes when that window
  // loses the foreground.
  if (owner) SetForegroundWindow(owner);
  const UINT id = static_cast<UINT>(
      TrackPopupMenuEx(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, x,
                       y, owner, nullptr));
  if (owner) PostMessageW(owner, WM_NULL, 0, 0);
  return MenuCommand(popup, id);
}

}  // namespace vcl
