#include "ModalDialog.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

#include "DialogPlacement.h"
#include "QtImpl.h"

namespace vcl {

bool RunModal(QDialog* dialog) {
  QWidget* owner = QApplication::activeWindow();
  // The last dialog run can still count as active once hidden.
  if (owner && (owner == dialog || !owner->isVisible())) owner = nullptr;
  // With no window manager nothing is active: the dialog still belongs to the program's window.
  if (owner == nullptr) owner = VisibleFormWindow();
  QPointer<QDialog> guard(dialog);
  dialog->setParent(owner, dialog->windowFlags());
  PlaceDialog(dialog, owner);
  const bool accepted = dialog->exec() == QDialog::Accepted;
  if (!guard) return false;
  dialog->setParent(nullptr, dialog->windowFlags());
  return accepted;
}

}  // namespace vcl
