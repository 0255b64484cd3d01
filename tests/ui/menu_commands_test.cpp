// The live popup menu, its keys and the appearance commands with the real dialogs, on the running
// window.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSpinBox>
#include <array>
#include <functional>

#include "Boards.h"
#include "WindowFixture.h"

namespace {

using qt_testing::WhenMenuOpen;
using qt_testing::WhenModalOpen;
using ui_testing::IniKeys;
using ui_testing::RunCommand;
using ui_testing::TWindow;

constexpr QRgb Grey = 0xFFC0C0C0, White = 0xFFFFFFFF;

using qt_testing::Child;
using qt_testing::Click;
using qt_testing::SetSpinRGB;
using qt_testing::SpinRGB;

// Picks by value, so the choice holds in any language.
void SelectData(QComboBox* box, int value) { box->setCurrentIndex(box->findData(value)); }

// True when the icon shows something at the menu's 20 x 20.
bool Drawn(const QIcon& icon) {
  const QImage image = icon.pixmap(QSize(20, 20)).toImage();
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) != 0) return true;
  return false;
}

// Each action as "name | text | icon" (or "-" for a separator), a submenu's after its own row.
void Describe(QMenu* menu, std::vector<std::string>& rows, const std::string& indent = "") {
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) {
      rows.push_back(indent + "-");
      continue;
    }
    rows.push_back(indent + action->objectName().toStdString() + " | " + action->text().toStdString() +
                   (Drawn(action->icon()) ? " | icon" : " | no icon"));
    if (QMenu* sub = action->menu()) {
      qt_testing::ClickMenuPath(menu, {action->objectName()});
      if (!sub->isVisible()) return;  // ClickMenuPath reported it
      Describe(sub, rows, indent + "  ");
    }
  }
}

