#include "Menus.h"

#include <QKeySequence>
#include <QMenu>
#include <QString>
#include <stdexcept>

#include "ImageList.h"

namespace vcl {

namespace {

constexpr Qt::KeyboardModifiers kShortCutModifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

Qt::KeyboardModifiers ShortCutModifiers(TShortCut shortCut) {
  Qt::KeyboardModifiers mods;
  if (shortCut & scShift) mods |= Qt::ShiftModifier;
  if (shortCut & scCtrl) mods |= Qt::ControlModifier;
  if (shortCut & scAlt) mods |= Qt::AltModifier;
  return mods;
}

void AddItems(TMenuItem& parent, const TFormObject& parentObject,
              const TPopupMenu::THandlerResolver& resolve) {
  for (const TFormObject& child : parentObject.Children) {
    if (child.ClassName != "TMenuItem") continue;
    auto item = std::make_unique<TMenuItem>();
    item->Name = child.Name;
    if (const std::string* caption = child.Property("Caption")) item->Caption = *caption;
    item->ImageIndex = child.IntProperty("ImageIndex", -1);
    item->ShortCut = child.IntProperty("ShortCut", 0);
    if (const std::string* handler = child.Property("OnClick")) {
      item->OnClick = resolve(*handler);
      if (!item->OnClick)
        throw std::runtime_error(child.Name + ".OnClick: no handler named '" + *handler + "'");
    }
    AddItems(*item, child, resolve);
    parent.Add(std::move(item));
  }
}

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
    const QIcon icon = images ? images->Icon(item->ImageIndex) : QIcon();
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

TMenuItem* FindByShortCut(TMenuItem& parent, int qtKey, Qt::KeyboardModifiers mods) {
  for (const auto& item : parent.Items) {
    const TShortCut sc = item->ShortCut;
    if (sc != 0 && VirtualKeyToQtKey(sc & 0xFF) == qtKey && ShortCutModifiers(sc) == mods) return item.get();
    if (TMenuItem* found = FindByShortCut(*item, qtKey, mods)) return found;
  }
  return nullptr;
}

}  // namespace

int VirtualKeyToQtKey(int vk) {
  if (vk >= 0x30 && vk <= 0x39) return Qt::Key_0 + (vk - 0x30);
  if (vk >= 0x41 && vk <= 0x5A) return Qt::Key_A + (vk - 0x41);
  if (vk >= 0x60 && vk <= 0x69) return Qt::Key_0 + (vk - 0x60);
  if (vk >= 0x70 && vk <= 0x87) return Qt::Key_F1 + (vk - 0x70);
  switch (vk) {
    case 0x08:
      return Qt::Key_Backspace;
    case 0x09:
      return Qt::Key_Tab;
    case 0x0D:
      return Qt::Key_Return;
    case 0x13:
      return Qt::Key_Pause;
    case 0x1B:
      return Qt::Key_Escape;
    case 0x20:
      return Qt::Key_Space;
    case 0x21:
      return Qt::Key_PageUp;
    case 0x22:
      return Qt::Key_PageDown;
    case 0x23:
      return Qt::Key_End;
    case 0x24:
      return Qt::Key_Home;
    case 0x25:
      return Qt::Key_Left;
    case 0x26:
      return Qt::Key_Up;
    case 0x27:
      return Qt::Key_Right;
    case 0x28:
      return Qt::Key_Down;
    case 0x2C:
      return Qt::Key_Print;
    case 0x2D:
      return Qt::Key_Insert;
    case 0x2E:
      return Qt::Key_Delete;
    case 0x6A:
      return Qt::Key_Asterisk;
    case 0x6B:
      return Qt::Key_Plus;
    case 0x6D:
      return Qt::Key_Minus;
    case 0x6E:
      return Qt::Key_Period;
    case 0x6F:
      return Qt::Key_Slash;
    default:
      return 0;
  }
}

std::string ShortCutToText(TShortCut shortCut) {
  const int key = VirtualKeyToQtKey(shortCut & 0xFF);
  if (key == 0) return {};
  return QKeySequence(QKeyCombination(ShortCutModifiers(shortCut), Qt::Key(key)))
      .toString(QKeySequence::NativeText)
      .toStdString();
}

void TMenuItem::Click() {
  if (OnClick) OnClick(this);
}

TMenuItem* TMenuItem::Add(std::unique_ptr<TMenuItem> item) {
  Items.push_back(std::move(item));
  return Items.back().get();
}

TMenuItem* TMenuItem::Find(std::string_view name) {
  if (Name == name) return this;
  for (const auto& item : Items)
    if (TMenuItem* found = item->Find(name)) return found;
  return nullptr;
}

TPopupMenu::TPopupMenu() = default;
TPopupMenu::~TPopupMenu() = default;

std::unique_ptr<TPopupMenu> TPopupMenu::FromDescription(const TFormObject& menuObject,
                                                        const THandlerResolver& resolve, TImageList* images) {
  auto menu = std::make_unique<TPopupMenu>();
  menu->Items.Name = menuObject.Name;
  menu->Images = images;
  AddItems(menu->Items, menuObject, resolve);
  return menu;
}

QMenu* TPopupMenu::Menu() {
  if (!menu_) {
    menu_ = std::make_unique<QMenu>();
    menu_->setObjectName(QString::fromStdString(Items.Name));
    FillMenu(*menu_, Items, Images);
  }
  return menu_.get();
}

void TPopupMenu::Popup(int x, int y) {
  QAction* chosen = Menu()->exec(QPoint(x, y));
  if (!chosen) return;
  if (auto* item = static_cast<TMenuItem*>(chosen->data().value<void*>())) item->Click();
}

bool TPopupMenu::IsShortCut(int qtKey, Qt::KeyboardModifiers modifiers) {
  if (qtKey == Qt::Key_Enter) qtKey = Qt::Key_Return;
  TMenuItem* item = FindByShortCut(Items, qtKey, modifiers & kShortCutModifiers);
  if (!item) return false;
  item->Click();
  return true;
}

}  // namespace vcl
