// A dialog centred over its owner window, within the free area of the owner's screen.
#include "DialogPlacement.h"

#include <QGuiApplication>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace vcl {

namespace {

// The window manager's frame around a window, as far as it is known: none before it is framed.
QMargins FrameOf(const QWidget* window) {
  if (window == nullptr) return {};
  const QRect frame = window->frameGeometry(), client = window->geometry();
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

}  // namespace

void PlaceDialog(QWidget* dialog, const QWidget* owner) {
  if (owner != nullptr && !owner->isVisible()) owner = nullptr;
  QScreen* screen = owner != nullptr ? owner->screen() : dialog->screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  // The room for the client area: the screen's free area less the frame the dialog will get, taken
  // to be its owner's (a dialog's may lack the owner's buttons, not its title bar and borders).
  const QMargins frame = FrameOf(owner);
  const QRect room = screen->availableGeometry().marginsRemoved(frame);

  // Qt's own size for a new window (its contents, within two thirds of the screen), as wide as the
  // contents ask when the desktop's larger text asks for more, then no more than the room; the
  // layout gives way down to its minimum.
  dialog->adjustSize();
  const QSize size = dialog->size()
                         .expandedTo({std::min(dialog->sizeHint().width(), room.width()), 0})
                         .boundedTo(room.size());
  QRect area(QPoint(0, 0), size);
  area.moveCenter(owner != nullptr ? owner->geometry().center() : room.center());
  area.moveLeft(std::clamp(area.left(), room.left(), std::max(room.left(), room.right() + 1 - area.width())));
  area.moveTop(std::clamp(area.top(), room.top(), std::max(room.top(), room.bottom() + 1 - area.height())));
  // The client area's own geometry: the window manager puts the frame around it, so the place does
  // not depend on whether the frame's size is known yet (it is not, at the first opening).
  dialog->setGeometry(area);
}

}  // namespace vcl
