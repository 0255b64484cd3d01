// Rendering a compiled-in SVG drawing to a pixmap at a given size and scale.
#include "SvgImages.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QPixmap>
#include <array>

#include "Resources.h"

namespace vcl {

namespace {

// The sizes a window icon comes in: the title bar's and the task switcher's; larger ones come from
// the icon theme, and each size here is sent to the X server at start-up.
constexpr std::array<int, 4> kWindowIconSizes{16, 32, 48, 64};

}  // namespace

QImage RenderSvgResource(const std::string& path, int width, int height) {
  const std::optional<std::string_view> svg = Resource(path);
  if (!svg || width <= 0 || height <= 0) return {};
  QByteArray bytes = QByteArray::fromRawData(svg->data(), static_cast<qsizetype>(svg->size()));
  QBuffer buffer(&bytes);
  QImageReader reader(&buffer, "svg");
  reader.setScaledSize(QSize(width, height));
  QImage image = reader.read();
  if (image.isNull()) return {};
  return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QIcon WindowIcon(const std::string& path) {
  QIcon icon;
  for (const int size : kWindowIconSizes) {
    const std::string name = path + "@" + std::to_string(size) + "x" + std::to_string(size) + ".argb";
    const std::optional<std::string_view> pixels = Resource(name);
    if (!pixels || pixels->size() != static_cast<std::size_t>(size) * size * 4) continue;
    // The resource outlives the image: wrapped, not copied. Its pixels are in the form the X server
    // takes a window icon in, so the pixmap keeps them unconverted and Qt sends them as they are,
    // with no premultiplying here and no undoing it at the show.
    const QImage image(reinterpret_cast<const uchar*>(pixels->data()), size, size, qsizetype{size} * 4,
                       QImage::Format_ARGB32);
    icon.addPixmap(QPixmap::fromImage(image, Qt::NoFormatConversion));
  }
  return icon;
}

}  // namespace vcl
