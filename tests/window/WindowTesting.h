// What the main window's behaviour table and the drivers of each layer share. A layer's driver,
// WindowDriver.h in that layer's directory, defines window_testing::TWindow with the same members:
//
//   TWindow(const char* ini = nullptr)  a main window beside its own settings file, with this text
//                                        before the start (none for nullptr); not shown yet
//   void BlockSaves()                    the settings file's folder is a file: nothing can be saved
//   TMainFrm& Form()                     the form, for what the window holds
//   void Start()                         shows it and waits until it is on the screen
//   Press, DoublePress, Release (button, x, y)  the mouse at a client point, as the window system
//                                        delivers it; Key(TKey) the same for a key
//   TScreen Screen()                     the client area's pixels as the screen shows them
//   void Uncover()                       a paint event for the whole client area, as when another
//                                        window has covered it and goes
//   void RequestClose()                  a close request from elsewhere (the window manager, another
//                                        program), as the window system delivers it, and handled
//   bool Visible(); std::string Caption(); vcl::TPoint ClientOrigin()
//   std::optional<TFrame> Frame()        what the window's frame offers; none where there is no
//                                        frame of the window's (the page)
//   std::string IniPath(); std::string IniText()  ("(none)" when there is no file)
//   std::vector<std::string> MenuRows()  the native menu's items as it shows them
//
// Every menu, box and dialog that opens is answered by the driver, so that no test can hang in
// one: a menu is closed with nothing chosen unless menuPath was given (after menuDuring has run
// while it is up); a box is answered with
// boxAnswer (after boxDuring has run while it is up) and kept in boxes as "caption | text"; the
// next font or colour dialog as dialogPlan says (Cancel when none), what it showed at its start
// kept in dialogSeen. beeps holds the beeps' types, menus where each menu opened (screen points).
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Graphics.h"

namespace vcl {
inline void PrintTo(const TRGB& c, std::ostream* os) {
  *os << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}
inline void PrintTo(const TPoint& p, std::ostream* os) { *os << "(" << p.X << ", " << p.Y << ")"; }
}  // namespace vcl

namespace window_testing {

// The keys a test presses. Pad*: the keypad's arrows with Num Lock off; Pad4, Pad8, Pad6, Pad2: its
// digits with Num Lock on.
enum class TKey {
  F5,
  Escape,
  MenuKey,
  ShiftF10,
  Left,
  Up,
  Right,
  Down,
  CtrlLeft,
  AltUp,
  PadLeft,
  PadUp,
  PadRight,
  PadDown,
  Pad4,
  Pad8,
  Pad6,
  Pad2,
};

// A box's answers and the beep's type, by their Win32 values (which <windows.h> makes macros).
constexpr int kIdOk = 1, kIdYes = 6, kIdNo = 7;
constexpr unsigned kBeepOk = 0;

// The client area's pixels, row by row.
struct TScreen {
  int width = 0, height = 0;
  std::vector<vcl::TRGB> pixels;
  vcl::TRGB At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
  friend bool operator==(const TScreen&, const TScreen&) = default;
  friend void PrintTo(const TScreen& s, std::ostream* os) {
    *os << s.width << " x " << s.height << " pixels";
  }
};

// What the window's frame offers the user.
struct TFrame {
  bool closeBox = false, minimizeBox = false, maximizeBox = false, resizable = false;
};

// How the next font or colour dialog is answered.
struct TDialogPlan {
  bool ok = false;
  std::optional<vcl::TRGB> colour;  // typed into the colour dialog
  bool addCustom = false;           // the colour typed added as the first custom colour
  std::string face;                 // picked in the font dialog's list of faces, when not empty
  int size = 0;                     // typed into the font dialog, when not 0
  bool underline = false;           // ticked in the font dialog
  std::function<void()> during;     // run while the dialog is up, before it is answered
};

// What the dialog showed when it opened.
struct TDialogSeen {
  int count = 0;       // dialogs answered
  vcl::TRGB colour{};  // the colour dialog's colour
  std::string face;    // the font dialog's face and size
  int size = 0;
};

// The recorders every driver holds.
struct TAnswers {
  int boxAnswer = 0;  // kIdYes, kIdNo or kIdOk; 0 answers kIdOk and, for a question, kIdNo
  std::function<void()> boxDuring;
  std::vector<std::string> boxes;
  std::vector<unsigned> beeps;
  std::vector<vcl::TPoint> menus;
  std::vector<std::string> menuPath;  // the item names to choose in the next menu
  std::function<void()> menuDuring;
  std::optional<TDialogPlan> dialogPlan;
  TDialogSeen dialogSeen;
};

}  // namespace window_testing
