// Running a dialog that its component keeps between runs.
#pragma once

class QDialog;
class QWidget;

namespace vcl {

// Runs dialog modally over owner (none when null), which owns it only while it runs, so that neither can
// delete the other afterwards. True on Accepted. When the window is
// deleted while the dialog runs, the dialog goes with it: dialog is then null on return (the caller must
// watch it through a QPointer) and the result is false.
bool RunModal(QDialog* dialog, QWidget* owner);

}  // namespace vcl
