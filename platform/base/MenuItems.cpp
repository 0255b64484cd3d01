// Menu items built from a form description, and the names of their shortcut keys.
#include "MenuItems.h"

#include <stdexcept>

namespace vcl {

namespace {

// The names the original platform's menus give the keys that shortcuts use.
std::string KeyName(int vk) {
  // Virtual-key codes of digits and capital letters equal their character codes, so the code is
  // its own name.
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return std::string(1, static_cast<char>(vk));
  // For example, 0x74 - 0x70 + 1 gives "F5".
  if (vk >= VK_F1 && vk <= VK_F24) return "F" + std::to_string(vk - VK_F1 + 1);
  switch (vk) {
    case VK_RETURN:
      return "Enter";
    case VK_ESCAPE:
      return "Esc";
    default:
      // The empty name also makes KeyShortCut return 0, so a key added to this switch becomes
      // usable as a shortcut.
      return {};
  }
}

}  // namespace

std::string ShortCutToText(TShortCut shortCut) {
  // 0x4041 splits into key 0x41, "A", and the scCtrl bit, giving "Ctrl+A".
  std::string key = KeyName(shortCut & 0xFF);
  if (key.empty()) return {};
  std::string text;
  if (shortCut & scCtrl) text += "Ctrl+";
  if (shortCut & scShift) text += "Shift+";
  if (shortCut & scAlt) text += "Alt+";
  return text + key;
}

TShortCut KeyShortCut(int virtualKey, bool shift, bool ctrl, bool alt) {
  // Codes above 0xFF are refused because the bits above the low byte belong to the modifiers.
  if (virtualKey <= 0 || virtualKey > 0xFF || KeyName(virtualKey).empty()) return 0;
  return virtualKey | (shift ? scShift : 0) | (ctrl ? scCtrl : 0) | (alt ? scAlt : 0);
}

std::string MenuItemText(const TMenuItem& item) {
  if (item.ShortCut == 0) return item.Caption;
  return item.Caption + "\t" + ShortCutToText(item.ShortCut);
}

void TMenuItem::Click() {
  if (OnClick) OnClick(this);
}

TMenuItem* TMenuItem::Add(std::unique_ptr<TMenuItem> item) {
  Items.push_back(std::move(item));
  // The pointer stays valid as Items grows, since the vector moves only the owning pointers and
  // not the items.
  return Items.back().get();
}

TMenuItem* TMenuItem::Find(std::string_view name) {
  if (Name == name) return this;
  for (const auto& item : Items)
    if (TMenuItem* found = item->Find(name)) return found;
  return nullptr;
}

TMenuItem* TMenuItem::FindShortCut(TShortCut key) {
  for (const auto& item : Items) {
    // Zero means no shortcut, so a key for which KeyShortCut gave 0 matches nothing. Unlike Find,
    // the search leaves out the item it is called on.
    if (item->ShortCut != 0 && item->ShortCut == key) return item.get();
    if (TMenuItem* found = item->FindShortCut(key)) return found;
  }
  return nullptr;
}

void ReadMenuItems(TMenuItem& parent, const TFormObject& object, const THandlerResolver& resolve) {
  for (const TFormObject& child : object.Children) {
    // A child of another class is skipped together with everything beneath it.
    if (child.ClassName != "TMenuItem") continue;
    auto item = std::make_unique<TMenuItem>();
    item->Name = child.Name;
    if (const std::string* caption = child.Property("Caption")) item->Caption = *caption;
    item->ImageIndex = child.IntProperty("ImageIndex", -1);
    item->ShortCut = child.IntProperty("ShortCut", 0);
    if (const std::string* handler = child.Property("OnClick")) {
      item->OnClick = resolve(*handler);
      // An item without an OnClick property is accepted and its Click does nothing; only a name
      // that resolve cannot match throws.
      if (!item->OnClick)
        throw std::runtime_error(child.Name + ".OnClick: no handler named '" + *handler + "'");
    }
    // The submenu is filled before the item is attached, so an error inside it discards this item,
    // while siblings added earlier stay in parent.
    ReadMenuItems(*item, child, resolve);
    parent.Add(std::move(item));
  }
}

}  // namespace vcl
