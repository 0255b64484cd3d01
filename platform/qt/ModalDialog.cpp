// A kept dialog run modally over its owner, placed where dialogs open.
#include "ModalDialog.h"

#include <QDialog>
#include <QPointer>

#include "DialogPlacement.h"

namespace vcl {

bool RunModal(QDialog* dialog, QWidget* owner) {
  QPointer<QDialog> guard(dialog);
  dialog->setParent(owner, dialog->windowFlags());
  PlaceDialog(dialog, owner);
  const bool accepted = dialog->exec() == QDialog::Accepted;
  if (!guard) return false;
  dialog->setParent(nullptr, dialog->windowFlags());
  return accepted;
}

}  // namespace vcl
