// The error and information icons of the message box, drawn in code at the screen's scale.
#include "BoxIcons.h"

#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QWidget>
#include <algorithm>

namespace vcl {

namespace {

// The icons' size in logical pixels, as Qt's own, at the usual text size; twice the text's line
// when the desktop's text is larger.
constexpr int kIconSize = 32;
int IconSize(const QWidget* widget) {
  const int line =
      widget != nullptr ? widget->fontMetrics().height() : QFontMetrics(QApplication::font()).height();
  return std::max(kIconSize, 2 * line);
}

// A filled disc with a white sign on it, in a square of size logical pixels: "i" for information, a
// cross for an error.
QPixmap DrawIcon(QStyle::StandardPixmap which, int size, qreal ratio) {
  const int pixels = qRound(size * ratio);
  QPixmap pixmap(pixels, pixels);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(pixels / 32.0, pixels / 32.0);
  const bool error = which == QStyle::SP_MessageBoxCritical;
  p.setPen(QPen(error ? QColor(128, 0, 0) : QColor(16, 64, 128), 1));
  p.setBrush(error ? QColor(204, 32, 32) : QColor(40, 110, 200));
  p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  if (error) {
    p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10.5, 10.5), QPointF(21.5, 21.5));
    p.drawLine(QPointF(21.5, 10.5), QPointF(10.5, 21.5));
  } else {
    p.drawEllipse(QRectF(13.75, 6.5, 4.5, 4.5));
    p.drawRoundedRect(QRectF(14, 13, 4, 13), 1.5, 1.5);
  }
  p.end();
  pixmap.setDevicePixelRatio(ratio);
  return pixmap;
}

class TMessageBoxStyle : public QProxyStyle {
 public:
  // On a style of the application's kind, so that the box looks as the rest of the program.
  TMessageBoxStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

  QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                     const QWidget* widget) const noexcept override {
    if (which != SP_MessageBoxInformation && which != SP_MessageBoxCritical)
      return QProxyStyle::standardIcon(which, option, widget);
    const qreal ratio = widget != nullptr ? widget->devicePixelRatioF() : qApp->devicePixelRatio();
    const int size = IconSize(widget);
    QIcon icon;
    icon.addPixmap(DrawIcon(which, size, ratio));
    if (ratio != 1.0) icon.addPixmap(DrawIcon(which, size, 1.0));
    return icon;
  }
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const noexcept override {
    if (metric == PM_MessageBoxIconSize) return IconSize(widget);
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

}  // namespace

QStyle* MessageBoxStyle() {
  static QPointer<QStyle> style;
  if (!style) {
    style = new TMessageBoxStyle;
    style->setParent(qApp);  // goes with the application
  }
  return style;
}

}  // namespace vcl
