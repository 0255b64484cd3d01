// The dialogs and boxes with the desktop's text size and contrast colours: the application's font
// and palette as a platform theme gives them, on a screen of 1024 × 768 (ctest sets it up).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPalette>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Dialogs.h"
#include "Graphics.h"
#include "QtDrive.h"
#include "WinUser.h"

namespace {

using qt_testing::Child;
using qt_testing::Click;
using qt_testing::WhenModalOpen;

// What is wrong with the laid-out window: each visible widget that is smaller than its smallest
// size (its text cut), or that overlaps a visible sibling, and the window itself when it does not
// fit the screen's free area. Widgets that arrange children of their own (a list's scroll bars, a
// spin box's field) are looked at as one.
std::vector<std::string> LayoutFaults(QWidget* window) {
  std::vector<std::string> faults;
  const auto name = [](const QWidget* w) {
    return std::string(w->metaObject()->className()) + " " + w->objectName().toStdString() + " \"" +
           w->property("text").toString().toStdString() + "\"";
  };
  const std::function<void(QWidget*)> walk = [&](QWidget* parent) {
    std::vector<QWidget*> shown;
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (child->isVisible() && !child->isWindow()) shown.push_back(child);
    for (QWidget* child : shown) {
      const QSize least = child->minimumSizeHint().expandedTo(child->minimumSize());
      const QSize size = child->size();
      const bool ignored = child->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored;
      const int leastHeight =
          child->hasHeightForWidth() ? child->heightForWidth(size.width()) : least.height();
      if (!ignored && (size.width() < least.width() || size.height() < leastHeight))
        faults.push_back(name(child) + " is " + std::to_string(size.width()) + "x" +
                         std::to_string(size.height()) + ", less than " + std::to_string(least.width()) +
                         "x" + std::to_string(leastHeight));
      // A line edit's least size does not hold its text: it must still show all of it.
      if (auto* edit = qobject_cast<QLineEdit*>(child)) {
        const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
        const int needed = edit->fontMetrics().horizontalAdvance(edit->displayText()) + 2 * frame + 4;
        if (size.width() < needed)
          faults.push_back(name(child) + " is " + std::to_string(size.width()) + " wide, its text " +
                           std::to_string(needed));
      }
      // A list is as wide as its longest entry, or at least 32 characters.
      if (auto* list = qobject_cast<QListWidget*>(child);
          list != nullptr && list->horizontalScrollBar()->isVisible() &&
          list->viewport()->width() < 32 * list->fontMetrics().averageCharWidth())
        faults.push_back(name(child) + " cuts its entries at " + std::to_string(list->viewport()->width()));
      for (QWidget* other : shown)
        if (other < child && other->geometry().intersects(child->geometry()))
          faults.push_back(name(child) + " overlaps " + name(other));
      if (qobject_cast<QDialog*>(child) == nullptr &&
          (qobject_cast<QGroupBox*>(child) != nullptr || qobject_cast<QDialogButtonBox*>(child) != nullptr))
        walk(child);
    }
  };
  walk(window);
  const QRect room = window->screen()->availableGeometry();
  if (!room.contains(window->frameGeometry()))
    faults.push_back("the window's frame " + std::to_string(window->frameGeometry().width()) + "x" +
                     std::to_string(window->frameGeometry().height()) + " leaves the screen");
  return faults;
}

// The desktop's text size made larger, as a platform theme gives it, for one test.
class TLargeText {
 public:
  explicit TLargeText(int points) : saved_(QApplication::font()) {
    QFont font = saved_;
    font.setPointSize(points);
    QApplication::setFont(font);
  }
  ~TLargeText() { QApplication::setFont(saved_); }
  TLargeText(const TLargeText&) = delete;
  TLargeText& operator=(const TLargeText&) = delete;

