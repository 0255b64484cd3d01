// The popup menu: items from the form description, shown by the windowing layer on first use.
#pragma once

#include <memory>
#include <string_view>

#include "ContextMenu.h"
#include "FormDescription.h"
#include "LayerState.h"
#include "MenuItems.h"
#include "System.h"

namespace vcl {

class TImageList;

class TPopupMenu : public TObject, public TContextMenu {
 public:
  TPopupMenu();
  ~TPopupMenu() override;
  TPopupMenu(const TPopupMenu&) = delete;
  TPopupMenu& operator=(const TPopupMenu&) = delete;

  TMenuItem Items;               // the root; its Items are the menu's items
  TImageList* Images = nullptr;  // not owned; must outlive the menu's first Popup

  // The items of a popup menu's description, with their handlers found by resolve.
  // Throws std::runtime_error for an OnClick that resolve does not know or a non-numeric value.
  void ReadDescription(const TFormObject& menuObject, const THandlerResolver& resolve);

  // The first item by this name at any depth, or nullptr.
  TMenuItem* Find(std::string_view name) { return Items.Find(name); }

  // Shows the menu modally for the owner window with its top-left corner at the screen point (x, y),
  // the menu taking the owner's input meanwhile; the chosen item's
  // OnClick runs after the menu has closed, so an error it raises reaches the caller. The native
  // menu is built with its icons on the first call; later changes to the items are not shown.
  void Popup(win::HWND owner, int x, int y) override;
  // Runs the first item, depth first, with exactly this shortcut and returns true; false when none
  // has it.
  bool IsShortCut(TShortCut key) override;

  // The layer's native menu, built at the first Popup; nullptr until then.
  std::unique_ptr<TLayerState>& Native() { return native_; }

 private:
  std::unique_ptr<TLayerState> native_;
};

}  // namespace vcl
