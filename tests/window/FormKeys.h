// The keys of the behaviour table as the form receives them, for the drivers whose keys are the
// form's own calls (null/, web/). Apart from WindowTesting.h: the Win32 driver, which includes that
// after <windows.h>, would see these names as its macros.
#pragma once

#include "Form.h"
#include "WindowTesting.h"

namespace window_testing {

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

}  // namespace window_testing
