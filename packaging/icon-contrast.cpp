// Measures how well each menu icon reads on given backgrounds: the contrast ratio (as WCAG
// defines it) between each background and the icon's outline, that is its opaque pixels that
// touch a transparent one, laid over that background; the median over the outline stands for
// the icon. Prints one line per icon and fails when any falls below MIN.
//   icon-contrast SIZE MIN #RRGGBB... -- ICON.svg...
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

double Channel(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

double Luminance(double r, double g, double b) {
  return 0.2126 * Channel(r / 255) + 0.7152 * Channel(g / 255) + 0.0722 * Channel(b / 255);
}

double Contrast(double l1, double l2) { return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05); }

// The median contrast of the icon's outline over BACKGROUND; 0 for an icon with no opaque pixel.
double OutlineContrast(const QImage& icon, QColor background) {
  const auto opaque = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < icon.width() && y < icon.height() && qAlpha(icon.pixel(x, y)) >= 128;
  };
  const double bgL = Luminance(background.red(), background.green(), background.blue());
  std::vector<double> ratios;
  for (int y = 0; y < icon.height(); ++y) {
    for (int x = 0; x < icon.width(); ++x) {
      if (!opaque(x, y) || (opaque(x - 1, y) && opaque(x + 1, y) && opaque(x, y - 1) && opaque(x, y + 1)))
        continue;
      const QRgb p = icon.pixel(x, y);
      const double a = qAlpha(p) / 255.0;
      const auto over = [a](int c, int bg) { return c * a + bg * (1 - a); };
      ratios.push_back(
          Contrast(bgL, Luminance(over(qRed(p), background.red()), over(qGreen(p), background.green()),
                                  over(qBlue(p), background.blue()))));
    }
  }
  if (ratios.empty()) return 0;
  std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
  return ratios[ratios.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  std::vector<QColor> backgrounds;
  int i = 3;
  for (; i < argc && QString::fromLatin1(argv[i]) != "--"; ++i)
    backgrounds.emplace_back(QString::fromLatin1(argv[i]));
  const int size = argc > 1 ? std::atoi(argv[1]) : 0;
  const double minimum = argc > 2 ? std::atof(argv[2]) : 0;
  if (size <= 0 || backgrounds.empty() || i + 1 >= argc ||
      std::any_of(backgrounds.begin(), backgrounds.end(), [](const QColor& c) { return !c.isValid(); })) {
    std::fprintf(stderr, "usage: icon-contrast SIZE MIN #RRGGBB... -- ICON.svg...\n");
    return 2;
  }
  int weak = 0;
  for (++i; i < argc; ++i) {
    QSvgRenderer svg(QString::fromLocal8Bit(argv[i]));
    if (!svg.isValid()) {
      std::fprintf(stderr, "%s: not an SVG image\n", argv[i]);
      ++weak;
      continue;
    }
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    svg.render(&painter);
    painter.end();
    icon = icon.convertToFormat(QImage::Format_ARGB32);
    std::printf("%-40s", argv[i]);
    for (const QColor& bg : backgrounds) {
      const double ratio = OutlineContrast(icon, bg);
      std::printf("  on %s %5.2f:1", qPrintable(bg.name()), ratio);
      if (ratio < minimum) ++weak;
    }
    std::printf("\n");
  }
  if (weak > 0) std::printf("%d icon and background pairs below %.1f:1\n", weak, minimum);
  return weak == 0 ? 0 : 1;
}
