// The Qt layer's icons: the image list's drawings rendered at the screen's pixel ratio on first use.
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "QtImpl.h"
#include "SvgImages.h"

namespace vcl {

namespace {

// Pictures are drawn on demand and kept in the list's own Drawn() state, which ImagePixmap fills
// one index at a time and ImageIcon reads through it, adding an unkept 1x drawing on a scaled
// screen.
struct TDrawnImages final : TLayerState {
  std::vector<std::optional<QPixmap>> Pixmaps;  // by index, at the screen's pixel ratio
};

qreal ScreenRatio() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->devicePixelRatio() : 1.0;
}

QPixmap Render(const TImageList& list, int index, qreal ratio) {
  QImage image = RenderSvgResource(list.Images[static_cast<std::size_t>(index)],
                                   static_cast<int>(std::lround(list.Width * ratio)),
                                   static_cast<int>(std::lround(list.Height * ratio)));
  if (image.isNull()) return {};
  // At ratio 1.5 a width of 16 is drawn as 24 pixels; with the ratio set, Qt still lays it out as
  // 16.
  image.setDevicePixelRatio(ratio);
  return QPixmap::fromImage(image);
}

}  // namespace

QPixmap ImagePixmap(TImageList& list, int index) {
  if (index < 0 || index >= list.Count()) return {};
  if (!list.Drawn()) list.Drawn() = std::make_unique<TDrawnImages>();
  auto& drawn = static_cast<TDrawnImages&>(*list.Drawn()).Pixmaps;
  // Images added since the last call get empty slots here, before the indexing below; drawn ones
  // stay.
  drawn.resize(list.Images.size());
  auto& slot = drawn[static_cast<std::size_t>(index)];
  // A failed drawing fills the slot too, as a null pixmap, so it is not tried again.
  if (!slot) slot = Render(list, index, ScreenRatio());
  return *slot;
}

QIcon ImageIcon(TImageList& list, int index) {
  const QPixmap pixmap = ImagePixmap(list, index);
  if (pixmap.isNull()) return {};
  QIcon icon;
  icon.addPixmap(pixmap);
  if (pixmap.devicePixelRatio() != 1.0) icon.addPixmap(Render(list, index, 1.0));
  return icon;
}

}  // namespace vcl