 private:
  QFont saved_;
};

TEST(DialogsLook, GrowWithTheDesktopsTextAndStillFitTheScreen) {
  // Over a framed window, as in the game, so that the dialogs' frames are counted.
  QWidget window;
  window.resize(200, 200);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const auto owner = reinterpret_cast<win::HWND>(&window);
  vcl::TFontDialog fonts;
  vcl::TColorDialog colors;
  // Opened once at the usual size first: the desktop's text may grow while the game runs, and the
  // dialogs are kept between openings.
  for (int points : {0, 16, 20}) {
    SCOPED_TRACE(points);
    std::unique_ptr<TLargeText> large = points > 0 ? std::make_unique<TLargeText>(points) : nullptr;
    std::vector<std::string> fontFaults, colorFaults, boxFaults, errorFaults;
    // Lines of the dialog's text that a colour box, the colour shown and the box's icon are high.
    double swatchLines = 0, currentLines = 0, iconLines = 0;
    WhenModalOpen([&](QWidget* d) {
      fontFaults = LayoutFaults(d);
      Click(d, "cancel");
    });
    fonts.Execute(owner);
    WhenModalOpen([&](QWidget* d) {
      colorFaults = LayoutFaults(d);
      const double line = d->fontMetrics().height();
      swatchLines = Child<QWidget>(d, "basic0")->height() / line;
      currentLines = Child<QWidget>(d, "current")->height() / line;
      Click(d, "cancel");
    });
    colors.Execute(owner);
    WhenModalOpen([&](QWidget* box) {
      boxFaults = LayoutFaults(box);
      for (const QLabel* label : box->findChildren<QLabel*>())
        if (!label->pixmap().isNull())
          iconLines = label->pixmap().deviceIndependentSize().height() / box->fontMetrics().height();
      qobject_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
    });
    win::MessageBoxA(owner, "Хотите сыграть ещё раз?", "Игра окончена...",
                     win::MB_YESNO | win::MB_ICONINFORMATION);
    WhenModalOpen([&](QWidget* box) {
      errorFaults = LayoutFaults(box);
      qobject_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
    });
    win::MessageBoxA(owner, "Unable to write to /home/someone/.local/share/zormi/Zormi.ini.", "Зорми",
                     win::MB_OK | win::MB_ICONERROR);
    EXPECT_EQ(fontFaults, std::vector<std::string>{}) << "font dialog";
    EXPECT_EQ(colorFaults, std::vector<std::string>{}) << "colour dialog";
    EXPECT_EQ(boxFaults, std::vector<std::string>{}) << "question";
    EXPECT_EQ(errorFaults, std::vector<std::string>{}) << "error box";
    // What is not text grows with it too, so that it keeps its place beside the text.
    EXPECT_GT(swatchLines, 1);
    EXPECT_GT(currentLines, 3);
    EXPECT_GE(iconLines, 2);
  }
}

// The desktop's colours replaced, as a high-contrast theme gives them, for one test: black
// backgrounds, yellow text on the window, white text in fields and on buttons, cyan selection.
class THighContrast {
 public:
  static constexpr QRgb kWindowText = 0xffffff00, kText = 0xffffffff;

  THighContrast() : saved_(QApplication::palette()) {
    QPalette palette{QColor(Qt::black)};  // the button's and window's colour; its shades follow
    palette.setColor(QPalette::WindowText, kWindowText);
    palette.setColor(QPalette::Text, kText);
    palette.setColor(QPalette::ButtonText, kText);
    palette.setColor(QPalette::Base, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(0, 255, 255));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    QApplication::setPalette(palette);
  }
  ~THighContrast() { QApplication::setPalette(saved_); }
  THighContrast(const THighContrast&) = delete;
  THighContrast& operator=(const THighContrast&) = delete;

 private:
  QPalette saved_;
};

// Whether the pixel is this colour, give or take the edges' smoothing.
bool Near(QRgb p, QRgb color) {
  return std::abs(qRed(p) - qRed(color)) + std::abs(qGreen(p) - qGreen(color)) +
             std::abs(qBlue(p) - qBlue(color)) <=
         48;
}

// How many of the image's pixels are this colour.
int PixelsOf(const QImage& image, QRgb color) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (Near(image.pixel(x, y), color)) ++count;
  return count;
}
int PixelsOf(QWidget* widget, QRgb color) { return widget ? PixelsOf(widget->grab().toImage(), color) : 0; }

