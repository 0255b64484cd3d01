// The mouse and the keys for the drivers of layers whose events are the form's own calls (the null
// layer, the page): each press, release and key one call on the form, as the layer's event makes it.
#pragma once

#include "Form.h"
#include "WindowTesting.h"

namespace window_testing {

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
    switch (key) {
      case TKey::F5:
        Target().KeyPressed(vcl::VK_F1 + 4, {});
        return;
      case TKey::Escape:
        Target().KeyPressed(vcl::VK_ESCAPE, {});
        return;
      case TKey::MenuKey:
        Target().KeyPressed(vcl::VK_APPS, {});
        return;
      case TKey::ShiftF10:
        Target().KeyPressed(vcl::VK_F10, {.Shift = true});
        return;
    }
  }

 private:
  vcl::TForm& Target() { return static_cast<Driver&>(*this).Form(); }
};

}  // namespace window_testing
