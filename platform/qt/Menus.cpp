#include <QString>

#include "QtImpl.h"

namespace vcl {

namespace {

QString ActionText(const TMenuItem& item) {
  QString text = QString::fromStdString(item.Caption);
  // The text after a tab is drawn at the right edge as the key's name; no QShortcut is made, so
  // the key never fires the item a second time while the menu is open.
  if (item.ShortCut != 0) text += QLatin1Char('\t') + QString::fromStdString(ShortCutToText(item.ShortCut));
  return text;
}

void FillMenu(QMenu& menu, const TMenuItem& parent, TImageList* images) {
  for (const auto& item : parent.Items) {
    if (item->IsLine()) {
      menu.addSeparator();
      continue;
    }
    const QIcon icon = images ? ImageIcon(*images, item->ImageIndex) : QIcon();
    QAction* action = nullptr;
    if (item->Items.empty()) {
      action = menu.addAction(icon, ActionText(*item));
    } else {
      QMenu* submenu = menu.addMenu(icon, ActionText(*item));
      FillMenu(*submenu, *item, images);
      action = submenu->menuAction();
    }
    action->setObjectName(QString::fromStdString(item->Name));
    action->setData(QVariant::fromValue(static_cast<void*>(item.get())));
  }
}

}  // namespace

TPopupMenu::TPopupMenu() : impl_(std::make_unique<TImpl>()) {}
TPopupMenu::~TPopupMenu() = default;

QMenu* NativeMenu(TPopupMenu& menu) {
  std::unique_ptr<QMenu>& native = menu.Impl().Menu;
  if (!native) {
    native = std::make_unique<QMenu>();
    native->setObjectName(QString::fromStdString(menu.Items.Name));
    FillMenu(*native, menu.Items, menu.Images);
  }
  return native.get();
}

void TPopupMenu::Popup(int x, int y) {
  QAction* chosen = NativeMenu(*this)->exec(QPoint(x, y));
  if (!chosen) return;
  if (auto* item = static_cast<TMenuItem*>(chosen->data().value<void*>())) item->Click();
}

}  // namespace vcl
