#include "BoxIcons.h"
#include "QtImpl.h"
#include "Translations.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <cassert>
#include <cstring>

namespace win {

namespace {

TMessageBoxHook MessageBoxHook;
TMessageBeepHook MessageBeepHook;

// QMessageBox lets Esc and the close box pick No; the original box has no way out but a button.
class TButtonOnlyMessageBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->matches(QKeySequence::Cancel)) {
      event->accept();
      return;
    }
    QMessageBox::keyPressEvent(event);
  }
  void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

}  // namespace

int DrawTextA(HDC dc, const char* text, int count, RECT* rect, UINT format) {
  assert(dc != nullptr && text != nullptr && rect != nullptr && (format & DT_SINGLELINE));
  return dc->DrawText(std::string_view(text, std::strlen(text)), count, *rect, format);
}

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
  if (MessageBoxHook) return MessageBoxHook(owner, text, caption, type);
  vcl::EnsureQtTranslations();
  const QMessageBox::Icon icon = (type & MB_ICONINFORMATION) ? QMessageBox::Information
                                 : (type & MB_ICONERROR)     ? QMessageBox::Critical
                                                             : QMessageBox::NoIcon;
  QWidget* parent = vcl::ToWidget(owner);
  const QString qtext = QString::fromUtf8(text), qcaption = QString::fromUtf8(caption);
  if ((type & 0x0F) == MB_YESNO) {
    TButtonOnlyMessageBox box(QMessageBox::NoIcon, qcaption, qtext, QMessageBox::Yes | QMessageBox::No,
                              parent);
    box.setStyle(vcl::MessageBoxStyle());
    box.setIcon(icon);
    box.setDefaultButton(QMessageBox::Yes);
    box.exec();
    return box.clickedButton() == box.button(QMessageBox::Yes) ? IDYES : IDNO;
  }
  QMessageBox box(QMessageBox::NoIcon, qcaption, qtext, QMessageBox::Ok, parent);
  box.setStyle(vcl::MessageBoxStyle());
  box.setIcon(icon);
  box.exec();
  return IDOK;
}

void MessageBeep(UINT type) {
  if (MessageBeepHook) {
    MessageBeepHook(type);
    return;
  }
  QApplication::beep();
}

void SetMessageBoxHook(TMessageBoxHook hook) { MessageBoxHook = std::move(hook); }
void SetMessageBeepHook(TMessageBeepHook hook) { MessageBeepHook = std::move(hook); }

}  // namespace win
