// The port: the few things the framework asks of a windowing layer. The framework's classes (the
// form, the canvas, the menu, the application, the boxes and the dialogs) live in platform/api and
// hold every rule; each layer (qt/, win32/, web/, null/) implements this once, over its window
// system, and turns that system's events into one call each on TForm (MousePressed, MouseReleased,
// KeyPressed, CloseRequested, SessionEnding, RunOnPaint).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Canvas.h"
#include "ColorDialog.h"
#include "Graphics.h"
#include "LayerState.h"
#include "MenuItems.h"
#include "WinUser.h"

namespace vcl {

class TForm;
class TPopupMenu;

struct TTextExtent {
  int Width = 0;   // the advance of the text
  int Height = 0;  // the font's line height, ascent and descent
  int Ascent = 0;
};

// A client area's pixels, in logical pixels.
class TSurface {
 public:
  virtual ~TSurface() = default;
  // Fills r, right and bottom edges excluded, as far as it lies on the surface; r is not empty.
  virtual void Fill(const TRect& r, TColor color) = 0;
  // The extent of one line of UTF-8 text in font; needs no window.
  virtual TTextExtent MeasureText(const TFont& font, std::string_view text) = 0;
  // One line of UTF-8 text in the font's colour, the top-left corner of its box at (x, y), clipped to
  // clip (not empty); what lies under the glyphs stays.
  virtual void DrawText(const TFont& font, std::string_view text, int x, int y, const TRect& clip) = 0;
  // The canvas's outermost batch begins and ends: what is drawn in between may reach the screen
  // together.
  virtual void BeginBatch() {}
  virtual void EndBatch() {}
};

// How a form's description asks its window to behave.
struct TWindowBorder {
  bool FixedSize = false;  // bsSingle or bsDialog: no resizing, no maximise
  bool SystemMenu = false;
  bool Minimize = false;
  bool Maximize = false;
  bool CentreOnShow = false;  // poScreenCenter
};

// The window of one form. Its client area is Surface().
class TWindowPort {
 public:
  virtual ~TWindowPort() = default;
  virtual TSurface& Surface() = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  virtual void SetBorder(const TWindowBorder& border) = 0;
  // The window's icon, a compiled-in drawing; a layer whose icons come from elsewhere ignores it.
  virtual void SetIcon(const std::string& resourcePath) = 0;
  virtual void SetClientSize(int width, int height) = 0;
  virtual int ClientWidth() const = 0;
  virtual int ClientHeight() const = 0;
  // The client area's top-left corner on the screen.
  virtual TPoint ClientOrigin() = 0;
  // The outer frame and the primary screen, in screen coordinates; false when the layer has no frame
  // to place (the page places the board itself).
  virtual bool Placement(TRect& frame, TRect& screen) = 0;
  // Moves the outer frame's top-left corner there.
  virtual void MoveFrame(int x, int y) = 0;
  // Makes the window visible; first for its first showing.
  virtual void Show(bool first) = 0;
  virtual void Hide() = 0;
  virtual bool Visible() const = 0;
  // The window as the owner of modal boxes, dialogs and menus.
  virtual win::HWND Handle() = 0;
  // Tells screen readers that these cells of the form's accessible grid (TForm::AccessibleGrid) have
  // new names; a layer that exposes no grid ignores it.
  virtual void AccessibleCellsChanged(const std::vector<TPoint>& cells) { static_cast<void>(cells); }
};

// The layer as a whole.
class TPort {
 public:
  // Sets up the window system; called once.
  virtual void Initialize() = 0;
  // The window for a new form, not shown yet.
  virtual std::unique_ptr<TWindowPort> MakeWindow(TForm& form) = 0;
  // Runs the event loop until Quit and gives its exit code; false when the loop runs on after the
  // call has returned (the browser's), each event ending in TApplication::EventHandled.
  virtual bool RunEventLoop(int& code) = 0;
  // Ends the event loop once the current event has been handled.
  virtual void Quit() = 0;
  // The run is over and the forms are gone.
  virtual void Ended() {}

  // The modal loops, each owned by owner (nullptr: none), which it disables meanwhile.
  //
  // A box as win::MessageBoxA describes it; its answer.
  virtual int ShowBox(win::HWND owner, const std::string& text, const std::string& caption,
                      unsigned type) = 0;
  virtual void Beep(unsigned type) = 0;
  // The menu open with its top-left corner at the screen point (x, y), built into its
  // TPopupMenu::Native() on the first call; the item chosen, or nullptr.
  virtual TMenuItem* PopupMenu(TPopupMenu& menu, win::HWND owner, int x, int y) = 0;
  // The font dialog on font, kept in state between runs: true on OK, font then the choice, whose size
  // lies within the limits (0: that end open).
  virtual bool ExecuteFontDialog(std::unique_ptr<TLayerState>& state, win::HWND owner, TFont& font,
                                 int minSize, int maxSize) = 0;
  // The colour dialog on color and the custom colours: true on OK, with both the user's choice.
  virtual bool ExecuteColorDialog(std::unique_ptr<TLayerState>& state, win::HWND owner, TColor& color,
                                  TColorDialog::TCustomColors& custom) = 0;

 protected:
  ~TPort() = default;
};

// The layer's port; each layer defines it.
TPort& ThePort();

}  // namespace vcl
