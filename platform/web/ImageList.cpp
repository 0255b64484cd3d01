#include "WebImpl.h"

namespace vcl {

// The page draws the SVGs itself, at the menu's first showing (Menus.cpp): nothing is kept here.
TImageList::TImageList() : impl_(std::make_unique<TImpl>()) {}
TImageList::~TImageList() = default;

void TImageList::Changed() {}

}  // namespace vcl
