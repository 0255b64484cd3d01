// The run time's base object, pseudo-random generator and the mouse and key types that handlers
// receive.
#pragma once

#include <cstdint>

namespace vcl {

// The common base of components and forms; handlers receive their sender as one.
class TObject {
 public:
  virtual ~TObject() = default;
};

// Seeds the generator from a clock; the program calls it once, at start-up.
void Randomize();
// A pseudo-random integer in 0..range-1. Needs range > 0.
int Random(int range);

enum TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };

// The modifier keys held during a key event. The game's mouse handlers take it and ignore it, so
// mouse events pass it empty.
struct TShiftState {
  bool Shift = false, Ctrl = false, Alt = false;
};

}  // namespace vcl
