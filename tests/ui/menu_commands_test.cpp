// The live popup menu, its keys and the appearance commands with the real dialogs, on the running
// window.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <functional>

#include "MenuItemNames.h"
#include "WindowFixture.h"

namespace {

using namespace menu_items;

using qt_testing::WhenMenuOpen;
using qt_testing::WhenModalOpen;
using ui_testing::RunCommand;
using ui_testing::TWindow;

using qt_testing::Child;
using qt_testing::Click;

// True when the icon shows something at the menu's 20 x 20.
bool Drawn(const QIcon& icon) {
  const QImage image = icon.pixmap(QSize(20, 20)).toImage();
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) != 0) return true;
  return false;
}

// Each action as "name | icon" (or "-" for a separator), a submenu's after its own row.
void Describe(QMenu* menu, std::vector<std::string>& rows, const std::string& indent = "") {
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) {
      rows.push_back(indent + "-");
      continue;
    }
    rows.push_back(indent + action->objectName().toStdString() +
                   (Drawn(action->icon()) ? " | icon" : " | no icon"));
    if (QMenu* sub = action->menu()) {
      qt_testing::ClickMenuPath(menu, {action->objectName()});
      if (!sub->isVisible()) return;  // ClickMenuPath reported it
      Describe(sub, rows, indent + "  ");
    }
  }
}

// The Qt menu and the dialogs are built on their first use, not at the start nor for a key; each
// item by its name shows its icon.
TEST(Menu, IsBuiltOnFirstUseWithAnIconForEachItem) {
  TWindow w;
  w.Show();
  w.Key(Qt::Key_F5);
  EXPECT_FALSE(Board.IsSolved());
  EXPECT_FALSE((w.form.PopupMenu.Native() != nullptr));
  EXPECT_FALSE(qt_testing::TopLevelExists("fontDialog"));
  EXPECT_FALSE(qt_testing::TopLevelExists("colorDialog"));

  std::vector<std::string> rows;
  QMenu* shown = nullptr;
  WhenMenuOpen([&](QMenu* menu) {
    shown = menu;
    Describe(menu, rows);
  });
  w.RightClick(QPoint(120, 30));
  EXPECT_EQ(shown, vcl::NativeMenu(w.form.PopupMenu));
  EXPECT_EQ(rows, (std::vector<std::string>{"N2 | icon", "N1 | icon", "  N9 | icon", "  N8 | icon",
                                            "  N7 | icon", "  -", "  N3 | icon", "-", "N6 | icon"}));
}

// A menu closed unchosen and each dialog's Cancel draw nothing at all, not even the same pixels.
TEST(Commands, AClosedMenuAndCancelDrawNothing) {
  TWindow w;
  w.Show();
  WhenMenuOpen([](QMenu*) {});
  w.RightClick();
  for (const QStringList& path :
       {QStringList{kSettings, kFont}, QStringList{kSettings, kBkColor}, QStringList{kSettings, kBlockColor}})
    RunCommand(w, path, [](QWidget* d) { Click(d, "cancel"); });
  EXPECT_EQ(w.drawn, 0);
}

struct TLimitCase {
  int min, max, size;
  bool accepted;
};

TEST(FontDialog, OkTakesOnlySizesWithinItsLimits) {
  // clang-format off
  const TLimitCase cases[] = {
      {0, 0,  1,   true},
      {0, 0,  999, true},
      {6, 20, 5,   false},
      {6, 20, 6,   true},
      {6, 20, 20,  true},
      {6, 20, 21,  false},
      {0, 20, 21,  false},
      {6, 0,  500, true},
      {6, 0,  -1,  false},
  };
  // clang-format on
  for (const TLimitCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max) + ": " + std::to_string(c.size));
    vcl::TFontDialog dlg;
    dlg.MinFontSize = c.min;
    dlg.MaxFontSize = c.max;
    bool closedByOk = false;
    WhenModalOpen([&](QWidget* d) {
      Child<QLineEdit>(d, "size")->setText(QString::number(c.size));
      Click(d, "ok");
      closedByOk = !d->isVisible();
    });
    EXPECT_EQ(dlg.Execute(nullptr), c.accepted);
    EXPECT_EQ(closedByOk, c.accepted);
    EXPECT_EQ(dlg.Font.Size(), c.accepted ? c.size : 8);
  }
}

}  // namespace

namespace {

// As under no window manager: no window is active when the dialogs open and close. (That closing
// them does not end the program shows only in a running program: the headless end-to-end test.)
TEST(Commands, DialogsBelongToTheWindowWithNoActiveWindow) {
  TWindow w;
  w.Show();
  // clang-format off
  const struct {
    QStringList path;
    std::function<void(QWidget*)> close;
  } rows[] = {
      {{kSettings, kFont}, [](QWidget* d) { Click(d, "ok"); }},
      {{kSettings, kFont}, [](QWidget* d) { Click(d, "cancel"); }},
      {{kSettings, kFont}, [](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); }},
      {{kSettings, kBkColor}, [](QWidget* d) { Click(d, "ok"); }},
      {{kSettings, kBlockColor}, [](QWidget* d) { Click(d, "cancel"); }},
  };
  // clang-format on
  for (const auto& row : rows) {
    SCOPED_TRACE(row.path.join("/").toStdString());
    QApplication::setActiveWindow(nullptr);
    QWidget* owner = nullptr;
    RunCommand(w, row.path, [&](QWidget* d) {
      owner = d->parentWidget();
      row.close(d);
    });
    QApplication::setActiveWindow(nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(owner, w.Widget());
    EXPECT_TRUE(w.Widget()->isVisible());
  }
}

}  // namespace
