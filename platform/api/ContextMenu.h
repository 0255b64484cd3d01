// What a form needs from the popup menu attached to it.
#pragma once

#include "MenuItems.h"
#include "WinUser.h"

namespace vcl {

class TContextMenu {
 public:
  // Opens the menu for the owner window with its top-left corner at (x, y) in screen coordinates
  // (logical pixels).
  virtual void Popup(win::HWND owner, int x, int y) = 0;
  // Runs the item whose shortcut is this key and returns true; false when no item has it.
  // Works with the menu closed and never builds it.
  virtual bool IsShortCut(TShortCut key) = 0;

 protected:
  ~TContextMenu() = default;
};

}  // namespace vcl
