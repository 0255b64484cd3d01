// The popup menu: its items, their shortcuts, and the choice made in the layer's menu.
#include "Menus.h"

#include "Port.h"

namespace vcl {

TPopupMenu::TPopupMenu() = default;
TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::Popup(win::HWND owner, int x, int y) {
  // The layer's menu takes all input while it is open; the chosen item runs once it has closed.
  if (TMenuItem* item = ThePort().PopupMenu(*this, owner, x, y)) item->Click();
}

void TPopupMenu::ReadDescription(const TFormObject& menuObject, const THandlerResolver& resolve) {
  Items.Name = menuObject.Name;
  Items.Items.clear();
  ReadMenuItems(Items, menuObject, resolve);
}

bool TPopupMenu::IsShortCut(TShortCut key) {
  TMenuItem* item = Items.FindShortCut(key);
  if (item == nullptr) return false;
  item->Click();
  return true;
}

}  // namespace vcl
