// The mouse and the keys for the drivers of layers whose events are the form's own calls (the null
// layer, the page): each press, release and key one call on the form, as the layer's event makes it.
#pragma once

#include "Form.h"
#include "WindowTesting.h"

namespace window_testing {

// A key of the table as the form receives it. Not in WindowTesting.h: the Win32 driver includes that
// after <windows.h>, whose macros these names are.
struct TFormKey {
  int virtualKey = 0;
  vcl::TKeyModifiers modifiers;
};

inline TFormKey FormKey(TKey key) {
  switch (key) {
    case TKey::F5:
      return {vcl::VK_F1 + 4, {}};
    case TKey::Escape:
      return {vcl::VK_ESCAPE, {}};
    case TKey::MenuKey:
      return {vcl::VK_APPS, {}};
    case TKey::ShiftF10:
      return {vcl::VK_F10, {.Shift = true}};
    // The keypad's arrows with Num Lock off reach the form as the arrows do, on every layer.
    case TKey::Left:
    case TKey::PadLeft:
      return {vcl::VK_LEFT, {}};
    case TKey::Up:
    case TKey::PadUp:
      return {vcl::VK_UP, {}};
    case TKey::Right:
    case TKey::PadRight:
      return {vcl::VK_RIGHT, {}};
    case TKey::Down:
    case TKey::PadDown:
      return {vcl::VK_DOWN, {}};
    case TKey::CtrlLeft:
      return {vcl::VK_LEFT, {.Ctrl = true}};
    case TKey::AltUp:
      return {vcl::VK_UP, {.Alt = true}};
    case TKey::Pad4:
      return {vcl::VK_NUMPAD0 + 4, {}};
    case TKey::Pad8:
      return {vcl::VK_NUMPAD0 + 8, {}};
    case TKey::Pad6:
      return {vcl::VK_NUMPAD0 + 6, {}};
    case TKey::Pad2:
      return {vcl::VK_NUMPAD0 + 2, {}};
  }
  return {};
}

// Driver has Form(), the form the events go to.
template <class Driver>
class TFormInput {
 public:
  void Press(vcl::TMouseButton button, int x, int y) { Target().MousePressed(button, x, y); }
  // The form sees a second press; the layer tells it from a first by no more.
  void DoublePress(vcl::TMouseButton button, int x, int y) { Target().MousePressed(button, x, y); }
  void Release(vcl::TMouseButton button, int x, int y) {
    const vcl::TPoint origin = Target().ClientOrigin();
    Target().MouseReleased(button, x, y, origin.X + x, origin.Y + y);
  }
  void Key(TKey key) {
    const TFormKey k = FormKey(key);
    Target().KeyPressed(k.virtualKey, k.modifiers);
  }

 private:
  vcl::TForm& Target() { return static_cast<Driver&>(*this).Form(); }
};

}  // namespace window_testing