QByteArray FileText(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

std::array<int, 16> Cells() {
  std::array<int, 16> cells{};
  for (int col = 1; col <= 4; ++col)
    for (int row = 1; row <= 4; ++row)
      cells[static_cast<std::size_t>((row - 1) * 4 + col - 1)] =
          Board.At(static_cast<core::TCellIndex>(col), static_cast<core::TCellIndex>(row));
  return cells;
}

TEST(Menu, OpensAtThePointerWithItsItemsInOrderTheirIconsAndKeys) {
  TWindow w;
  w.Show();
  // Start-up builds neither the Qt menu nor a dialog.
  EXPECT_FALSE((w.form.PopupMenu.Impl().Menu != nullptr));
  EXPECT_FALSE(qt_testing::TopLevelExists("fontDialog"));
  EXPECT_FALSE(qt_testing::TopLevelExists("colorDialog"));

  std::vector<std::string> rows;
  QPoint shownAt;
  QMenu* shown = nullptr;
  WhenMenuOpen([&](QMenu* menu) {
    shown = menu;
    shownAt = menu->pos();
    Describe(menu, rows);
  });
  w.RightClick(QPoint(120, 30));
  EXPECT_EQ(shown, vcl::NativeMenu(w.form.PopupMenu));
  EXPECT_EQ(shownAt, w.Widget()->mapToGlobal(QPoint(120, 30)));
  EXPECT_EQ(rows, (std::vector<std::string>{"N2 | Новая игра\tF5 | icon", "N1 | &Настройка | icon",
                                            "  N9 | Шрифт... | icon", "  N8 | Цвет фона... | icon",
                                            "  N7 | Цвет блоков... | icon", "  -",
                                            "  N3 | По умолчанию | icon", "-", "N6 | Выход\tEsc | icon"}));
  // Closing the menu ran nothing.
  EXPECT_TRUE(w.Widget()->isVisible());
  EXPECT_TRUE(Board.IsSolved());
  EXPECT_EQ(w.drawn, 0);
}

TEST(Keys, F5DealsAtAnyTimeAndEscClosesAndSaves) {
  TWindow w;
  w.Show();
  const QImage solved = w.Screen();
  w.Key(Qt::Key_F5);
  EXPECT_FALSE(w.form.GameOver);
  EXPECT_FALSE(Board.IsSolved());
  EXPECT_NE(w.Screen(), solved);
  EXPECT_EQ(w.Screen(), w.form.Canvas.Impl().Image);
  // In the middle of a game it deals again, without asking.
  const auto first = Cells();
  w.Key(Qt::Key_F5);
  EXPECT_NE(Cells(), first);
  EXPECT_FALSE(w.form.GameOver);
  EXPECT_TRUE(w.calls.empty());
  // The keys need only the items, not the Qt menu.
  EXPECT_FALSE((w.form.PopupMenu.Impl().Menu != nullptr));

  ASSERT_FALSE(QFile::exists(w.IniPath()));
  w.Key(Qt::Key_Escape);
  EXPECT_FALSE(w.Widget()->isVisible());
  EXPECT_EQ(IniKeys(w.IniPath()), 9);
  EXPECT_TRUE(w.errors.empty());
}

TEST(Keys, ExitInTheMenuClosesAndSaves) {
  TWindow w;
  w.Show();
  RunCommand(w, {"N6"});
  EXPECT_FALSE(w.Widget()->isVisible());
  EXPECT_EQ(IniKeys(w.IniPath()), 9);
}

TEST(Keys, NewGameInTheMenuDeals) {
  TWindow w;
  w.Show();
  RunCommand(w, {"N2"});
  EXPECT_FALSE(w.form.GameOver);
  EXPECT_FALSE(Board.IsSolved());
  EXPECT_EQ(w.Screen(), w.form.Canvas.Impl().Image);
}

// A look other than the default, with a font face that is installed.
constexpr const char* kLook =
    "[Font]\r\nSize=12\r\nName=DejaVu Sans\r\nItalic=1\r\nColor=8388608\r\n"  // navy (0, 0, 128)
    "[Form]\r\nBlColor=32896\r\nBkColor=128\r\n";                             // olive tiles, maroon gap

struct TCancelCase {
  const char* name;
  QStringList path;
  std::function<void(QWidget*)> fiddle;  // changes the dialog's choice before Cancel
};

TEST(Commands, CancelChangesAndDrawsNothing) {
  const TCancelCase cases[] = {
      {"font",
       {"N1", "N9"},
       [](QWidget* d) {
         Child<QListWidget>(d, "style")->setCurrentRow(3);
         Child<QLineEdit>(d, "size")->setText("20");
         Child<QCheckBox>(d, "underline")->setChecked(true);
         SelectData(Child<QComboBox>(d, "color"), vcl::RGBColor(255, 0, 0));
       }},
      {"gap colour",
       {"N1", "N8"},
       [](QWidget* d) {
         SetSpinRGB(d, {10, 20, 30});
         Click(d, "add");
       }},
      {"tile colour",
       {"N1", "N7"},
       [](QWidget* d) {
         SetSpinRGB(d, {10, 20, 30});
         Click(d, "add");
       }},
  };
  for (const TCancelCase& c : cases) {
    SCOPED_TRACE(c.name);
    TWindow w(kLook);
    w.Show();
    const QImage before = w.form.Canvas.Impl().Image;
    const vcl::TFont font = w.form.NumberFont;
    const vcl::TColor bk = w.form.BkColor, block = w.form.BlockColor, light = w.form.LightColor;
    bool opened = false;
    RunCommand(w, c.path, [&](QWidget* d) {
      opened = true;
      c.fiddle(d);
      Click(d, "cancel");
    });
    EXPECT_TRUE(opened);
    EXPECT_EQ(w.form.NumberFont, font);
    EXPECT_EQ(w.form.BkColor, bk);
    EXPECT_EQ(w.form.BlockColor, block);
    EXPECT_EQ(w.form.LightColor, light);
    EXPECT_EQ(w.drawn, 0);
    EXPECT_EQ(w.form.Canvas.Impl().Image, before);
    EXPECT_EQ(w.Screen(), before);
    for (const auto& slot : w.form.ColorDlg.CustomColors()) EXPECT_FALSE(slot.has_value());
    EXPECT_EQ(FileText(w.IniPath()), kLook);
  }
}

int CountPixels(const QImage& img, const QRect& area, QRgb colour) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) n += img.pixel(x, y) == colour;
  return n;
}

