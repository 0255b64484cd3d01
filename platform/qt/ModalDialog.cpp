/*
 * Lends a dialog to an owner window for one modal run.
 */
#include "ModalDialog.h"

#include <QDialog>
#include <QPointer>

namespace vcl {

bool RunModal(QDialog* dialog, QWidget* owner) {
  QPointer<QDialog> guard(dialog);
  // Without the flags, setParent would make it an embedded child.
  dialog->setParent(owner, dialog->windowFlags());
  const bool accepted = dialog->exec() == QDialog::Accepted;
  if (!guard) return false;
  dialog->setParent(nullptr, dialog->windowFlags());
  return accepted;
}

}  // namespace vcl
