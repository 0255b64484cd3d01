// The Qt layer's window: a widget per form, whose paint, mouse, key and close events become one call
// each on the form, and whose client area is a backing image copied to the screen. The layer
// implements the window, the surface's fill and text, the menu (Menus.cpp), the boxes
// (MessageBox.cpp), the dialogs and the event loop (Application.cpp); what a key means, the
// centring, the lines, rectangles and text placement, the close rules and the run are api's.
#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <cmath>
#include <new>
#include <optional>

#include "QtImpl.h"
#include "SvgImages.h"

namespace vcl {

namespace {

class TFormWidget : public QWidget {
 public:
  explicit TFormWidget(TForm& form) : form_(form) {
    InstallAccessibleFactory();
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The application ends when its main form closes, not when Qt counts windows.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    surface_.OnChange = [this](const QRect& area) { CopyToScreen(area); };
    surface_.Refresh = [this] { EnsureImage(); };
  }

  TImageSurface& Surface() { return surface_; }
  const TForm& Form() const { return form_; }

  // The image must match the client area and the screen's scale before anything is drawn on it.
  void EnsureImage() {
    surface_.Stale = false;
    const qreal ratio = devicePixelRatioF();
    const QImage& image = surface_.Image;
    if (image.isNull() || image.devicePixelRatio() != ratio ||
        image.size() != QSize(qRound(width() * ratio), qRound(height() * ratio))) {
      surface_.SetSize(width(), height(), ratio, form_.Color);
      drawn_ = false;
    }
  }

  void SetClientSize(int width, int height, bool fixed) {
    if (fixed)
      setFixedSize(width, height);
    else
      resize(width, height);
    // Made when something draws or paints, at the size the window has then.
    surface_.Stale = true;
  }

 protected:
  // Two kinds of paint event come here. Our own repaint after a drawing call (CopyToScreen) only
  // copies the image, which already holds the change. Any other (an expose from the window system,
  // or the first show) lets OnPaint draw into the image first, then copies.
  void paintEvent(QPaintEvent* event) noexcept override {
    EnsureImage();
    bool failed = false;
    if (!copying_ || !drawn_) {
      painting_ = true;
      failed = form_.RunOnPaint();
      painting_ = false;
      drawn_ = true;
    }
    const QImage& image = surface_.Image;
    const QRect target = event->rect();
    const qreal ratio = image.devicePixelRatio();
    {
      QPainter p(this);
      p.drawImage(
          QRectF(target), image,
          QRectF(target.x() * ratio, target.y() * ratio, target.width() * ratio, target.height() * ratio));
    }
    // The error box is a modal loop: never inside the paint event.
    if (failed) PostLater(TLater::PaintEnded);
  }

  void resizeEvent(QResizeEvent*) noexcept override { EnsureImage(); }

  // The window manager's frame is known only once the window is up.
  void moveEvent(QMoveEvent*) noexcept override {
    if (frameGeometry().size() != size()) form_.FrameKnown();
  }

  void mousePressEvent(QMouseEvent* event) noexcept override { Press(event); }
  // A double click's second press is a press like any other.
  void mouseDoubleClickEvent(QMouseEvent* event) noexcept override { Press(event); }
  void mouseReleaseEvent(QMouseEvent* event) noexcept override {
    const auto button = Button(event->button());
    if (!button) return;
    const QPoint at = event->globalPosition().toPoint();
    form_.MouseReleased(*button, X(event), Y(event), at.x(), at.y());
  }

  void contextMenuEvent(QContextMenuEvent* event) noexcept override {
    // The mouse's request is served on the right button's release, so only the keyboard's is left:
    // it comes as the menu key.
    if (event->reason() != QContextMenuEvent::Mouse) form_.KeyPressed(VK_APPS, {});
  }

  void focusInEvent(QFocusEvent* event) noexcept override {
    QWidget::focusInEvent(event);
    ReaderLandsHere();
  }

  // The reader is to land on the focus cell: Qt tells of the frame's focus once the event in hand
  // has been handled, and the cell's comes after it.
  void ReaderLandsHere() noexcept {
    if (TellAccessibleFocusIn(this)) PostLater(TLater::ReaderFocus);
  }

  // What had to wait until the event that asked for it was done.
  void customEvent(QEvent* event) noexcept override {
    if (event->type() == Later(TLater::PaintEnded)) form_.PaintEnded();
    if (event->type() == Later(TLater::ReaderFocus)) StandAccessibleFocus(this);
  }

  void keyPressEvent(QKeyEvent* event) noexcept override {
    if (!form_.KeyPressed(VirtualKey(event->key(), event->modifiers()), KeyModifiers(event->modifiers())))
      event->ignore();
  }

  // The form decides, and hides the window itself when it closes.
  void closeEvent(QCloseEvent* event) noexcept override {
    event->ignore();
    form_.CloseRequested();
  }

 private:
  // Copies what a drawing call outside the paint event changed to the screen at once.
  void CopyToScreen(const QRect& area) {
    if (painting_ || !isVisible()) return;
    copying_ = true;
    repaint(area);
    copying_ = false;
  }

  // The widget's own events for what must wait until the event in hand is done.
  enum class TLater { PaintEnded, ReaderFocus };
  static QEvent::Type Later(TLater which) {
    static const QEvent::Type types[] = {static_cast<QEvent::Type>(QEvent::registerEventType()),
                                         static_cast<QEvent::Type>(QEvent::registerEventType())};
    return types[static_cast<int>(which)];
  }
  // Out of memory, what was to come later is dropped rather than thrown out of an event handler.
  void PostLater(TLater which) noexcept {
    if (auto* event = new (std::nothrow) QEvent(Later(which))) QCoreApplication::postEvent(this, event);
  }

