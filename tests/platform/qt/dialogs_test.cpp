/*
 * Drives the font and colour dialogs through their own widgets and checks both the result of
 * Execute and what it leaves in Font, Color and CustomColors. A test queues a driver with WhenOpen
 * first and calls Execute afterwards, because Execute does not return until the dialog closes. The
 * driver then runs inside that modal run, finds controls by object name and has to end the dialog.
 * What it sees travels out through captured locals, which are checked once Execute is back.
 * Several tests reuse one dialog object for many runs, to show what carries over and what does
 * not.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDirIterator>
#include <QFontDatabase>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "DialogModel.h"
#include "Dialogs.h"
#include "Graphics.h"
#include "QtDrive.h"

namespace {

using qt_testing::Child;
using qt_testing::Click;
using qt_testing::SetSpinRGB;
using qt_testing::SpinRGB;

// Runs drive on the dialog once it is open; drive ends it with OK or Cancel.
void WhenOpen(const std::function<void(QDialog*)>& drive) {
  // The function is captured by copy because the callback runs later, inside Execute, when the
  // argument of WhenOpen may already be destroyed.
  qt_testing::WhenModalOpen([drive](QWidget* modal) {
    // The cast gives null both when there is no modal widget and when the modal widget is not a
    // QDialog, so one check covers the two cases.
    auto* dialog = qobject_cast<QDialog*>(modal);
    if (dialog == nullptr)
      ADD_FAILURE() << "no modal dialog";
    else
      drive(dialog);
  });
}

// The search covers the whole application and not one dialog object, so a caller relies on no
// other font dialog being alive.
bool FontDialogExists() { return qt_testing::TopLevelExists("fontDialog"); }

TEST(FontDialog, StartsOnTheClassicFontAndBuildsNothingBeforeItsFirstUse) {
  const vcl::TFontDialog dlg;
  EXPECT_EQ(dlg.Font.Name(), "MS Sans Serif");
  // A negative height is a character height in pixels by the Windows convention: 8 points at 96
  // dpi are 8 * 96 / 72 = 10.67, rounded to 11.
  EXPECT_EQ(dlg.Font.Height(), -11);
  EXPECT_FALSE(FontDialogExists());
}

TEST(FontDialog, OkAnswersEveryChoice) {
  vcl::TFontDialog dlg;
  std::string face;
  WhenOpen([&](QDialog* d) {
    auto* family = Child<QListWidget>(d, "family");
    // The list may be longer than the installed families, since the dialog's current face is
    // listed even when it is not installed.
    EXPECT_GE(family->count(), QFontDatabase::families().size());
    EXPECT_EQ(family->currentItem()->text(), "MS Sans Serif");
    // The fonts installed differ between machines, so the test takes whichever face is last and
    // remembers its text instead of naming one.
    family->setCurrentRow(family->count() - 1);
    face = family->currentItem()->text().toStdString();
    // Row 3 is bold italic, which is where fsBold and fsItalic in the expected style come from;
    // the two check boxes give the rest.
    Child<QListWidget>(d, "style")->setCurrentRow(3);
    Child<QListWidget>(d, "sizes")->setCurrentRow(5);  // 14
    Child<QCheckBox>(d, "underline")->setChecked(true);
    Child<QCheckBox>(d, "strikeout")->setChecked(true);
    auto* color = Child<QComboBox>(d, "color");
    color->setCurrentIndex(color->findData(vcl::RGBColor(255, 0, 0)));  // by value: any language
    auto* script = Child<QComboBox>(d, "script");
    // The item is found by its charset number, passed as an int because findData compares
    // QVariants, so neither row order nor translated text matters.
    script->setCurrentIndex(script->findData(int{vcl::RUSSIAN_CHARSET}));
    Click(d, "ok");
  });
  ASSERT_TRUE(dlg.Execute(nullptr));
  // A font name keeps at most 31 bytes, so a longer face from the list comes back shortened.
  EXPECT_EQ(dlg.Font.Name(), face.substr(0, 31));
  EXPECT_EQ(dlg.Font.Size(), 14);
  EXPECT_EQ(dlg.Font.Style,
            (vcl::TFontStyles{vcl::fsBold, vcl::fsItalic, vcl::fsUnderline, vcl::fsStrikeOut}));
  EXPECT_EQ(dlg.Font.Color, vcl::RGBColor(255, 0, 0));
  EXPECT_EQ(dlg.Font.Charset, vcl::RUSSIAN_CHARSET);

  WhenOpen([](QDialog* d) {  // the second run starts on the answer of the first
    EXPECT_EQ(Child<QLineEdit>(d, "size")->text(), "14");
    EXPECT_EQ(Child<QListWidget>(d, "style")->currentRow(), 3);
    Click(d, "ok");
  });
  // The driver is queued but has not run yet, so this copy still holds the first answer. OK
  // without a change must give it back exactly.
  const vcl::TFont before = dlg.Font;
  EXPECT_TRUE(dlg.Execute(nullptr));
  EXPECT_EQ(dlg.Font, before);
}

// Edits of the face, size, underline and colour have to stay inside the dialog until OK. Size and
// style start away from their defaults, so a reset to defaults would show up as well.
TEST(FontDialog, CancelLeavesTheFontAsItWas) {
  vcl::TFontDialog dlg;
  dlg.Font.SetSize(12);
  dlg.Font.Style = {vcl::fsItalic};
  const vcl::TFont before = dlg.Font;
  WhenOpen([](QDialog* d) {
    Child<QListWidget>(d, "family")->setCurrentRow(1);
    Child<QLineEdit>(d, "size")->setText("30");
    Child<QCheckBox>(d, "underline")->setChecked(true);
    Child<QComboBox>(d, "color")->setCurrentIndex(3);
    Click(d, "cancel");
  });
  EXPECT_FALSE(dlg.Execute(nullptr));
  EXPECT_EQ(dlg.Font, before);
}

// Whichever button closed it last, the dialog opens with the focus on the face list, as at the desktop's
// font dialog, so Enter answers OK.
TEST(FontDialog, EachOpeningHasTheFocusOnTheFaceList) {
  vcl::TFontDialog dlg;
  // The order makes the second opening follow a Cancel and the third follow an OK; the Enter run
  // after the loop follows a Cancel again.
  for (const char* closer : {"cancel", "ok", "cancel"}) {
    SCOPED_TRACE(closer);
    QWidget* focused = nullptr;
    WhenOpen([&](QDialog* d) {
      // This has to be read before the click below, which moves the focus to the button.
      focused = d->focusWidget();
      // Clicked with the mouse, the button takes the focus.
      QTest::mouseClick(Child<QPushButton>(d, closer), Qt::LeftButton);
    });
    dlg.Execute(nullptr);
    ASSERT_NE(focused, nullptr);
    // The pointer is used after Execute has returned, so the test counts on the dialog's widgets
    // living on between runs of the same object.
    EXPECT_EQ(focused->objectName(), "family");
  }
  // The key goes to whatever has the focus at opening, with no setFocus, so a wrong starting
  // control could swallow Enter or press Cancel.
  WhenOpen([](QDialog* d) { QTest::keyClick(d->focusWidget(), Qt::Key_Return); });
  EXPECT_TRUE(dlg.Execute(nullptr));
}

TEST(FontDialog, UntouchedValuesOutsideItsListsStayExactlyAsTheyWere) {
  // The rows mix system colours with a plain RGB one, known charsets with the bare number 77, and
  // a usual size with 13 and -3. OK must return each unchanged, not swapped for the nearest entry
  // of a list.
  const struct {
    const char* name;
    vcl::TColor color;
    vcl::TFontCharset charset;
    int size;
  } rows[] = {
      {"MS Sans Serif", vcl::clWindowText, vcl::DEFAULT_CHARSET, 8},
      {"No Such Face Anywhere", vcl::RGBColor(1, 2, 3), 77, 13},
      {"Another Missing Face", vcl::clBtnFace, vcl::ANSI_CHARSET, -3},
  };
  vcl::TFontDialog dlg;  // one object: what one run adds to its lists must not linger in the next
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    dlg.Font.SetName(row.name);
    dlg.Font.Color = row.color;
    dlg.Font.Charset = row.charset;
    dlg.Font.SetSize(row.size);
    const vcl::TFont before = dlg.Font;
    WhenOpen([](QDialog* d) {
      // The count is the same for each row although the colours differ, so an entry made for one
      // run's colour cannot pile up in the next.
      EXPECT_EQ(Child<QComboBox>(d, "color")->count(), 17);
      // One extra entry is allowed, for a current face that is not installed. A second would mean
      // that the face of an earlier row was still listed.
      EXPECT_LE(Child<QListWidget>(d, "family")->count(), QFontDatabase::families().size() + 1);
      Click(d, "ok");
    });
    EXPECT_TRUE(dlg.Execute(nullptr));
    EXPECT_EQ(dlg.Font, before);
  }
}

// Signs, zero and surrounding spaces are accepted, so " 9 " gives 9. Text, an empty field, a
// fraction and a number too large for an int are refused: OK then leaves the dialog open and the
// font at its starting 8.
TEST(FontDialog, AcceptsAnyWholeSizeAndRefusesText) {
  const struct {
    const char* typed;
    bool accepted;
    int size;
  } rows[] = {
      // clang-format off
      {"0",           true,  0},
      {"-7",          true,  -7},
      {"5000",        true,  5000},
      {" 9 ",         true,  9},
      {"abc",         false, 8},
      {"",            false, 8},
      {"99999999999", false, 8},
      {"8.5",         false, 8},
      // clang-format on
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.typed);
    // Each row gets a new dialog, so the 8 expected after a refusal is the default size and not a
    // leftover of the row before.
    vcl::TFontDialog dlg;
    bool stayedOpen = false;
    WhenOpen([&](QDialog* d) {
      Child<QLineEdit>(d, "size")->setText(row.typed);
      Click(d, "ok");
      stayedOpen = d->isVisible();
      // After a refused OK the dialog is still running, and Execute would not return without this
      // Cancel.
      if (stayedOpen) Click(d, "cancel");
    });
    EXPECT_EQ(dlg.Execute(nullptr), row.accepted);
    EXPECT_EQ(stayedOpen, !row.accepted);
    EXPECT_EQ(dlg.Font.Size(), row.size);
  }
}

TEST(FontDialog, RunsOverItsOwnerWithoutBelongingToIt) {
  // Declared outside the block so that it outlives the windows. Qt deletes child widgets with
  // their parent, so a dialog still owned by the window would be destroyed with it before the
  // second run.
  vcl::TFontDialog dlg;
  {
    // The owner is the window named, active or not.
    QWidget window, active;
    window.show();
    active.show();
    // Making the other window active tells an owner taken from the argument apart from one taken
    // from the active window.
    QApplication::setActiveWindow(&active);
    QWidget* parent = nullptr;
    WhenOpen([&](QDialog* d) {
      parent = d->parentWidget();
      Click(d, "ok");
    });
    // The window handle is simply the QWidget pointer in another type, which is how the dialog
    // gets its parent widget.
    EXPECT_TRUE(dlg.Execute(reinterpret_cast<win::HWND>(&window)));
    EXPECT_EQ(parent, &window);
  }
  WhenOpen([](QDialog* d) { Click(d, "ok"); });  // the window is gone; the dialog must not be
  EXPECT_TRUE(dlg.Execute(nullptr));
}

// The left and right ends of the red ink in the image, or {-1, -1} when there is none.
std::pair<int, int> RedInkColumns(const QImage& image) {
  // Both ends start at -1, outside any image, so -1 still means "nothing found" after the scan.
  int left = -1, right = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // The limits leave room for antialiased edges, where the red is blended with the background
      // and is no longer pure.
      if (c.red() > 160 && c.green() < 100 && c.blue() < 100) {
        if (left < 0 || x < left) left = x;
        right = std::max(right, x);
      }
    }
  return {left, right};
}

TEST(FontDialog, TheSampleStandsInTheMiddleOfItsBox) {
  for (int points : {10, 24}) {
    SCOPED_TRACE(points);
    vcl::TFontDialog dlg;
    dlg.Font.SetName("DejaVu Sans");
    dlg.Font.SetSize(points);
    // Red lets the drawn sample be told from the box's frame and title by colour alone.
    dlg.Font.Color = vcl::RGBColor(255, 0, 0);
    WhenOpen([](QDialog* d) {
      auto* sample = Child<QLabel>(d, "sample");
      auto* box = qobject_cast<QGroupBox*>(sample->parentWidget());
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(sample->alignment(), Qt::AlignCenter);
      // The label's geometry and the box's contents rectangle are both in the box's coordinates,
      // so their centres can be compared directly.
      const QPointF inBox = QRectF(sample->geometry()).center(),
                    middle = QRectF(box->contentsRect()).center();
      EXPECT_NEAR(inBox.x(), middle.x(), 1);
      EXPECT_NEAR(inBox.y(), middle.y(), 1);
      const QImage image = box->grab().toImage();
      const auto [left, right] = RedInkColumns(image);
      ASSERT_GE(left, 0) << "no sample text drawn";
      // The columns are counted in device pixels and the box is measured in logical ones: at a
      // ratio of 2, a middle of 100 is expected at column 200.
      EXPECT_NEAR((left + right) / 2.0, middle.x() * image.devicePixelRatio(), 2);
      Click(d, "cancel");
    });
    dlg.Execute(nullptr);
  }
}

// System colours are shown as the RGB they stand for. A plain value keeps red in its low byte, so
// 0x12345678 shows 0x78, 0x56, 0x34 and its top byte 0x12 is dropped.
TEST(ColorDialog, StartsOnTheGivenColourAndAnswersRGB) {
  const struct {
    vcl::TColor given;
    vcl::TRGB shown;
  } rows[] = {{vcl::clBtnFace, {192, 192, 192}},
              {vcl::clWindowText, {0, 0, 0}},
              {vcl::SystemColor(24), {255, 255, 225}},
              {vcl::RGBColor(10, 20, 30), {10, 20, 30}},
              {0x12345678, {0x78, 0x56, 0x34}}};
  vcl::TColorDialog dlg;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.given);
    dlg.Color = row.given;
    vcl::TRGB shown{};
    WhenOpen([&](QDialog* d) {
      shown = SpinRGB(d);
      Click(d, "ok");
    });
    EXPECT_TRUE(dlg.Execute(nullptr));
    EXPECT_EQ(shown, row.shown);
    // OK answers a plain RGB colour even when nothing was touched: clBtnFace goes in and RGB 192,
    // 192, 192 comes out.
    EXPECT_EQ(dlg.Color, vcl::RGBColor(row.shown.r, row.shown.g, row.shown.b));
  }
}

TEST(ColorDialog, OkAnswersTheChosenColourAndCancelKeepsTheOldOne) {
  vcl::TColorDialog dlg;
  dlg.Color = vcl::clBtnFace;
  WhenOpen([](QDialog* d) {
    SetSpinRGB(d, {200, 100, 50});
    Click(d, "cancel");
  });
  EXPECT_FALSE(dlg.Execute(nullptr));
  // Cancel keeps the system colour itself, not the RGB value it was shown as.
  EXPECT_EQ(dlg.Color, vcl::clBtnFace);

  WhenOpen([](QDialog* d) {
    SetSpinRGB(d, {200, 100, 50});
    Click(d, "ok");
  });
  EXPECT_TRUE(dlg.Execute(nullptr));
  EXPECT_EQ(dlg.Color, vcl::RGBColor(200, 100, 50));

  WhenOpen([](QDialog* d) {
    Click(d, "basic8");  // the pure red of the basic colours
    Click(d, "ok");
  });
  EXPECT_TRUE(dlg.Execute(nullptr));
  EXPECT_EQ(dlg.Color, vcl::RGBColor(255, 0, 0));

  WhenOpen([](QDialog* d) {
    // The dialog starts from the pure red of the run before, hue 0, saturation 255, value 255. Hue
    // 120 turns it into (0, 255, 0), the saturation stays as it is, and value 128 halves the green
    // to (0, 128, 0).
    Child<QSpinBox>(d, "hue")->setValue(120);
    Child<QSpinBox>(d, "sat")->setValue(255);
    Child<QSpinBox>(d, "val")->setValue(128);
    Click(d, "ok");
  });
  EXPECT_TRUE(dlg.Execute(nullptr));
  EXPECT_EQ(dlg.Color, vcl::RGBColor(0, 128, 0));
}

// Whichever button closed it last, the dialog opens with the focus on the red field.
TEST(ColorDialog, EachOpeningHasTheFocusOnTheRedField) {
  vcl::TColorDialog dlg;
  for (const char* closer : {"cancel", "ok", "cancel"}) {
    SCOPED_TRACE(closer);
    QWidget* focused = nullptr;
    WhenOpen([&](QDialog* d) {
      focused = d->focusWidget();
      // Clicked with the mouse, the button takes the focus.
      QTest::mouseClick(Child<QPushButton>(d, closer), Qt::LeftButton);
    });
    dlg.Execute(nullptr);
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->objectName(), "red");
  }
}

TEST(ColorDialog, ShowsTheModelsFortyEightBasicColours) {
  vcl::TColorDialog dlg;
  std::vector<vcl::TColor> shown;
  WhenOpen([&](QDialog* d) {
    for (std::size_t i = 0; i < vcl::dialog_model::kBasicColors.size(); ++i) {
      // Clicking a swatch loads its colour into the number fields, where it is read back. The
      // temporary byte array lives until Click returns.
      Click(d, QString("basic%1").arg(i).toUtf8().constData());
      const vcl::TRGB c = SpinRGB(d);
      shown.push_back(vcl::RGBColor(c.r, c.g, c.b));
    }
    // Swatches are numbered from 0, so the name built from the table's size is one past the last,
    // and finding it would mean a swatch too many.
    EXPECT_EQ(d->findChild<QWidget*>(QString("basic%1").arg(vcl::dialog_model::kBasicColors.size())),
              nullptr);
    Click(d, "cancel");
  });
  dlg.Execute(nullptr);
  // Colours are collected in click order, so this compares the order of the swatches with the
  // table as well as their values.
  EXPECT_EQ(shown, std::vector<vcl::TColor>(vcl::dialog_model::kBasicColors.begin(),
                                            vcl::dialog_model::kBasicColors.end()));
}

// 300 typed in Red stands for 255: the colour shows it at once, the field once it is left or Enter pressed.
TEST(ColorDialog, ANumberTypedOutOfRangeShowsWhatIsUsed) {
  const struct {
    const char* field;
    const char* typed;
    Qt::Key leaveBy;
    int used;
  } rows[] = {{"red", "300", Qt::Key_Tab, 255},
              {"red", "300", Qt::Key_Return, 255},
              {"green", "999", Qt::Key_Tab, 255},
              {"hue", "400", Qt::Key_Return, 359}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.field) + " " + row.typed + (row.leaveBy == Qt::Key_Tab ? " Tab" : " Enter"));
    vcl::TColorDialog dlg;
    dlg.Color = vcl::RGBColor(10, 20, 30);
    QString fieldText;
    QColor whileTyped;
    bool stayedOpen = false;
    WhenOpen([&](QDialog* d) {
      d->activateWindow();
      // Key presses and leaving a field depend on the focus, which needs an active window, so the
      // driver waits for that before it types.
      ASSERT_TRUE(QTest::qWaitForWindowActive(d));
      auto* field = Child<QSpinBox>(d, row.field);
      field->setFocus();
      // With the old number selected, the typed digits replace it instead of being added to it.
      field->selectAll();
      QTest::keyClicks(field, row.typed);
      EXPECT_EQ(field->text(), row.typed) << "the field keeps what is typed meanwhile";
      // Read before the field is left, to show that the colour already uses the limited value
      // while the field still shows the typed one.
      whileTyped = Child<QLabel>(d, "current")->palette().color(QPalette::Window);
      // Tab moves on and leaves the dialog open; Enter answers OK and closes it. Both must correct
      // the text of the field.
      QTest::keyClick(field, row.leaveBy);
      fieldText = field->text();
      stayedOpen = d->isVisible();
      // Here the Tab rows still need an OK; in the Enter rows the dialog has already closed.
      if (stayedOpen) Click(d, "ok");
    });
    EXPECT_TRUE(dlg.Execute(nullptr));
    EXPECT_EQ(stayedOpen, row.leaveBy == Qt::Key_Tab);
    EXPECT_EQ(fieldText, QString::number(row.used));
    if (std::string(row.field) == "hue") continue;  // the hue of the RGB answer is rounded
    const bool red = std::string(row.field) == "red";
    EXPECT_EQ(red ? whileTyped.red() : whileTyped.green(), row.used);
    const vcl::TRGB answered = vcl::ColorToRGB(dlg.Color);
    EXPECT_EQ(red ? answered.r : answered.g, row.used);
  }
}

TEST(ColorDialog, CustomColoursLastForTheObjectOnly) {
  vcl::TColorDialog dlg;
  for (const auto& slot : dlg.CustomColors()) EXPECT_FALSE(slot.has_value());

  WhenOpen([](QDialog* d) {
    // Choosing a box makes it the target of Add. Add fills it and moves the target one box on, so
    // the two colours land in boxes 2 and 3.
    Click(d, "custom2");
    SetSpinRGB(d, {1, 2, 3});
    Click(d, "add");
    SetSpinRGB(d, {4, 5, 6});
    Click(d, "add");  // the next box, 3
    Click(d, "ok");
  });
  ASSERT_TRUE(dlg.Execute(nullptr));
  EXPECT_EQ(dlg.CustomColors()[2], vcl::RGBColor(1, 2, 3));
  EXPECT_EQ(dlg.CustomColors()[3], vcl::RGBColor(4, 5, 6));
  EXPECT_FALSE(dlg.CustomColors()[0].has_value());

  vcl::TRGB offered{};
  WhenOpen([&](QDialog* d) {  // the other colour command's run sees them; Cancel drops its own
    Click(d, "custom3");
    offered = SpinRGB(d);
    // Box 0 is filled and then the dialog cancelled, so an addition must reach CustomColors
    // through OK and not at the moment of Add.
    Click(d, "custom0");
    Click(d, "add");
    Click(d, "cancel");
  });
  EXPECT_FALSE(dlg.Execute(nullptr));
  EXPECT_EQ(offered, (vcl::TRGB{4, 5, 6}));
  EXPECT_FALSE(dlg.CustomColors()[0].has_value());

  const vcl::TColorDialog fresh;
  for (const auto& slot : fresh.CustomColors()) EXPECT_FALSE(slot.has_value());
  // A second object shows that the colours are not shared: its box 3 is empty and offers white,
  // not the 4, 5, 6 stored in the first.
  vcl::TColorDialog other;
  WhenOpen([&](QDialog* d) {
    Click(d, "custom3");
    offered = SpinRGB(d);
    Click(d, "ok");
  });
  EXPECT_TRUE(other.Execute(nullptr));
  EXPECT_EQ(offered, (vcl::TRGB{255, 255, 255}));
}

// Enter answers OK and Esc Cancel with the focus on any control but a button (which takes Enter itself).
TEST(Dialogs, EnterAnswersOkAndEscCancelFromEveryControl) {
  const struct {
    bool font;
    std::vector<const char*> controls;
  } dialogs[] = {
      {true, {"family", "style", "size", "sizes", "underline", "strikeout", "color", "script"}},
      {false, {"red", "green", "blue", "hue", "sat", "val", "html", "basic5", "custom3"}},
  };
  // One dialog of each kind serves all the combinations, so every run also follows one that ended
  // by a key.
  vcl::TFontDialog fonts;
  vcl::TColorDialog colors;
  for (const auto& dialog : dialogs)
    for (const char* control : dialog.controls)
      for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        SCOPED_TRACE(std::string(control) + (key == Qt::Key_Escape ? " Esc" : " Enter"));
        WhenOpen([&](QDialog* d) {
          auto* widget = Child<QWidget>(d, control);
          widget->setFocus();
          QTest::keyClick(widget, key);
        });
        const bool answered = dialog.font ? fonts.Execute(nullptr) : colors.Execute(nullptr);
        EXPECT_EQ(answered, key != Qt::Key_Escape);
      }
}

TEST(Dialogs, WriteNoFileAnywhere) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  const char* vars[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"};
  std::vector<QByteArray> saved;
  for (const char* var : vars) {
    // An unset variable is saved as a null byte array, which differs from an empty one and decides
    // how it is restored below.
    saved.push_back(qgetenv(var));
    qputenv(var, (home.path() + "/" + var).toUtf8());
  }
  {
    // A custom colour is added because it is what a dialog might want to remember. The block ends
    // the life of both dialogs before the search, so a file written by a destructor would be found
    // too.
    vcl::TColorDialog colors;
    WhenOpen([](QDialog* d) {
      SetSpinRGB(d, {9, 8, 7});
      Click(d, "add");
      Click(d, "ok");
    });
    EXPECT_TRUE(colors.Execute(nullptr));
    vcl::TFontDialog fonts;
    WhenOpen([](QDialog* d) { Click(d, "ok"); });
    EXPECT_TRUE(fonts.Execute(nullptr));
  }
  // Gives work still waiting in the event queue its chance to write before the search.
  QCoreApplication::processEvents();
  QStringList written;
  // Hidden entries and subdirectories are included, since settings often go into dot files or
  // nested folders.
  for (QDirIterator it(home.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                       QDirIterator::Subdirectories);
       it.hasNext();)
    written << it.next();
  EXPECT_TRUE(written.isEmpty()) << written.join(", ").toStdString();
  // A variable that was not set before is removed again, not left empty, so that later tests see
  // the environment they started with.
  for (std::size_t i = 0; i < std::size(vars); ++i)
    saved[i].isNull() ? qunsetenv(vars[i]) : qputenv(vars[i], saved[i]);
}

// The comparison is exact and includes the "&" that marks the shortcut letter, so a translation
// that lost its shortcut counts as missing.
bool HasLabel(QWidget* d, const QString& text) {
  for (const auto* label : d->findChildren<QLabel*>())
    if (label->text() == text) return true;
  for (const auto* button : d->findChildren<QAbstractButton*>())
    if (button->text() == text) return true;
  return false;
}

TEST(Dialogs, SpeakTheDesktopsLanguageThroughQtsTranslations) {
  QTranslator russian;
  if (!russian.load("qtbase_ru", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    GTEST_SKIP() << "Qt's Russian translation is not installed";
  // Installed before either dialog is opened, so that their texts are looked up in Russian when
  // the widgets are built.
  QCoreApplication::installTranslator(&russian);
  QString fontTitle, colorTitle;
  std::vector<QString> missing;
  const auto expect = [&](QDialog* d, std::initializer_list<const char*> texts) {
    // Missing texts are gathered over both dialogs and reported together at the end.
    for (const char* text : texts)
      if (!HasLabel(d, QString::fromUtf8(text))) missing.push_back(QString::fromUtf8(text));
  };
  vcl::TFontDialog fonts;
  WhenOpen([&](QDialog* d) {
    fontTitle = d->windowTitle();
    expect(d, {"&Шрифт", "&Начертание", "&Размер", "П&одчёркнутый", "Зачёр&кнутый", "Отмена"});
    Click(d, "cancel");
  });
  fonts.Execute(nullptr);
  vcl::TColorDialog colors;
  WhenOpen([&](QDialog* d) {
    colorTitle = d->windowTitle();
    expect(d, {"&Основные цвета", "&Пользовательские цвета", "&Добавить к пользовательским цветам",
               "&Тон:", "&Красный:", "С&иний:"});
    Click(d, "cancel");
  });
  colors.Execute(nullptr);
  // The translator is application-wide, so it is taken out before the checks and cannot affect
  // later tests.
  QCoreApplication::removeTranslator(&russian);
  EXPECT_EQ(fontTitle, "Выбор шрифта");
  EXPECT_EQ(colorTitle, "Выбор цвета");
  EXPECT_TRUE(missing.empty()) << QStringList(missing.begin(), missing.end()).join(", ").toStdString();
}

}  // namespace

namespace {

// The dialog's objects that a screen reader finds without a name: "role objectName" each.
std::vector<std::string> UnnamedObjects(QDialog* d) {
  std::vector<std::string> unnamed;
  // A std::function lets the lambda call itself by name, which it captures by reference.
  const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* iface) {
    for (int i = 0; i < iface->childCount(); ++i) {
      QAccessibleInterface* child = iface->child(i);
      // Skipping an invisible object skips everything below it as well.
      if (child == nullptr || child->state().invisible) continue;
      // A box that only groups others (the buttons' row) is passed over by readers.
      if (child->role() != QAccessible::Grouping && child->text(QAccessible::Name).trimmed().isEmpty()) {
        // An accessible object need not have a QObject behind it, as with rows of a list, and is
        // then reported as "?".
        const QObject* object = child->object();
        unnamed.push_back(std::to_string(child->role()) + " " +
                          (object ? object->metaObject()->className() + std::string(" ") +
                                        object->objectName().toStdString()
                                  : std::string("?")));
      }
      // Children are visited even when their parent is a group or has no name, so an unnamed group
      // cannot hide them.
      walk(child);
    }
  };
  walk(QAccessible::queryAccessibleInterface(d));
  return unnamed;
}

TEST(Dialogs, EveryObjectAReaderFindsHasAName) {
  std::vector<std::string> unnamed;
  vcl::TFontDialog font;
  WhenOpen([&](QDialog* d) {
    // The tree has to be read while the dialog is open, because invisible objects are left out.
    unnamed = UnnamedObjects(d);
    Click(d, "cancel");
  });
  font.Execute(nullptr);
  EXPECT_EQ(unnamed, std::vector<std::string>{}) << "font dialog";
  vcl::TColorDialog color;
  WhenOpen([&](QDialog* d) {
    unnamed = UnnamedObjects(d);
    Click(d, "cancel");
  });
  color.Execute(nullptr);
  EXPECT_EQ(unnamed, std::vector<std::string>{}) << "colour dialog";
}

// The numbers in a name, in order ("Red 200, Green 100, Blue 50" gives {200, 100, 50}).
std::vector<int> NumbersIn(const QString& name) {
  std::vector<int> numbers;
  // The text is split at each run of characters that are not digits. "Red 200" gives an empty part
  // and "200", and the empty part is dropped so that it does not become a 0.
  for (const QString& word : name.split(QRegularExpression("[^0-9]+"), Qt::SkipEmptyParts))
    numbers.push_back(word.toInt());
  return numbers;
}

// A reader hears a swatch, and the colour shown, by red, green and blue; a custom box by its number
// first, and by its new colour once one is added.
TEST(ColorDialog, SwatchesAndTheColourShownAreNamedByTheirColour) {
  vcl::TColorDialog dlg;
  QString basic, current, before, after;
  WhenOpen([&](QDialog* d) {
    basic = Child<QWidget>(d, "basic0")->accessibleName();
    before = Child<QWidget>(d, "custom1")->accessibleName();
    SetSpinRGB(d, {200, 100, 50});
    current = Child<QWidget>(d, "current")->accessibleName();
    Child<QAbstractButton>(d, "custom1")->click();
    // Clicking the empty box loaded white into the fields, so the colour has to be set again
    // before Add stores it.
    SetSpinRGB(d, {200, 100, 50});
    Click(d, "add");
    after = Child<QWidget>(d, "custom1")->accessibleName();
    Click(d, "cancel");
  });
  dlg.Execute(nullptr);
  // The expected numbers come from the model's table, so a changed palette needs no change here.
  const vcl::TRGB first = vcl::ColorToRGB(vcl::dialog_model::kBasicColors[0]);
  EXPECT_EQ(NumbersIn(basic), (std::vector<int>{first.r, first.g, first.b})) << basic.toStdString();
  EXPECT_EQ(NumbersIn(current), (std::vector<int>{200, 100, 50})) << current.toStdString();
  // Boxes are numbered from 1 for the listener, so custom1 is read as 2, and an empty box counts
  // as white.
  EXPECT_EQ(NumbersIn(before), (std::vector<int>{2, 255, 255, 255})) << before.toStdString();
  EXPECT_EQ(NumbersIn(after), (std::vector<int>{2, 200, 100, 50})) << after.toStdString();
}

}  // namespace
