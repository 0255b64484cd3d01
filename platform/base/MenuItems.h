// Menu items as data: captions, icons, shortcuts and handlers, read from a form description.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FormDescription.h"
#include "System.h"

namespace vcl {

using TMenuClickEvent = std::function<void(TObject* Sender)>;

// A shortcut: a virtual-key code in the low byte, Shift 0x2000, Ctrl 0x4000, Alt 0x8000.
using TShortCut = int;
constexpr TShortCut scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000;
constexpr int VK_RETURN = 0x0D, VK_ESCAPE = 0x1B, VK_APPS = 0x5D, VK_F1 = 0x70, VK_F10 = 0x79, VK_F24 = 0x87;
// Keys that name no shortcut but reach the form's OnKeyDown: the arrows, and the keypad's digits with
// Num Lock on (with it off, the keypad's 4, 8, 6 and 2 are the arrows).
constexpr int VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_NUMPAD0 = 0x60;

// The shortcut that a key pressed with those modifiers makes; 0 for a key that no shortcut names
// (one that ShortCutToText has no name for).
TShortCut KeyShortCut(int virtualKey, bool shift, bool ctrl, bool alt);

// The shortcut's name as menus show it ("F5", "Esc", "Ctrl+A"); empty for a key without one.
std::string ShortCutToText(TShortCut shortCut);

class TMenuItem : public TObject {
 public:
  std::string Name;
  std::string Caption;  // "&" marks the access key, "&&" is an ampersand; "-" makes a separator
  int ImageIndex = -1;  // into the menu's image list; -1 for none
  TShortCut ShortCut = 0;
  TMenuClickEvent OnClick;
  std::vector<std::unique_ptr<TMenuItem>> Items;  // a submenu when not empty, in display order

  bool IsLine() const { return Caption == "-"; }
  // Runs OnClick with this item as the sender; an error it raises reaches the caller.
  void Click();
  // Appends an item and returns it.
  TMenuItem* Add(std::unique_ptr<TMenuItem> item);
  // The first item by this name among this item and its descendants, depth first; nullptr if none.
  TMenuItem* Find(std::string_view name);
  // The first item, depth first, whose shortcut is exactly key; nullptr if none.
  TMenuItem* FindShortCut(TShortCut key);
};

// The item's text as a menu shows it: its caption, then a tab and its shortcut's name when it has
// one, which the menus draw at the right edge. The key itself is the form's to handle, with the menu
// closed, so no menu fires it a second time.
std::string MenuItemText(const TMenuItem& item);

// Maps a handler's name to the handler; an empty function means there is no such handler.
using THandlerResolver = std::function<TMenuClickEvent(const std::string& handlerName)>;

// Appends the TMenuItem children of object (Caption, ImageIndex, ShortCut, OnClick by name, and
// their own items) to parent. Throws std::runtime_error for an OnClick that resolve does not know
// or a non-numeric value.
void ReadMenuItems(TMenuItem& parent, const TFormObject& object, const THandlerResolver& resolve);

}  // namespace vcl
