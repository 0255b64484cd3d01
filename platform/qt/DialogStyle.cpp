// The application's style with outlines where its frames vanish into the window's colour.
#include "DialogStyle.h"

#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>
#include <cmath>

namespace vcl {

double Contrast(const QColor& a, const QColor& b) {
  const auto luminance = [](const QColor& c) {
    const auto linear = [](double v) {
      return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QSize FieldSizeFor(const QLineEdit& field, int textWidth) {
  const QSize any = field.QLineEdit::sizeHint();  // QLineEdit's own, not an override's
  // What QLineEdit adds to its text's room: margins, frame and the cursor.
  const int room = any.width() - 17 * field.fontMetrics().horizontalAdvance(QLatin1Char('x'));
  return {textWidth + room, any.height()};
}

namespace {

// The least contrast with the window at which a control's edge is seen. Fusion's frames are a shade
// of the window's colour, about 2:1 on its ordinary light grey and none on black; 3:1 would outline
// the light look too, which stays as it is.
constexpr double kEdgeContrast = 1.5;

// What a control's edge is seen by: its frame, or its own background (a field's base) when that
// differs from the window's; and the colour an outline takes when neither does.
struct TEdge {
  QPalette::ColorRole Fill, Ink;
};
constexpr TEdge kField{QPalette::Base, QPalette::Text}, kButton{QPalette::Button, QPalette::ButtonText},
    kGroup{QPalette::Window, QPalette::WindowText};

class TFramingStyle : public QProxyStyle {
 public:
  TFramingStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    switch (element) {
      case PE_FrameLineEdit:
        if (!FocusShown(*option, option->state.testFlag(State_HasFocus))) Outline(*option, painter, kField);
        break;
      case PE_Frame:
      case PE_IndicatorCheckBox:
        Outline(*option, painter, kField);
        break;
      case PE_FrameGroupBox:
        if (!Shows(option->palette, kGroup))
          Outline(painter, InkBounds(element, *option, widget), option->palette.color(kGroup.Ink));
        break;
      default:
        break;
    }
  }

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    const bool focused = option->state.testFlag(State_HasFocus);
    if (control == CC_SpinBox && !FocusShown(*option, focused))
      Outline(*option, painter, kField);
    else if (control == CC_ComboBox &&
             !FocusShown(*option, focused && option->state.testFlag(State_KeyboardFocusChange)))
      Outline(*option, painter, kButton);
  }

 private:
  // Whether the window tells the edge apart: the shade of it that the style frames in (Fusion's,
  // the window's colour darkened by 40 %), or the control's own background, stands out from it.
  static bool Shows(const QPalette& palette, TEdge edge) {
    const QColor window = palette.color(QPalette::Window);
    return Contrast(window, window.darker(140)) >= kEdgeContrast ||
           Contrast(window, palette.color(edge.Fill)) >= kEdgeContrast;
  }
  // Whether the style frames the control in the highlight's colour (a focused field), and that stands
  // out: then that frame stays.
  static bool FocusShown(const QStyleOption& option, bool framedInHighlight) {
    return framedInHighlight && Contrast(option.palette.color(QPalette::Window),
                                         option.palette.color(QPalette::Highlight)) >= kEdgeContrast;
  }
  static void Outline(const QStyleOption& option, QPainter* painter, TEdge edge) {
    if (!Shows(option.palette, edge)) Outline(painter, option.rect, option.palette.color(edge.Ink));
  }
  // A line one pixel wide just inside rect.
  static void Outline(QPainter* painter, const QRect& rect, const QColor& color) {
    painter->fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), color);
    painter->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), color);
    painter->fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), color);
    painter->fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), color);
  }
  // Where the style's own drawing of element lies within the option's rect: a style may draw a frame
  // inside the rect it is given (Fusion's group box below its title).
  QRect InkBounds(PrimitiveElement element, const QStyleOption& option, const QWidget* widget) const {
    const QRect area = option.rect;
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
      QPainter p(&image);
      p.translate(-area.topLeft());
      baseStyle()->drawPrimitive(element, &option, &p, widget);
    }
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < image.width(); ++x)
        if (qAlpha(line[x]) != 0) {
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = y;
        }
    }
    return right < 0 ? area : QRect(QPoint(left, top), QPoint(right, bottom)).translated(area.topLeft());
  }
};

}  // namespace

void FrameControls(QDialog* dialog) {
  // Made last, so that it is the dialog's last child and goes after the widgets it draws.
  auto* style = new TFramingStyle;
  style->setParent(dialog);
  dialog->setStyle(style);
  // A widget's style reaches none of its children.
  for (QWidget* child : dialog->findChildren<QWidget*>()) child->setStyle(style);
}

}  // namespace vcl