TEST(Commands, FontOkStartsOnTheNumbersFontAndTakesAllOfTheChoice) {
  TWindow w(kLook);
  w.Show();
  const QImage before = w.Screen();
  const QRect cell1(2, 2, 46, 46);
  ASSERT_GT(CountPixels(before, cell1, 0xFF000080), 0);  // navy numbers
  struct {
    QString family, size;
    int style = -1;
    int colour = -1;
  } started;
  RunCommand(w, {"N1", "N9"}, [&](QWidget* d) {
    started = {Child<QListWidget>(d, "family")->currentItem()->text(), Child<QLineEdit>(d, "size")->text(),
               Child<QListWidget>(d, "style")->currentRow(),
               Child<QComboBox>(d, "color")->currentData().toInt()};
    Child<QListWidget>(d, "style")->setCurrentRow(2);  // bold
    Child<QLineEdit>(d, "size")->setText("14");
    Child<QCheckBox>(d, "underline")->setChecked(true);
    SelectData(Child<QComboBox>(d, "color"), vcl::RGBColor(255, 0, 0));
    SelectData(Child<QComboBox>(d, "script"), vcl::RUSSIAN_CHARSET);
    Click(d, "ok");
  });
  EXPECT_EQ(started.family, "DejaVu Sans");
  EXPECT_EQ(started.size, "12");
  EXPECT_EQ(started.style, 1);                          // italic
  EXPECT_EQ(started.colour, vcl::RGBColor(0, 0, 128));  // navy

  const vcl::TFont& f = w.form.NumberFont;
  EXPECT_EQ(f.Name(), "DejaVu Sans");
  EXPECT_EQ(f.Size(), 14);
  EXPECT_EQ(f.Style, (vcl::TFontStyles{vcl::fsBold, vcl::fsUnderline}));
  EXPECT_EQ(f.Color, vcl::RGBColor(255, 0, 0));
  EXPECT_EQ(f.Charset, vcl::RUSSIAN_CHARSET);
  // Redrawn at once in the new font; the colours, the board and the file stay as they were.
  const QImage after = w.Screen();
  EXPECT_EQ(after, w.form.Canvas.Impl().Image);
  EXPECT_GT(CountPixels(after, cell1, 0xFFFF0000), 0);
  EXPECT_EQ(CountPixels(after, cell1, 0xFF000080), 0);
  EXPECT_EQ(w.form.BlockColor, vcl::RGBColor(128, 128, 0));
  EXPECT_EQ(w.form.BkColor, vcl::RGBColor(128, 0, 0));
  EXPECT_TRUE(Board.IsSolved());
  EXPECT_TRUE(w.form.GameOver);
  EXPECT_EQ(FileText(w.IniPath()), kLook);
}

TEST(Commands, EachColourCommandStartsOnItsOwnColourInTheOneSharedDialog) {
  const char* ini = "[Form]\r\nBlColor=32896\r\n";  // olive tiles (128, 128, 0), the gap clBtnFace
  TWindow w(ini);
  w.Show();
  QWidget* dialog = nullptr;
  vcl::TRGB start{}, offered{};

  RunCommand(w, {"N1", "N8"}, [&](QWidget* d) {
    dialog = d;
    start = SpinRGB(d);
    SetSpinRGB(d, {10, 20, 30});
    Click(d, "add");  // into custom box 0
    Click(d, "ok");
  });
  EXPECT_EQ(start, (vcl::TRGB{192, 192, 192}));  // clBtnFace as its RGB value
  EXPECT_EQ(w.form.BkColor, vcl::RGBColor(10, 20, 30));
  EXPECT_EQ(w.form.BlockColor, vcl::RGBColor(128, 128, 0));
  EXPECT_EQ(w.form.LightColor, vcl::RGBColor(255, 255, 0));
  QImage img = w.Screen();
  EXPECT_EQ(img.pixel(175, 175), qRgb(10, 20, 30));
  EXPECT_EQ(img.pixel(10, 10), qRgb(128, 128, 0));

  RunCommand(w, {"N1", "N7"}, [&](QWidget* d) {
    EXPECT_EQ(d, dialog);
    start = SpinRGB(d);
    Click(d, "custom0");
    offered = SpinRGB(d);
    SetSpinRGB(d, {0, 128, 128});
    Click(d, "ok");
  });
  EXPECT_EQ(start, (vcl::TRGB{128, 128, 0}));
  EXPECT_EQ(offered, (vcl::TRGB{10, 20, 30}));
  EXPECT_EQ(w.form.BlockColor, vcl::RGBColor(0, 128, 128));
  EXPECT_EQ(w.form.LightColor, LightenColor(vcl::RGBColor(0, 128, 128)));
  EXPECT_EQ(w.form.BkColor, vcl::RGBColor(10, 20, 30));
  img = w.Screen();
  EXPECT_EQ(img.pixel(10, 10), qRgb(0, 128, 128));  // face
  EXPECT_EQ(img.pixel(10, 1), qRgb(0, 255, 255));   // lit top edge
  EXPECT_EQ(img.pixel(1, 10), qRgb(0, 255, 255));   // lit left edge
  EXPECT_EQ(img.pixel(175, 175), qRgb(10, 20, 30));

  // The gap's command starts on the gap again, not on the colour last chosen.
  RunCommand(w, {"N1", "N8"}, [&](QWidget* d) {
    EXPECT_EQ(d, dialog);
    start = SpinRGB(d);
    Click(d, "cancel");
  });
  EXPECT_EQ(start, (vcl::TRGB{10, 20, 30}));
  EXPECT_EQ(FileText(w.IniPath()), ini);
}

