// Menu items and the popup menu, built from the form description; the Qt menu is made on first use.
#pragma once

#include <QtCore/qnamespace.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ContextMenu.h"
#include "FormDescription.h"
#include "System.h"

class QMenu;

namespace vcl {

class TImageList;

using TMenuClickEvent = std::function<void(TObject* Sender)>;

// A shortcut: a virtual-key code in the low byte, Shift 0x2000, Ctrl 0x4000, Alt 0x8000.
using TShortCut = int;
constexpr TShortCut scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000;

// The Qt key of a shortcut's virtual-key code; 0 for a code with no Qt key.
int VirtualKeyToQtKey(int virtualKey);
// The shortcut's name as menus show it ("F5", "Esc", "Ctrl+A"); empty for none.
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
};

class TPopupMenu : public TObject, public TContextMenu {
 public:
  // Maps a handler's name to the handler; an empty function means there is no such handler.
  using THandlerResolver = std::function<TMenuClickEvent(const std::string& handlerName)>;

  TPopupMenu();
  ~TPopupMenu() override;
  TPopupMenu(const TPopupMenu&) = delete;
  TPopupMenu& operator=(const TPopupMenu&) = delete;

  TMenuItem Items;               // the root; its Items are the menu's items
  TImageList* Images = nullptr;  // not owned; must outlive the menu's first Popup

  // Items from a popup menu's description (Caption, ImageIndex, ShortCut, OnClick by name).
  // Throws std::runtime_error for an OnClick that resolve does not know or a non-numeric value.
  static std::unique_ptr<TPopupMenu> FromDescription(const TFormObject& menuObject,
                                                     const THandlerResolver& resolve, TImageList* images);

  // The first item by this name at any depth, or nullptr.
  TMenuItem* Find(std::string_view name) { return Items.Find(name); }

  // Shows the menu modally with its top-left corner at the screen point (x, y); the chosen item's
  // OnClick runs after the menu has closed, so an error it raises reaches the caller.
  void Popup(int x, int y) override;
  // Runs the first item, depth first, whose shortcut is qtKey with exactly these modifiers (the
  // keypad flag ignored) and returns true; false when none has it. Never builds the Qt menu.
  bool IsShortCut(int qtKey, Qt::KeyboardModifiers modifiers) override;

  // The Qt menu, built with its icons on the first call (Popup calls it); later changes to the items
  // are not shown. Each action's data is the address of its TMenuItem.
  QMenu* Menu();
  bool MenuBuilt() const { return menu_ != nullptr; }

 private:
  std::unique_ptr<QMenu> menu_;
};

}  // namespace vcl
