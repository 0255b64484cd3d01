// A top-level window with a canvas for its client area, built from a form description.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Canvas.h"
#include "ContextMenu.h"
#include "FormDescription.h"
#include "Graphics.h"
#include "MenuItems.h"
#include "System.h"
#include "WinUser.h"

namespace vcl {

// What closing does: caHide hides the window (and, for the main form, ends the application);
// caNone keeps it open.
enum TCloseAction : std::uint8_t { caNone, caHide };

using TNotifyEvent = std::function<void(TObject* sender)>;
using TMouseEvent = std::function<void(TObject* sender, TMouseButton, TShiftState, int x, int y)>;
using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;
// key: the virtual-key code; the handler sets it to 0 when it took the key, which then goes no further.
using TKeyEvent = std::function<void(TObject* sender, int& key, TShiftState shift)>;

class TWindowPort;
struct TWindowBorder;

// The modifier keys held with a key press.
struct TKeyModifiers {
  bool Shift = false, Ctrl = false, Alt = false, Meta = false;  // Meta: the Windows key
};

// The shortcut a key press makes: 0 for a key that names none, and for any key with the Windows key.
TShortCut KeyToShortCut(int virtualKey, TKeyModifiers modifiers);
// Whether the key asks for the context menu: the menu key alone, or Shift+F10.
bool IsMenuKey(int virtualKey, TKeyModifiers modifiers);

// What screen readers are told of a client area that is a grid of cells: its size and each cell's
// name, asked whenever a reader wants it.
struct TAccessibleGrid {
  int Columns = 0, Rows = 0;                              // 0: the client area is no grid
  std::function<std::string(int col, int row)> CellName;  // col and row from 1
  // The cell a reader's focus stands on while the window has the keyboard, col and row from 1; none
  // when empty. A layer that hears of changed cells moves the reader there after their new names.
  std::function<TPoint()> FocusCell;
};

// A form's handlers by the names its description gives them.
class TFormMethods {
 public:
  using THandler = std::variant<TNotifyEvent, TMouseEvent, TCloseEvent, TKeyEvent>;

  // Binds a member function of form under its own name; the member's signature picks the event kind.
  template <typename TFormClass, typename... TArgs>
  void Add(std::string name, void (TFormClass::*method)(TArgs...), TFormClass* form) {
    handlers_.insert_or_assign(std::move(name), THandler(std::in_place_type<std::function<void(TArgs...)>>,
                                                         std::bind_front(method, form)));
  }
  // The handler of that name and kind, or nullptr.
  template <typename THandlerType>
  const THandlerType* Find(std::string_view name) const {
    const auto it = handlers_.find(name);
    return it == handlers_.end() ? nullptr : std::get_if<THandlerType>(&it->second);
  }

 private:
  std::map<std::string, THandler, std::less<>> handlers_;
};

class TForm : public TObject {
 public:
  TForm();
  ~TForm() override;
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  // Every handler runs through RunHandler: an error it raises shows the default error box.
  TNotifyEvent OnShow;  // once, before the window first becomes visible
  TNotifyEvent OnPaint;
  TMouseEvent OnMouseDown;  // press and double click; client coordinates in logical pixels
  TMouseEvent OnMouseUp;
  TKeyEvent OnKeyDown;  // a key pressed that is no shortcut and does not open the menu
  TCloseEvent OnClose;  // action starts as caHide; caNone or an error keeps the window open

  // The client area: what is drawn outside OnPaint reaches the screen at once. Its Font is the
  // device context's font.
  TCanvas Canvas;
  TColor Color = clBtnFace;  // what the client area shows before anything is drawn

  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  int ClientWidth() const;
  int ClientHeight() const;
  void SetClientWidth(int width);
  void SetClientHeight(int height);
  // The client area's top-left corner in screen coordinates (logical pixels).
  TPoint ClientOrigin() const;

  // The context menu: the right button's release opens it at the pointer, the keyboard's
  // context-menu key and Shift+F10 at the client area's top-left corner; every key press is offered
  // to its shortcuts first. nullptr: none.
  void SetPopupMenu(TContextMenu* menu) { popupMenu_ = menu; }
  TContextMenu* PopupMenu() const { return popupMenu_; }

  // The client area as a grid of named cells for screen readers; the window is named by its caption.
  void SetAccessibleGrid(TAccessibleGrid grid) { accessibleGrid_ = std::move(grid); }
  const TAccessibleGrid& AccessibleGrid() const { return accessibleGrid_; }
  // The cells whose names have changed: screen readers are told at once (the layer's
  // TWindowPort::AccessibleCellsChanged).
  void AccessibleCellsChanged(const std::vector<TPoint>& cells);

