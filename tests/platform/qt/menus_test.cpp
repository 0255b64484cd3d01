/*
 * Drives a popup menu, read from the real form description and image list, through Qt's own
 * widgets and key events. The fixture reads both descriptions and gives every known handler a
 * recorder, so a test acts on the menu and then compares the recorded calls. The native menu is
 * built only on demand, and several tests depend on whether it exists yet. Popup blocks until the
 * menu closes, so the key presses that drive it are queued on a zero timer beforehand. The last
 * tests check image lists alone, for bad indexes and for the screen's pixel ratio.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPlatformSurfaceEvent>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "FindObject.h"
#include "FormDescription.h"
#include "ImageList.h"
#include "MenuItemNames.h"
#include "Menus.h"
#include "QtDrive.h"
#include "QtImpl.h"

namespace {

using namespace menu_items;

using vcl::testing::FindObject;

vcl::TFormObject MainWindowDescription() {
  std::ifstream in(ZORMI_SOURCE_DIR "/ui/resources/MainWin.dfm", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return vcl::ParseFormDescription(text.str());
}

// The real menu and image list with handlers that record who ran them.
class MainMenu : public ::testing::Test {
 protected:
  // The default member initialisers have already run here, so menu_ exists. images_ is declared
  // before menu_ and so destroyed after it, which keeps the pointer set below valid for the menu's
  // whole life.
  MainMenu() : form_(MainWindowDescription()) {
    images_.ReadDescription(*FindObject(form_, "ImageList"));
    menu_->ReadDescription(*FindObject(form_, "PopupMenu"), Resolver());
    menu_->Images = &images_;
  }

  bool MenuBuilt() const { return menu_->Native() != nullptr; }

  // Gives an empty function for an unknown name and for the one passed as missing, which lets a
  // test take one handler away. The handlers capture this, so they must not outlive the fixture.
  vcl::THandlerResolver Resolver(const std::string& missing = {}) {
    return [this, missing](const std::string& name) -> vcl::TMenuClickEvent {
      if (name == missing || !known_.count(name)) return {};
      return [this, name](vcl::TObject* sender) {
        // Recorded before the throw below, so a failing handler still leaves its entry, such as
        // "ExitMIClick(N6)".
        calls_.push_back(name + "(" + static_cast<vcl::TMenuItem*>(sender)->Name + ")");
        if (name == throwing_) throw std::runtime_error("handler failed");
      };
    };
  }

  // Serves as a set: only the keys are looked up.
  const std::map<std::string, int> known_{{"NewGame", 0},       {"NewFont", 0},     {"NewBkColor", 0},
                                          {"NewBlockColor", 0}, {"GameDefault", 0}, {"ExitMIClick", 0}};
  vcl::TFormObject form_;
  vcl::TImageList images_;
  std::unique_ptr<vcl::TPopupMenu> menu_ = std::make_unique<vcl::TPopupMenu>();
  std::vector<std::string> calls_;
  // Read when a handler runs, not when it is resolved, so a test may set it after the menu is
  // read. Empty matches no known handler.
  std::string throwing_;
};

struct TActionRow {
  const char* name;
  const char* text;  // empty for a separator
  bool submenu;
};

// The ASSERTs leave only this function, not the calling test. The size check comes first because
// the loop indexes the actions by row.
void ExpectActions(const QMenu& menu, const std::vector<TActionRow>& rows) {
  const QList<QAction*> actions = menu.actions();
  ASSERT_EQ(actions.size(), static_cast<qsizetype>(rows.size())) << menu.objectName().toStdString();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    QAction* a = actions[static_cast<qsizetype>(i)];
    SCOPED_TRACE(i);
    // A separator's name is not compared, so the row's name only documents which line is meant.
    if (!*rows[i].text) {
      EXPECT_TRUE(a->isSeparator());
      continue;
    }
    EXPECT_EQ(a->objectName().toStdString(), rows[i].name);
    EXPECT_EQ(a->text().toStdString(), rows[i].text);
    EXPECT_EQ(a->menu() != nullptr, rows[i].submenu);
    EXPECT_TRUE(a->shortcut().isEmpty()) << "a key bound to the Qt menu would fire the item twice";

    const QPixmap pixmap = a->icon().pixmap(QSize(20, 20));
    ASSERT_FALSE(pixmap.isNull());
    // On a scaled screen the pixmap may hold more than 20 x 20 pixels; scaling brings it to the
    // size the loops walk.
    const QImage image = pixmap.toImage().scaled(20, 20).convertToFormat(QImage::Format_ARGB32);
    int opaque = 0, transparent = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        const int alpha = qAlpha(image.pixel(x, y));
        opaque += alpha == 255;
        transparent += alpha == 0;
      }
    // Of 400 pixels, some must be solid and some clear, so neither a blank icon nor a filled
    // square passes. Half-transparent edge pixels count for neither.
    EXPECT_GT(opaque, 20);
    EXPECT_GT(transparent, 10);
  }
}

using qt_testing::MenuAction;

// Chooses an item of the open popup from the keyboard, as a user would, once the event loop runs.
void ChooseLater(const char* name) {
  // Must be called before Popup: the timer fires inside the event loop that Popup runs. Only the
  // pointer is captured, so the text must live until then.
  QTimer::singleShot(0, [name] {
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr);
    QAction* action = MenuAction(popup, name);
    ASSERT_NE(action, nullptr);
    popup->setActiveAction(action);
    QTest::keyClick(popup, Qt::Key_Return);
  });
}

TEST_F(MainMenu, ShowsTheDescribedItemsWithTheirIconsAndKeys) {
  EXPECT_FALSE(MenuBuilt());
  QMenu* qmenu = vcl::NativeMenu(*menu_);
  // Qt draws what follows the tab in the shortcut column, so the key is shown without being bound
  // to the action.
  ExpectActions(*qmenu, {{kNewGame, "Новая игра\tF5", false},
                         {kSettings, "&Настройка", true},
                         {kMenuLine, "", false},
                         {kExit, "Выход\tEsc", false}});
  ExpectActions(*MenuAction(qmenu, kSettings)->menu(), {{kFont, "Шрифт...", false},
                                                        {kBkColor, "Цвет фона...", false},
                                                        {kBlockColor, "Цвет блоков...", false},
                                                        {kSettingsLine, "", false},
                                                        {kDefault, "По умолчанию", false}});
  // Compares logical size: at ratio 2 the pixmap is 40 x 40, and 40 / 2 gives 20.
  EXPECT_EQ(vcl::ImagePixmap(images_, 0).size() / vcl::ImagePixmap(images_, 0).devicePixelRatio(),
            QSize(20, 20));
}

// Finds the icon as the menu must draw it, whole at 20 x 20 on the item's background.
TEST_F(MainMenu, DrawsItsIconsAtTheImageListsSize) {
  QMenu* qmenu = vcl::NativeMenu(*menu_);
  qmenu->popup(QPoint(0, 0));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(qmenu));
  const QImage shot = qmenu->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QRect row = qmenu->actionGeometry(MenuAction(qmenu, kExit));
  qmenu->close();
  // The row is in logical units and the shot in pixels; they coincide only at ratio 1.
  ASSERT_EQ(shot.devicePixelRatio(), 1.0);

  QImage expected(20, 20, QImage::Format_RGB32);
  // Samples the row's background one pixel in from its top right corner.
  expected.fill(shot.pixel(row.right() - 1, row.top() + 1));
  {
    QPainter p(&expected);
    p.drawPixmap(0, 0, vcl::ImagePixmap(images_, 2));  // the exit icon
  }
  bool found = false;
  // QRect's bottom() is the last row inside, hence the + 1: a row 24 px high from top 0 has bottom
  // 23, and y runs from 0 to 4.
  for (int y = row.top(); y + 20 <= row.bottom() + 1 && !found; ++y)
    for (int x = row.left(); x + 20 <= row.right() + 1 && !found; ++x)
      found = shot.copy(x, y, 20, 20) == expected;
  EXPECT_TRUE(found) << "row " << row.height() << " px high";
}

// Records the size at which each watched menu's window is made.
class WindowsMade : public QObject {
 public:
  std::vector<std::string> sizes;  // "name WxH"

  bool eventFilter(QObject* watched, QEvent* event) override {
    // The same event type also announces a surface's destruction, so the subtype is checked. The
    // cast below requires that only widgets are watched.
    if (event->type() == QEvent::PlatformSurface &&
        static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
            QPlatformSurfaceEvent::SurfaceCreated)
      sizes.push_back(Named(*static_cast<QWidget*>(watched)));
    return false;
  }
  static std::string Named(const QWidget& w) {
    return w.objectName().toStdString() + " " + std::to_string(w.width()) + "x" + std::to_string(w.height());
  }
};

// A window made at another size and resized before its first paint could stay black at the first
// opening of a run: each menu's window is made at the size it opens at, the first time too.
TEST_F(MainMenu, EachMenusWindowIsMadeAtTheSizeItOpensAt) {
  QMenu* qmenu = vcl::NativeMenu(*menu_);
  QMenu* settings = MenuAction(qmenu, kSettings)->menu();
  settings->setObjectName(kSettings);
  WindowsMade made;
  qmenu->installEventFilter(&made);
  settings->installEventFilter(&made);
  qmenu->popup(QPoint(30, 40));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(qmenu));
  qmenu->setActiveAction(MenuAction(qmenu, kSettings));
  QTest::keyClick(qmenu, Qt::Key_Right);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(settings));
  // Taken while both menus are open. The comparison below also demands one window per menu, the
  // main menu's first.
  const std::vector<std::string> opened{WindowsMade::Named(*qmenu), WindowsMade::Named(*settings)};
  qmenu->close();
  EXPECT_EQ(made.sizes, opened);
}

TEST_F(MainMenu, ItemsAreReachableByName) {
  ASSERT_NE(menu_->Find(kExit), nullptr);
  // 27 is the Escape key's code with no modifier bits.
  EXPECT_EQ(menu_->Find(kExit)->ShortCut, 27);
  ASSERT_NE(menu_->Find(kDefault), nullptr);
  EXPECT_EQ(menu_->Find(kDefault)->ImageIndex, 6);
  EXPECT_TRUE(menu_->Find(kSettingsLine)->IsLine());
  EXPECT_EQ(menu_->Find("N10"), nullptr);
}

TEST_F(MainMenu, ShortCutsRunTheirItemWithoutBuildingTheMenu) {
  const struct {
    int key;
    Qt::KeyboardModifiers mods;
    const char* ran;  // empty: the key is no shortcut
  } rows[] = {
      {Qt::Key_F5, Qt::NoModifier, "NewGame(N2)"},
      {Qt::Key_Escape, Qt::NoModifier, "ExitMIClick(N6)"},
      {Qt::Key_F5, Qt::KeypadModifier, "NewGame(N2)"},
      {Qt::Key_F5, Qt::ShiftModifier, ""},
      {Qt::Key_F5, Qt::ControlModifier, ""},
      {Qt::Key_Escape, Qt::AltModifier, ""},
      {Qt::Key_F6, Qt::NoModifier, ""},
      {Qt::Key_N, Qt::NoModifier, ""},
      {Qt::Key_Return, Qt::NoModifier, ""},
  };
  // The keypad flag must not stop F5 from matching, while Shift, Ctrl and Alt must.
  for (const auto& row : rows) {
    calls_.clear();
    SCOPED_TRACE(row.key);
    EXPECT_EQ(menu_->IsShortCut(
                  vcl::KeyToShortCut(vcl::VirtualKey(row.key, row.mods), vcl::KeyModifiers(row.mods))),
              *row.ran != 0);
    EXPECT_EQ(calls_, *row.ran ? std::vector<std::string>{row.ran} : std::vector<std::string>{});
  }
  EXPECT_FALSE(MenuBuilt());
}

TEST_F(MainMenu, AnUnknownHandlerIsAnErrorAtStart) {
  try {
    vcl::TPopupMenu().ReadDescription(*FindObject(form_, "PopupMenu"), Resolver("NewBkColor"));
    // FAIL returns from the test and throws nothing, so the catch below cannot take it for the
    // expected error.
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("NewBkColor"), std::string::npos) << e.what();
  }
}

TEST_F(MainMenu, PopupRunsTheChosenItemAfterTheMenuHasClosed) {
  // Starts as true so that the test also fails if the handler never runs.
  bool menuOpenDuringHandler = true;
  menu_->Find(kNewGame)->OnClick = [&](vcl::TObject*) {
    menuOpenDuringHandler = QApplication::activePopupWidget();
  };
  ChooseLater(kNewGame);
  menu_->Popup(nullptr, 30, 40);
  EXPECT_FALSE(menuOpenDuringHandler);
  EXPECT_EQ(vcl::NativeMenu(*menu_)->pos(), QPoint(30, 40));
}

TEST_F(MainMenu, AnErrorOfTheChosenItemReachesTheCallerOfPopup) {
  throwing_ = "ExitMIClick";
  ChooseLater(kExit);
  EXPECT_THROW(menu_->Popup(nullptr, 0, 0), std::runtime_error);
  EXPECT_EQ(calls_, std::vector<std::string>{"ExitMIClick(N6)"});
}

TEST_F(MainMenu, ASubmenuItemCanBeChosen) {
  // Two steps: Right opens the submenu, then a second timer is queued, by whose turn the submenu
  // is the active popup in which ChooseLater looks.
  QTimer::singleShot(0, [] {
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr);
    popup->setActiveAction(MenuAction(popup, kSettings));
    QTest::keyClick(popup, Qt::Key_Right);
    ChooseLater(kBkColor);
  });
  menu_->Popup(nullptr, 0, 0);
  EXPECT_EQ(calls_, std::vector<std::string>{"NewBkColor(N8)"});
}

TEST_F(MainMenu, ClosingThePopupRunsNothing) {
  // Escape is also the exit item's shortcut; in an open menu it must only close it.
  QTimer::singleShot(0, [] { QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape); });
  menu_->Popup(nullptr, 0, 0);
  EXPECT_TRUE(calls_.empty());
}

TEST(ImageList, AMissingFileOrIndexGivesANullImage) {
  vcl::TImageList list;
  list.Width = list.Height = 20;
  // Index 0 names an absent file and index 1 a present one; -1 and 2 lie just outside the list.
  list.Images = {"icons/none.svg", "icons/font.svg"};
  EXPECT_TRUE(vcl::ImagePixmap(list, 0).isNull());
  EXPECT_TRUE(vcl::ImageIcon(list, -1).isNull());
  EXPECT_TRUE(vcl::ImageIcon(list, 2).isNull());
  EXPECT_FALSE(vcl::ImageIcon(list, 1).isNull());
}

// Also run on a screen at twice the scale (see CMakeLists.txt).
TEST(ImageList, RendersAtTheScreensPixelRatio) {
  const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
  // Makes sure that the scaled run really is scaled; without the variable, whatever ratio the
  // screen has is accepted.
  if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
    EXPECT_EQ(ratio, qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
  }
  vcl::TImageList list;
  list.Width = list.Height = 20;
  list.Images = {"icons/font.svg"};
  const QPixmap pixmap = vcl::ImagePixmap(list, 0);
  EXPECT_EQ(pixmap.devicePixelRatio(), ratio);
  EXPECT_EQ(pixmap.size(), QSize(20, 20) * ratio);
  // Asking for ratio 1 must give 20 x 20 pixels even where the screen's own pixmap has 40 x 40.
  EXPECT_EQ(vcl::ImageIcon(list, 0).pixmap(QSize(20, 20), 1.0).size(), QSize(20, 20));
}

}  // namespace
