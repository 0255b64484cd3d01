#include "ImageList.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace vcl {

namespace {

int PositiveProperty(const TFormObject& object, const char* name, int fallback) {
  const int value = object.IntProperty(name, fallback);
  if (value <= 0)
    throw std::runtime_error(object.Name + "." + name + ": a positive number expected, not " +
                             std::to_string(value));
  return value;
}

qreal ScreenRatio() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->devicePixelRatio() : 1.0;
}

}  // namespace

TImageList TImageList::FromDescription(const TFormObject& listObject, std::string root) {
  TImageList list;
  list.Width = PositiveProperty(listObject, "Width", list.Width);
  list.Height = PositiveProperty(listObject, "Height", list.Height);
  if (const std::string* images = listObject.Property("Images")) {
    std::istringstream lines(*images);
    for (std::string path; std::getline(lines, path);)
      if (!path.empty()) list.Images.push_back(path);
  }
  list.Root = std::move(root);
  return list;
}

QPixmap TImageList::Render(int index, qreal ratio) const {
  QSvgRenderer svg(QString::fromStdString(Root + Images[static_cast<std::size_t>(index)]));
  if (!svg.isValid()) return {};
  QImage image(static_cast<int>(std::lround(Width * ratio)), static_cast<int>(std::lround(Height * ratio)),
               QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    svg.render(&painter);
  }
  image.setDevicePixelRatio(ratio);
  return QPixmap::fromImage(image);
}

QPixmap TImageList::Pixmap(int index) {
  if (index < 0 || index >= Count()) return {};
  rendered_.resize(Images.size());
  auto& slot = rendered_[static_cast<std::size_t>(index)];
  if (!slot) slot = Render(index, ScreenRatio());
  return *slot;
}

QIcon TImageList::Icon(int index) {
  const QPixmap pixmap = Pixmap(index);
  if (pixmap.isNull()) return {};
  QIcon icon;
  icon.addPixmap(pixmap);
  if (pixmap.devicePixelRatio() != 1.0) icon.addPixmap(Render(index, 1.0));
  return icon;
}

}  // namespace vcl
