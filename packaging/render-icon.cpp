// Renders the program's SVG icons: one to a square PNG for the icon theme, or several sizes, each
// from the drawing made for it, into one Windows icon file (PNG images inside), which is what the
// window's own icon is loaded from; or checks that such a file still matches its drawings.
//   render-icon ICON.svg SIZE OUT.png
//   render-icon --ico OUT.ico SIZE=ICON.svg...
//   render-icon --check-ico IN.ico SIZE=ICON.svg...
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>

namespace {

std::optional<QImage> Render(const QString& svgPath, int size) {
  QSvgRenderer svg(svgPath);
  if (!svg.isValid() || size <= 0 || size > 256) return std::nullopt;
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  svg.render(&painter);
  painter.end();
  return image.convertToFormat(QImage::Format_ARGB32);
}

// SIZE=ICON.svg arguments, smallest size first.
std::optional<std::map<int, QString>> Sources(int argc, char** argv, int first) {
  std::map<int, QString> sources;
  for (int i = first; i < argc; ++i) {
    const QString arg = QString::fromLocal8Bit(argv[i]);
    const qsizetype eq = arg.indexOf('=');
    bool ok = false;
    const int size = arg.left(eq).toInt(&ok);
    if (eq <= 0 || !ok) return std::nullopt;
    sources[size] = arg.mid(eq + 1);
  }
  if (sources.empty()) return std::nullopt;
  return sources;
}

void PutLe(QByteArray& out, unsigned value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.append(static_cast<char>((value >> (8 * i)) & 0xff));
}

// The icon file format: a six-byte header, a sixteen-byte entry per image, then the images.
int WriteIco(const QString& out, const std::map<int, QString>& sources) {
  QByteArray header, images;
  PutLe(header, 0, 2);
  PutLe(header, 1, 2);  // an icon, not a cursor
  PutLe(header, static_cast<unsigned>(sources.size()), 2);
  const unsigned dataStart = 6 + 16 * static_cast<unsigned>(sources.size());
  for (const auto& [size, svg] : sources) {
    const auto image = Render(svg, size);
    if (!image) {
      std::fprintf(stderr, "render-icon: cannot draw %s at %d\n", qPrintable(svg), size);
      return 1;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image->save(&buffer, "PNG")) return 1;
    PutLe(header, size == 256 ? 0 : size, 1);  // 0 stands for 256
    PutLe(header, size == 256 ? 0 : size, 1);
    PutLe(header, 0, 1);  // no palette
    PutLe(header, 0, 1);
    PutLe(header, 1, 2);   // planes
    PutLe(header, 32, 2);  // bits per pixel
    PutLe(header, static_cast<unsigned>(png.size()), 4);
    PutLe(header, dataStart + static_cast<unsigned>(images.size()), 4);
    images += png;
  }
  QFile file(out);
  if (!file.open(QIODevice::WriteOnly) || file.write(header + images) != header.size() + images.size()) {
    std::fprintf(stderr, "render-icon: cannot write %s\n", qPrintable(out));
    return 1;
  }
  return 0;
}

// Every size is there, drawn as its SVG draws it now (a small tolerance for anti-aliasing that
// another Qt version may round differently).
int CheckIco(const QString& in, const std::map<int, QString>& sources) {
  QImageReader reader(in, "ico");
  std::map<int, QImage> found;
  for (int i = 0; i < reader.imageCount(); ++i) {
    reader.jumpToImage(i);
    const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
    if (!image.isNull()) found[image.width()] = image;
  }
  int bad = 0;
  for (const auto& [size, svg] : sources) {
    const auto want = Render(svg, size);
    const auto it = found.find(size);
    if (!want || it == found.end() || it->second.height() != size) {
      std::fprintf(stderr, "%s: no %dx%d image\n", qPrintable(in), size, size);
      ++bad;
      continue;
    }
    int off = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const QRgb a = want->pixel(x, y), b = it->second.pixel(x, y);
        if (std::abs(qRed(a) - qRed(b)) > 8 || std::abs(qGreen(a) - qGreen(b)) > 8 ||
            std::abs(qBlue(a) - qBlue(b)) > 8 || std::abs(qAlpha(a) - qAlpha(b)) > 8)
          ++off;
      }
    }
    if (off > 0) {
      std::fprintf(stderr, "%s: the %d-pixel image differs from %s in %d pixels\n", qPrintable(in), size,
                   qPrintable(svg), off);
      ++bad;
    }
  }
  if (bad > 0) std::fprintf(stderr, "rebuild it: cmake --build BUILD --target zormi-ico\n");
  return bad == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  if ((mode == "--ico" || mode == "--check-ico") && argc >= 4) {
    const auto sources = Sources(argc, argv, 3);
    if (!sources) return 2;
    const QString file = QString::fromLocal8Bit(argv[2]);
    return mode == "--ico" ? WriteIco(file, *sources) : CheckIco(file, *sources);
  }
  if (argc != 4 || mode.startsWith("--")) {
    std::fprintf(stderr,
                 "usage: render-icon ICON.svg SIZE OUT.png\n"
                 "       render-icon --ico OUT.ico SIZE=ICON.svg...\n"
                 "       render-icon --check-ico IN.ico SIZE=ICON.svg...\n");
    return 2;
  }
  const auto image = Render(mode, QString::fromLatin1(argv[2]).toInt());
  return image && image->save(QString::fromLocal8Bit(argv[3])) ? 0 : 1;
}
