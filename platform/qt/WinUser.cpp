/*
 * Shows message boxes and sounds the beep through Qt. exec() runs a nested event loop, so the
 * caller waits until the box is answered and then gets a Win32 result code.
 */
#include "QtImpl.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>

namespace win {

namespace {

// QMessageBox lets Esc and the close box pick No; the original box has no way out but a button.
class TButtonOnlyMessageBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void keyPressEvent(QKeyEvent* event) noexcept override {
    // Accepting the cancel key ends its handling here; every other key keeps the base class's
    // behaviour.
    if (event->matches(QKeySequence::Cancel)) {
      event->accept();
      return;
    }
    QMessageBox::keyPressEvent(event);
  }
  void closeEvent(QCloseEvent* event) noexcept override { event->ignore(); }
};

}  // namespace

int NativeMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
  const QMessageBox::Icon icon = (type & MB_ICONINFORMATION) ? QMessageBox::Information
                                 : (type & MB_ICONERROR)     ? QMessageBox::Critical
                                                             : QMessageBox::NoIcon;
  QWidget* parent = vcl::ToWidget(owner);
  const QString qtext = QString::fromStdString(text), qcaption = QString::fromStdString(caption);
  // The low four bits hold the button set, the icon lies above them: 0x44 (MB_YESNO with
  // MB_ICONINFORMATION) masks to 4. Any other set gets a lone OK.
  if ((type & 0x0F) == MB_YESNO) {
    TButtonOnlyMessageBox box(icon, qcaption, qtext, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    box.exec();
    return box.clickedButton() == box.button(QMessageBox::Yes) ? IDYES : IDNO;
  }
  QMessageBox box(icon, qcaption, qtext, QMessageBox::Ok, parent);
  box.exec();
  return IDOK;
}

void NativeMessageBeep(UINT) { QApplication::beep(); }

}  // namespace win
