// Driving Qt widgets from a test as a user would: children by object name, buttons, modal boxes
// and popup menus that open inside an event loop the code under test runs.
//
// The Qt layer's dialogs name their widgets for this:
//   font dialog "fontDialog": "family" (list of faces), "style" (list: regular, italic, bold,
//     bold italic), "size" (line edit, points), "sizes" (list), "underline", "strikeout" (check
//     boxes), "color" (combo box, data = TColor), "script" (combo box, data = character set),
//     "sample" (label), "ok", "cancel";
//   colour dialog "colorDialog": "basic0".."basic47" and "custom0".."custom15" (colour boxes),
//     "field" (hue and saturation), "valueBar", "current" (the chosen colour), "hue", "sat", "val",
//     "red", "green", "blue" (spin boxes), "html" (line edit), "add" (to the selected custom box),
//     "ok", "cancel".
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QSpinBox>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "Graphics.h"

namespace qt_testing {

// The child of that object name; a test failure when there is none.
template <typename T>
T* Child(QWidget* parent, const char* name) {
  T* child = parent->findChild<T*>(name);
  EXPECT_NE(child, nullptr) << name;
  return child;
}

inline void Click(QWidget* parent, const char* name) {
  if (auto* button = Child<QAbstractButton>(parent, name)) button->click();
}

// Whether a top-level widget of that object name exists (shown or not).
inline bool TopLevelExists(const char* objectName) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == objectName) return true;
  return false;
}

// The colour dialog's red, green and blue spin boxes.
inline vcl::TRGB SpinRGB(QWidget* dialog) {
  const auto value = [dialog](const char* name) {
    const auto* box = Child<QSpinBox>(dialog, name);
    return box ? box->value() : -1;
  };
  return {value("red"), value("green"), value("blue")};
}
inline void SetSpinRGB(QWidget* dialog, vcl::TRGB c) {
  for (auto [name, v] : {std::pair{"red", c.r}, std::pair{"green", c.g}, std::pair{"blue", c.b}})
    if (auto* box = Child<QSpinBox>(dialog, name)) box->setValue(v);
}

// Runs drive on the next modal box once it is up, however many event loops open before it; a
// dialog still open afterwards is rejected, so a failed expectation cannot hang the run.
inline void WhenModalOpen(const std::function<void(QWidget*)>& drive, int triesLeft = 300) {
  QTimer::singleShot(10, [drive, triesLeft] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) {
      if (triesLeft > 0)
        WhenModalOpen(drive, triesLeft - 1);
      else
        ADD_FAILURE() << "no modal box opened";
      return;
    }
    drive(modal);
    if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && dialog->isVisible()) dialog->reject();
  });
}

// Runs drive on the popup menu once it is open; whatever popup is left open afterwards is closed,
// so a failed expectation cannot hang the run.
inline void WhenMenuOpen(const std::function<void(QMenu*)>& drive) {
  QTimer::singleShot(0, [drive] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr)
      ADD_FAILURE() << "no popup menu";
    else
      drive(menu);
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  });
}

// The action by this name among the menu's own actions; a test failure and nullptr when none.
inline QAction* MenuAction(QMenu* menu, const QString& name) {
  for (QAction* action : menu->actions())
    if (action->objectName() == name) return action;
  ADD_FAILURE() << "no menu item " << name.toStdString();
  return nullptr;
}

// Opens each submenu on the path and clicks its last item, as a user does.
inline void ClickMenuPath(QMenu* menu, const QStringList& path) {
  for (const QString& name : path) {
    QAction* action = MenuAction(menu, name);
    if (action == nullptr) return;
    if (action->menu() == nullptr) {
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
      return;
    }
    menu->setActiveAction(action);
    menu = action->menu();
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); })) {
      ADD_FAILURE() << "submenu " << name.toStdString() << " did not open";
      return;
    }
  }
}

}  // namespace qt_testing
