// The Qt layer's popup menu: a QMenu built from the items on the first opening.
#include <QKeySequence>
#include <QProxyStyle>
#include <QString>
#include <algorithm>

#include "QtImpl.h"

namespace vcl {

namespace {

// The menu's icons at the image list's size, not at the style's own small-icon size.
class TMenuStyle : public QProxyStyle {
 public:
  explicit TMenuStyle(int iconSize) : iconSize_(iconSize) {}
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const noexcept override {
    if (metric == PM_SmallIconSize) return iconSize_;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }

 private:
  int iconSize_;
};

struct TNativeMenu final : TLayerState {
  std::unique_ptr<TMenuStyle> Style;  // outlives the menus that use it
  std::unique_ptr<QMenu> Menu;
};

void FillMenu(QMenu& menu, const TMenuItem& parent, TImageList* images, QStyle* style) {
  if (style != nullptr) menu.setStyle(style);
  for (const auto& item : parent.Items) {
    if (item->IsLine()) {
      menu.addSeparator();
      continue;
    }
    const QIcon icon = images ? ImageIcon(*images, item->ImageIndex) : QIcon();
    QAction* action = nullptr;
    if (item->Items.empty()) {
      action = menu.addAction(icon, QString::fromStdString(item->Caption));
      // Shown after the name, and told to screen readers as the item's key binding. The key stays the
      // form's: Qt's shortcut map never fires an item of a menu that no widget holds, and an item runs
      // only when exec returns it.
      if (item->ShortCut != 0)
        action->setShortcut(QKeySequence::fromString(QString::fromStdString(ShortCutToText(item->ShortCut)),
                                                     QKeySequence::PortableText));
    } else {
      QMenu* submenu = menu.addMenu(icon, QString::fromStdString(item->Caption));
      FillMenu(*submenu, *item, images, style);
      action = submenu->menuAction();
    }
    action->setObjectName(QString::fromStdString(item->Name));
    action->setData(QVariant::fromValue(static_cast<void*>(item.get())));
  }
}

// Polished and laid out at its items' size before it is first shown, the submenus too. Qt makes a
// menu's window at each opening and drops it at each close; left to the first popup, that window
// was made at a widget's default size (640 x 480) and resized before its first paint, and on a
// loaded machine the first opening could stay a black rectangle. Later openings make it at the
// size it has, and so does the first one now.
void Prepare(QMenu& menu) {
  menu.ensurePolished();
  menu.adjustSize();
  for (QAction* action : menu.actions())
    if (QMenu* submenu = action->menu()) Prepare(*submenu);
}

}  // namespace

QMenu* NativeMenu(TPopupMenu& menu) {
  if (!menu.Native()) {
    auto native = std::make_unique<TNativeMenu>();
    if (menu.Images != nullptr)
      native->Style = std::make_unique<TMenuStyle>(std::max(menu.Images->Width, menu.Images->Height));
    native->Menu = std::make_unique<QMenu>();
    native->Menu->setObjectName(QString::fromStdString(menu.Items.Name));
    FillMenu(*native->Menu, menu.Items, menu.Images, native->Style.get());
    Prepare(*native->Menu);
    menu.Native() = std::move(native);
  }
  return static_cast<TNativeMenu&>(*menu.Native()).Menu.get();
}

TMenuItem* QtPopupMenu(TPopupMenu& menu, int x, int y) {
  // A Qt popup menu takes all input while it is open, whoever owns it.
  QAction* chosen = NativeMenu(menu)->exec(QPoint(x, y));
  return chosen ? static_cast<TMenuItem*>(chosen->data().value<void*>()) : nullptr;
}

}  // namespace vcl
