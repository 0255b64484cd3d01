// The look of our own dialogs: every control's edge stays visible in the desktop's colours.
#pragma once

class QColor;
class QDialog;
class QLineEdit;
class QSize;

namespace vcl {

// WCAG's contrast ratio of two colours: 1 for none, 21 for black on white.
double Contrast(const QColor& a, const QColor& b);

// The size field would ask for to show a text textWidth wide at its font: QLineEdit's own hint is
// for any seventeen letters, which is too wide for a short number.
QSize FieldSizeFor(const QLineEdit& field, int textWidth);

// Draws dialog and every widget it holds now in the application's style, but where the style's frame
// of a field, list, spin or combo box, check box or group box would not stand out from the window
// (a high-contrast theme's black), with a one-pixel outline in the palette's text colour. Under an
// ordinary palette nothing changes. The style goes with the dialog.
void FrameControls(QDialog* dialog);

}  // namespace vcl