// The sides of the rect (in the widget's own pixels; all of it when empty) along which the widget
// shows no edge in this colour, as letters of "ltrb": a side has its edge when, at its middle, the
// first pixel within two of the side that is not the black window's is the colour.
std::string UnframedSides(QWidget* widget, QRect rect, QRgb color, const std::string& sides = "ltrb") {
  const QImage image = widget->grab().toImage();
  const int ratio = qRound(image.devicePixelRatio());
  if (rect.isEmpty()) rect = widget->rect();
  const QRect r(rect.topLeft() * ratio, rect.size() * ratio);
  std::string unframed;
  for (const char side : sides) {
    // Where the walk from the side inwards starts, and its step.
    const QPoint start = side == 'l'   ? QPoint(r.left(), r.center().y())
                         : side == 'r' ? QPoint(r.right(), r.center().y())
                         : side == 't' ? QPoint(r.center().x(), r.top())
                                       : QPoint(r.center().x(), r.bottom());
    const QPoint step = side == 'l'   ? QPoint(1, 0)
                        : side == 'r' ? QPoint(-1, 0)
                        : side == 't' ? QPoint(0, 1)
                                      : QPoint(0, -1);
    bool framed = false;
    for (int i = 0; i < 2 * ratio; ++i) {
      const QRgb p = image.pixel(start + i * step);
      if (!Near(p, 0xff000000)) {
        framed = Near(p, color);
        break;
      }
    }
    if (!framed) unframed += side;
  }
  return unframed;
}

// The label that names the control.
QLabel* LabelOf(QWidget* dialog, const char* control) {
  for (QLabel* label : dialog->findChildren<QLabel*>())
    if (label->buddy() != nullptr && label->buddy()->objectName() == control) return label;
  ADD_FAILURE() << "no label for " << control;
  return nullptr;
}

TEST(DialogsLook, DrawInTheDesktopsContrastColours) {
  const THighContrast theme;
  constexpr QRgb kYellow = THighContrast::kWindowText, kWhite = THighContrast::kText, kBlack = 0xff000000;

  vcl::TFontDialog fonts;
  fonts.Font.Color = vcl::RGBColor(0, 0, 0);
  fonts.Font.SetSize(20);
  int labelInk = 0, sampleInk = 0;
  QRgb sampleBackground = kBlack;
  QImage blackInList;
  // The sides of each control without an edge in the theme's colours.
  struct {
    std::string indicator, size, family, color, groups;
  } fontEdges;
  WhenModalOpen([&](QWidget* d) {
    labelInk = PixelsOf(LabelOf(d, "family"), kYellow);
    auto* sample = Child<QLabel>(d, "sample");
    const QImage image = sample->grab().toImage();
    sampleInk = PixelsOf(image, kBlack);
    sampleBackground = image.pixel(1, 1);
    auto* color = Child<QComboBox>(d, "color");
    blackInList =
        color->itemIcon(color->findData(vcl::RGBColor(0, 0, 0))).pixmap(color->iconSize()).toImage();
    auto* underline = Child<QCheckBox>(d, "underline");
    QStyleOptionButton option;
    option.initFrom(underline);
    fontEdges.indicator = UnframedSides(
        underline, underline->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, underline),
        kWhite);
    fontEdges.size = UnframedSides(Child<QWidget>(d, "size"), {}, kWhite);
    fontEdges.family = UnframedSides(Child<QWidget>(d, "family"), {}, kWhite);
    fontEdges.color = UnframedSides(color, {}, kWhite);
    // A group box's title stands above its frame.
    for (QGroupBox* group : d->findChildren<QGroupBox*>())
      fontEdges.groups += UnframedSides(group, {}, kYellow, "lrb");
    Click(d, "cancel");
  });
  fonts.Execute(nullptr);
  EXPECT_EQ(fontEdges.indicator, "") << "the unchecked box has no edge";
  EXPECT_EQ(fontEdges.size, "") << "the size field has no edge";
  EXPECT_EQ(fontEdges.family, "") << "the list has no edge";
  EXPECT_EQ(fontEdges.color, "") << "the colour list has no edge";
  EXPECT_EQ(fontEdges.groups, "") << "a group box has no frame";
  EXPECT_GT(labelInk, 0) << "a label's text is not in the theme's colour";
  EXPECT_GT(sampleInk, 0) << "no sample drawn in its own colour";
  EXPECT_GT(qGray(sampleBackground), 128) << "the black sample stands on black";
  ASSERT_FALSE(blackInList.isNull());
  EXPECT_EQ(blackInList.pixel(0, blackInList.height() / 2), kWhite) << "the colour's box has no border";
  EXPECT_EQ(blackInList.pixel(blackInList.width() / 2, blackInList.height() / 2), kBlack);

  vcl::TColorDialog colors;
  colors.Color = vcl::RGBColor(0, 0, 0);
  struct {
    int redLabel, greenField, black, current, selected, unselected, focused, unfocused;
  } ink{};
  std::string focusedFieldEdge, numberEdge, htmlEdge;
  WhenModalOpen([&](QWidget* d) {
    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    // The field that has the focus keeps the style's frame in the highlight's colour.
    focusedFieldEdge = UnframedSides(Child<QWidget>(d, "red"), {}, kWhite);
    numberEdge = UnframedSides(Child<QWidget>(d, "green"), {}, kWhite);
    htmlEdge = UnframedSides(Child<QWidget>(d, "html"), {}, kWhite);
    Child<QWidget>(d, "custom2")->setFocus(Qt::TabFocusReason);
    ink.redLabel = PixelsOf(LabelOf(d, "red"), kYellow);
    ink.greenField = PixelsOf(Child<QWidget>(d, "green"), kWhite);
    ink.black = PixelsOf(Child<QWidget>(d, "basic40"), kYellow);
    ink.current = PixelsOf(Child<QWidget>(d, "current"), kYellow);
    ink.selected = PixelsOf(Child<QWidget>(d, "custom0"), kYellow);
    ink.unselected = PixelsOf(Child<QWidget>(d, "custom1"), kYellow);
    ink.focused = PixelsOf(Child<QWidget>(d, "custom2"), kYellow);
    ink.unfocused = PixelsOf(Child<QWidget>(d, "custom3"), kYellow);
    Click(d, "cancel");
  });
  colors.Execute(nullptr);
  EXPECT_GT(ink.redLabel, 0) << "a label's text is not in the theme's colour";
  EXPECT_GT(ink.greenField, 0) << "a field's text is not in the theme's colour";
  EXPECT_GT(ink.black, 0) << "the black box has no border on the black window";
  EXPECT_GT(ink.current, 0) << "the black colour shown has no frame on the black window";
  EXPECT_GT(ink.selected, ink.unselected) << "the selected custom box has no mark";
  EXPECT_GT(ink.focused, ink.unfocused) << "the focused box has no focus line";
  EXPECT_EQ(focusedFieldEdge, "ltrb") << "the focused field's frame is not the highlight's";
  EXPECT_EQ(numberEdge, "") << "a number field has no edge";
  EXPECT_EQ(htmlEdge, "") << "the HTML field has no edge";

  int boxInk = 0;
  WhenModalOpen([&](QWidget* box) {
    for (QLabel* label : box->findChildren<QLabel*>())
      if (label->text() == "Хотите сыграть ещё раз?") boxInk = PixelsOf(label, kYellow);
    qobject_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
  });
  win::MessageBoxA(nullptr, "Хотите сыграть ещё раз?", "Игра окончена...",
                   win::MB_YESNO | win::MB_ICONINFORMATION);
  EXPECT_GT(boxInk, 0) << "the question is not in the theme's colour";
}