  // Qt's bridge turns on only once it has reached the accessibility bus, which may be after the
  // window took the keyboard, and a reader started while the game runs turns it on then: either
  // way the reader is then landed on the focus cell, as a focus-in would.
  class TReaderArrival final : public QAccessible::ActivationObserver {
   public:
    void accessibilityActiveChanged(bool active) override {
      if (auto* widget = dynamic_cast<TFormWidget*>(QApplication::focusWidget()); widget && active)
        widget->ReaderLandsHere();
    }
  };

  // Qt asks the factory only when a reader wants an object; installing it costs nothing more.
  static void InstallAccessibleFactory() {
    static TReaderArrival arrival;
    static const bool installed = [] {
      QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
        auto* widget = dynamic_cast<TFormWidget*>(object);
        return widget ? MakeFormAccessible(widget, widget->Form()) : nullptr;
      });
      QAccessible::installActivationObserver(&arrival);
      return true;
    }();
    static_cast<void>(installed);
  }

  void Press(QMouseEvent* event) {
    if (const auto button = Button(event->button())) form_.MousePressed(*button, X(event), Y(event));
  }

  static std::optional<TMouseButton> Button(Qt::MouseButton b) {
    switch (b) {
      case Qt::LeftButton:
        return mbLeft;
      case Qt::RightButton:
        return mbRight;
      case Qt::MiddleButton:
        return mbMiddle;
      default:
        return std::nullopt;
    }
  }
  static int X(const QMouseEvent* event) { return static_cast<int>(std::floor(event->position().x())); }
  static int Y(const QMouseEvent* event) { return static_cast<int>(std::floor(event->position().y())); }

  TForm& form_;
  TImageSurface surface_;
  bool painting_ = false;  // inside OnPaint: the paint event copies the image itself
  bool copying_ = false;   // our own repaint, which only copies
  bool drawn_ = false;     // OnPaint has drawn the image since it was made
};

class TQtWindow final : public TWindowPort {
 public:
  explicit TQtWindow(TForm& form) : widget_(form) {}

  TSurface& Surface() override { return widget_.Surface(); }
  void SetCaption(const std::string& caption) override {
    widget_.setWindowTitle(QString::fromStdString(caption));
  }
  void SetBorder(const TWindowBorder& border) override {
    fixedSize_ = border.FixedSize;
    Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint;
    if (border.SystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (border.Minimize) flags |= Qt::WindowMinimizeButtonHint;
    if (border.Maximize) flags |= Qt::WindowMaximizeButtonHint;
    widget_.setWindowFlags(flags);
    widget_.SetClientSize(widget_.width(), widget_.height(), fixedSize_);
  }
  void SetIcon(const std::string& resourcePath) override {
    const QIcon icon = WindowIcon(resourcePath);
    if (!icon.isNull()) widget_.setWindowIcon(icon);  // a missing icon is no error
  }
  void SetClientSize(int width, int height) override { widget_.SetClientSize(width, height, fixedSize_); }
  int ClientWidth() const override { return widget_.width(); }
  int ClientHeight() const override { return widget_.height(); }
  TPoint ClientOrigin() override {
    const QPoint origin = widget_.mapToGlobal(QPoint(0, 0));
    return {origin.x(), origin.y()};
  }
  bool Placement(TRect& frame, TRect& screen) override {
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary == nullptr) return false;
    const QRect area = primary->geometry(), outer = widget_.frameGeometry();
    screen = {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
    frame = {outer.left(), outer.top(), outer.left() + outer.width(), outer.top() + outer.height()};
    return true;
  }
  void MoveFrame(int x, int y) override { widget_.move(x, y); }
  void Show(bool) override { widget_.show(); }
  void Hide() override { widget_.hide(); }
  bool Visible() const override { return widget_.isVisible(); }
  win::HWND Handle() override { return ToHandle(&widget_); }
  void AccessibleCellsChanged(const std::vector<TPoint>& cells) override {
    TellAccessibleCells(&widget_, cells);
  }

 private:
  TFormWidget widget_;
  bool fixedSize_ = false;
};

}  // namespace

std::unique_ptr<TWindowPort> MakeQtWindow(TForm& form) { return std::make_unique<TQtWindow>(form); }

int VirtualKey(int qtKey, Qt::KeyboardModifiers modifiers) {
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
    return (modifiers.testFlag(Qt::KeypadModifier) ? VK_NUMPAD0 : '0') + (qtKey - Qt::Key_0);
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return VK_F1 + (qtKey - Qt::Key_F1);
  if (qtKey == Qt::Key_Escape) return VK_ESCAPE;
  if (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter) return VK_RETURN;
  if (qtKey == Qt::Key_Menu) return VK_APPS;
  if (qtKey >= Qt::Key_Left && qtKey <= Qt::Key_Down) return VK_LEFT + (qtKey - Qt::Key_Left);
  return 0;
}

// The keypad's modifier is left out: VirtualKey has read it.
TKeyModifiers KeyModifiers(Qt::KeyboardModifiers modifiers) {
  return {modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::ControlModifier),
          modifiers.testFlag(Qt::AltModifier), modifiers.testFlag(Qt::MetaModifier)};
}

}  // namespace vcl
