// Renders the program's SVG icon to a square PNG of the given size, for the icon theme; or, to a
// file named *.argb, to Qt's ARGB32 pixels (not premultiplied) as they lie in memory, for the program
// to take as they are: the window icon that the X server is given is in that form.
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <cstdio>
#include <optional>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: render-icon ICON.svg SIZE OUT.png|OUT.argb\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The build runs this where the login may have no runtime directory (root, a container), and Qt
  // would say so on every icon; it needs none of its own here, so it gets a private one (0700),
  // removed when the icon is written.
  std::optional<QTemporaryDir> runtime;
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    runtime.emplace();
    if (runtime->isValid()) qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()));
  }
  QGuiApplication app(argc, argv);
  QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
  const int size = QString::fromLatin1(argv[2]).toInt();
  if (!svg.isValid() || size <= 0) return 1;
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  svg.render(&painter);
  painter.end();
  const QString out = QString::fromLocal8Bit(argv[3]);
  if (!out.endsWith(QLatin1String(".argb"))) return image.save(out) ? 0 : 1;
  const QImage straight = image.convertToFormat(QImage::Format_ARGB32);
  QFile file(out);
  const auto bytes = static_cast<qint64>(straight.sizeInBytes());
  return file.open(QIODevice::WriteOnly) &&
                 file.write(reinterpret_cast<const char*>(straight.constBits()), bytes) == bytes
             ? 0
             : 1;
}
