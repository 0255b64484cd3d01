// The windowing layers' common side of TPopupMenu: its items and their shortcuts.
#include "Menus.h"

namespace vcl {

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