// Under the ordinary light palette the dialogs look as the plain style draws them: every pixel the
// same when the application's style draws each widget instead.
TEST(DialogsLook, KeepThePlainStylesLookUnderALightPalette) {
  ASSERT_GT(qGray(QApplication::palette().color(QPalette::Window).rgb()), 200) << "not a light palette";
  const auto plainAndOurs = [](QWidget* d) {
    const QImage ours = d->grab().toImage();
    d->setStyle(QApplication::style());
    for (QWidget* child : d->findChildren<QWidget*>()) child->setStyle(QApplication::style());
    return std::pair{d->grab().toImage(), ours};
  };
  vcl::TFontDialog fonts;
  std::pair<QImage, QImage> font;
  WhenModalOpen([&](QWidget* d) {
    font = plainAndOurs(d);
    Click(d, "cancel");
  });
  fonts.Execute(nullptr);
  EXPECT_FALSE(font.first.isNull());
  EXPECT_TRUE(font.first == font.second) << "the font dialog";
  vcl::TColorDialog colors;
  std::pair<QImage, QImage> color;
  WhenModalOpen([&](QWidget* d) {
    color = plainAndOurs(d);
    Click(d, "cancel");
  });
  colors.Execute(nullptr);
  EXPECT_FALSE(color.first.isNull());
  EXPECT_TRUE(color.first == color.second) << "the colour dialog";
}

}  // namespace
