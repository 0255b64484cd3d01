// Where a dialog opens.
#pragma once

class QWidget;

namespace vcl {

// Sizes and places dialog, before it is shown, the same way at every opening: its client area
// centred on owner's (or on the screen's middle with no owner), no larger than the screen's free
// area and inside it, frames counted as wide as owner's.
void PlaceDialog(QWidget* dialog, const QWidget* owner);

}  // namespace vcl
