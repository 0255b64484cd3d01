// The message box's icons, drawn for the screen's scale.
#pragma once

class QStyle;

namespace vcl {

// A style for message boxes whose information and error icons are drawn at the box's pixel ratio
// (Qt's own are 32-pixel bitmaps, blurred when scaled up); everything else is the application's
// style. Lives as long as the application.
QStyle* MessageBoxStyle();

}  // namespace vcl