  // Runs OnShow the first time, centres the window if the description asks, then shows it.
  void Show();
  // Hides the window; it stays and can be shown again.
  void Hide();
  bool Visible() const;
  // Closes the window exactly as its close button does: at once, or, inside a handler, when the
  // outermost handler has returned.
  void Close() { CloseRequested(); }
  // The window, as the owner of modal boxes, dialogs and menus.
  win::HWND Handle() const;

  // What a windowing layer calls once it has translated an event of its own window system, one call
  // an event. The form's rules live here, and every handler runs through RunHandler. While a handler
  // runs (with any modal loop inside it: a box, a dialog, the open menu) the form takes no mouse or
  // key input, and a close request waits until the outermost handler has returned; paints go on.
  //
  // A button pressed (or double-clicked) at a client point.
  void MousePressed(TMouseButton button, int x, int y) noexcept;
  // A button released at a client point; the right button then opens the context menu at the
  // pointer, the screen point (screenX, screenY).
  void MouseReleased(TMouseButton button, int x, int y, int screenX, int screenY) noexcept;
  // A key pressed, raw: its virtual-key code (0 for one that has none) and the modifiers held. Its
  // shortcut runs first; the menu key and Shift+F10 then open the context menu at the client
  // area's corner; any other key goes to OnKeyDown, but for one held with the Windows key, which is
  // the desktop's. True when the form took the key, which then goes no further.
  bool KeyPressed(int virtualKey, TKeyModifiers modifiers) noexcept;
  // The close button, or a close request from elsewhere (another program, the window manager).
  void CloseRequested() noexcept;
  // The user's session is ending: the form closes as its close button does, at once, even inside a
  // handler, and shows nothing; a close that fails leaves the window open.
  void SessionEnding() noexcept;
  // The paint event: runs OnPaint. An error it raises is held, not shown, until the layer has
  // finished painting and calls PaintEnded; returns true when one is held.
  bool RunOnPaint() noexcept;
  void PaintEnded() noexcept;
  // The window manager has put its frame around the window: a window centred before the frame was
  // known is centred again.
  void FrameKnown() noexcept;

  // The notify handler the description names (for components' OnClick), or nullptr.
  const TNotifyEvent* FindMethod(std::string_view name) const { return Methods.Find<TNotifyEvent>(name); }
  const TFormObject& Description() const { return description_; }

  // Carries out the close requests that waited for the outermost handler; RunHandler calls it.
  static void CarryOutHeldCloses() noexcept;

  // The layer's window.
  TWindowPort& Window() const { return *window_; }

 protected:
  // Takes the description and applies its properties: Caption, ClientWidth, ClientHeight, Color,
  // Font.* (to Canvas.Font), Position, BorderStyle, BorderIcons, Icon (a resource path; a missing
  // icon is no error) and the On* events (OnShow, OnPaint, OnMouseDown, OnMouseUp, OnKeyDown,
  // OnClose), looked up in Methods. Throws std::runtime_error for a
  // handler name Methods lacks.
  void ReadDescription(TFormObject description);
  TFormMethods Methods;

 private:
  // Runs OnClose and, unless it refuses, hides the window and ends the application for the main
  // form. quiet: no error box.
  void CloseNow(bool quiet);
  void OpenPopupMenu(int screenX, int screenY);
  // Puts the outer frame in the middle of the primary screen, never above or left of its corner.
  void CentreOnScreen();

  // Keeps the form in the list of forms for as long as it lives.
  struct TRegistration {
    explicit TRegistration(TForm* form);
    ~TRegistration();
    TRegistration(const TRegistration&) = delete;
    TRegistration& operator=(const TRegistration&) = delete;
    TForm* Form;
  };

  TRegistration registration_{this};
  std::unique_ptr<TWindowPort> window_;
  std::string caption_;
  bool centreOnShow_ = false;
  bool recentre_ = false;  // centred before the window manager's frame was known
  TFormObject description_;
  TContextMenu* popupMenu_ = nullptr;
  TAccessibleGrid accessibleGrid_;
  bool shown_ = false;      // shown once, OnShow run
  bool closeHeld_ = false;  // a close request waits for the outermost handler
  std::optional<std::string> paintError_;
};

}  // namespace vcl
