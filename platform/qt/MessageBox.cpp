// The Qt layer's message box: QMessageBox with the original box's buttons and ways out.
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>

#include "BoxIcons.h"
#include "QtImpl.h"
#include "Translations.h"

namespace vcl {

using win::IDNO;
using win::IDOK;
using win::IDYES;

namespace {

// QMessageBox lets Esc and the close box pick No; the original box has no way out but a button.
class TButtonOnlyMessageBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void keyPressEvent(QKeyEvent* event) noexcept override {
    if (event->matches(QKeySequence::Cancel)) {
      event->accept();
      return;
    }
    QMessageBox::keyPressEvent(event);
  }
  void closeEvent(QCloseEvent* event) noexcept override { event->ignore(); }
};

}  // namespace

int QtMessageBox(win::HWND owner, const std::string& text, const std::string& caption, unsigned type) {
  EnsureQtTranslations();
  const win::TBoxIcon kind = win::BoxIcon(type);
  const QMessageBox::Icon icon = kind == win::TBoxIcon::Information ? QMessageBox::Information
                                 : kind == win::TBoxIcon::Error     ? QMessageBox::Critical
                                                                    : QMessageBox::NoIcon;
  QWidget* parent = ToWidget(owner);
  const QString qtext = QString::fromStdString(text), qcaption = QString::fromStdString(caption);
  // The icon is drawn by the box's style: made with none, it takes its icon once the style is set.
  const auto show = [icon](QMessageBox& box) {
    box.setStyle(MessageBoxStyle());
    box.setIcon(icon);
    box.exec();
  };
  if (win::IsYesNoBox(type)) {
    TButtonOnlyMessageBox box(QMessageBox::NoIcon, qcaption, qtext, QMessageBox::Yes | QMessageBox::No,
                              parent);
    box.setDefaultButton(QMessageBox::Yes);
    show(box);
    return box.clickedButton() == box.button(QMessageBox::Yes) ? IDYES : IDNO;
  }
  QMessageBox box(QMessageBox::NoIcon, qcaption, qtext, QMessageBox::Ok, parent);
  show(box);
  return IDOK;
}

}  // namespace vcl