TEST(Commands, DefaultRestoresTheFirstStartLookWithoutAsking) {
  QImage firstStart;
  {
    TWindow fresh;
    fresh.Show();
    firstStart = fresh.Screen();
  }
  const char* ini =
      "[Font]\r\nSize=14\r\nName=DejaVu Serif\r\nBold=1\r\nItalic=1\r\nUnderline=1\r\nStrikeOut=1\r\n"
      "Color=255\r\n[Form]\r\nBlColor=128\r\nBkColor=32768\r\n";
  TWindow w(ini);
  w.Show();
  RunCommand(w, {"N1", "N7"}, [](QWidget* d) {
    SetSpinRGB(d, {0, 0, 255});
    Click(d, "ok");
  });
  ASSERT_EQ(w.form.LightColor, vcl::clBtnHighlight);
  ASSERT_NE(w.Screen(), firstStart);

  RunCommand(w, {"N1", "N3"});
  EXPECT_TRUE(w.calls.empty());
  const vcl::TFont& f = w.form.NumberFont;
  EXPECT_EQ(f.Name(), "MS Sans Serif");
  EXPECT_EQ(f.Size(), 8);
  EXPECT_EQ(f.Color, vcl::clBlack);
  EXPECT_TRUE(f.Style.Empty());
  EXPECT_EQ(w.form.BkColor, vcl::clBtnFace);
  EXPECT_EQ(w.form.BlockColor, vcl::clBtnFace);
  EXPECT_EQ(w.form.LightColor, LightenColor(vcl::clBtnFace));
  const QImage img = w.Screen();
  for (int col = 1; col <= 4; ++col)
    for (int row = 1; row <= 4; ++row) {
      const int L = (col - 1) * 50, T = (row - 1) * 50;
      if (col == 4 && row == 4) {
        EXPECT_EQ(CountPixels(img, QRect(L, T, 50, 50), Grey), 2500);
        continue;
      }
      EXPECT_EQ(img.pixel(L + 10, T + 10), Grey) << col << "," << row;
      EXPECT_EQ(img.pixel(L + 10, T + 1), White) << col << "," << row;
      EXPECT_EQ(img.pixel(L + 1, T + 10), White) << col << "," << row;
    }
  // Numbers, faces and edges all as at a first start with no settings file.
  EXPECT_EQ(img, firstStart);
  EXPECT_EQ(FileText(w.IniPath()), ini);
}

TEST(Keys, F5CannotDealWhileADialogIsUp) {
  TWindow w;
  w.Show();
  for (const QStringList& path :
       {QStringList{"N1", "N9"}, QStringList{"N1", "N8"}, QStringList{"N1", "N7"}}) {
    SCOPED_TRACE(path.join('/').toStdString());
    bool solvedWhileUp = false;
    RunCommand(w, path, [&](QWidget* d) {
      w.Key(Qt::Key_F5);
      solvedWhileUp = Board.IsSolved() && w.form.GameOver;
      Click(d, "cancel");
    });
    EXPECT_TRUE(solvedWhileUp);
    EXPECT_TRUE(Board.IsSolved());
  }
  // The same key with no box up deals.
  w.Key(Qt::Key_F5);
  EXPECT_FALSE(Board.IsSolved());
}

TEST(Keys, F5CannotDealWhileTheEndOfGameQuestionIsUp) {
  TWindow w;
  win::SetMessageBoxHook({});  // the real question
  w.Show();
  w.Key(Qt::Key_F5);
  ASSERT_FALSE(w.form.GameOver);
  core::testing::ArrangeOneMoveFromSolved(Board);
  QString asked;
  bool solvedWhileUp = false;
  WhenModalOpen([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    asked = box->text();
    w.Key(Qt::Key_F5);
    solvedWhileUp = Board.IsSolved();
    box->button(QMessageBox::No)->click();
  });
  QTest::mouseClick(w.Widget(), Qt::LeftButton, {}, QPoint(175, 185));
  EXPECT_EQ(asked, "Хотите сыграть ещё раз?");
  EXPECT_TRUE(solvedWhileUp);
  EXPECT_TRUE(Board.IsSolved());
  EXPECT_TRUE(w.form.GameOver);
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
      {{"N1", "N9"}, [](QWidget* d) { Click(d, "ok"); }},
      {{"N1", "N9"}, [](QWidget* d) { Click(d, "cancel"); }},
      {{"N1", "N9"}, [](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); }},
      {{"N1", "N8"}, [](QWidget* d) { Click(d, "ok"); }},
      {{"N1", "N7"}, [](QWidget* d) { Click(d, "cancel"); }},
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

namespace {

// A close request (the window manager's, another program's) while a handler holds a modal loop:
// the window closes once the loop is over, exactly once, with one save; input meanwhile does nothing.
TEST(Commands, ACloseDuringAModalLoopWaitsForItsEndAndSavesOnce) {
  enum TLoop { FontDialog, BkColorDialog, Question, Menu };
  for (const TLoop loop : {FontDialog, BkColorDialog, Question, Menu}) {
    SCOPED_TRACE(static_cast<int>(loop));
    TWindow w;
    if (loop == Question) win::SetMessageBoxHook({});  // the real box
    int saves = 0;
    const auto save = w.form.OnClose;
    w.form.OnClose = [&](vcl::TObject* sender, vcl::TCloseAction& action) {
      ++saves;
      save(sender, action);
    };
    w.Show();
    bool visibleInside = false;
    int savesInside = -1;
    const auto meanwhile = [&] {
      w.Widget()->close();
      w.Widget()->close();
      w.Key(Qt::Key_F5);
      QTest::mouseClick(w.Widget(), Qt::LeftButton, {}, QPoint(125, 175));
      visibleInside = w.Widget()->isVisible();
      savesInside = saves;
    };
    switch (loop) {
      case FontDialog:
        RunCommand(w, {"N1", "N9"}, [&](QWidget* d) {
          meanwhile();
          Click(d, "cancel");
        });
        break;
      case BkColorDialog:
        RunCommand(w, {"N1", "N8"}, [&](QWidget* d) {
          meanwhile();
          Click(d, "ok");
        });
        break;
      case Question:
        w.Key(Qt::Key_F5);
        core::testing::ArrangeOneMoveFromSolved(Board);
        WhenModalOpen([&](QWidget* box) {
          meanwhile();
          qobject_cast<QMessageBox*>(box)->button(QMessageBox::No)->click();
        });
        QTest::mouseClick(w.Widget(), Qt::LeftButton, {}, QPoint(175, 185));
        EXPECT_TRUE(Board.IsSolved()) << "input during the question dealt or moved";
        break;
      case Menu:
        qt_testing::WhenMenuOpen([&](QMenu*) { meanwhile(); });
        w.RightClick();
        break;
    }
    EXPECT_TRUE(visibleInside);
    EXPECT_EQ(savesInside, 0) << "saved under the running handler";
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(w.Widget()->isVisible());
    EXPECT_EQ(IniKeys(w.IniPath()), 9);
  }
}

}  // namespace
