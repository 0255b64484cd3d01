#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <optional>

#include "Application.h"
#include "QtImpl.h"

namespace vcl {

class TFormWidget : public QWidget {
 public:
  explicit TFormWidget(TForm& form) : form_(form) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The application ends when its main form closes, not when Qt counts windows.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    form_.Canvas.Impl().OnChange = [this](const QRect& area) { Show(area); };
  }
  ~TFormWidget() override { form_.Canvas.Impl().OnChange = nullptr; }

  // The image must match the client area and the screen's scale before anything is drawn on it.
  void EnsureImage() {
    TCanvas::TImpl& canvas = form_.Canvas.Impl();
    const qreal ratio = devicePixelRatioF();
    if (canvas.Image.isNull() || canvas.Image.devicePixelRatio() != ratio ||
        canvas.Image.size() != QSize(qRound(width() * ratio), qRound(height() * ratio))) {
      canvas.SetSize(width(), height(), ratio, form_.Color);
      drawn_ = false;
    }
  }

  void SetClientSize(int width, int height, bool fixed) {
    if (fixed)
      setFixedSize(width, height);
    else
      resize(width, height);
    EnsureImage();
  }

  // Puts the window's frame in the middle of the primary screen.
  void Centre() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect area = screen->geometry();
    const QSize frame = frameGeometry().size();
    move(area.x() + std::max(0, (area.width() - frame.width()) / 2),
         area.y() + std::max(0, (area.height() - frame.height()) / 2));
  }

  // Centred before the window manager's frame was known: centre again once it is.
  void RecentreWhenFramed() { recentre_ = true; }

 protected:
  // Two kinds of paint event come here. Our own repaint after a drawing call (Show) only copies
  // the image, which already holds the change. Any other (an expose from the window system, or the
  // first show) lets OnPaint draw into the image first, then copies.
  void paintEvent(QPaintEvent* event) noexcept override {
    EnsureImage();
    bool failed = false;
    if (!copying_ || !drawn_) {
      painting_ = true;
      failed = form_.Painted();
      painting_ = false;
      drawn_ = true;
    }
    const QImage& image = form_.Canvas.Impl().Image;
    const QRect target = event->rect();
    const qreal ratio = image.devicePixelRatio();
    {
      QPainter p(this);
      p.drawImage(
          QRectF(target), image,
          QRectF(target.x() * ratio, target.y() * ratio, target.width() * ratio, target.height() * ratio));
    }
    // The error box is a modal loop: never inside the paint event.
    if (failed)
      QMetaObject::invokeMethod(
          this, [this] { form_.PaintEnded(); }, Qt::QueuedConnection);
  }

  void resizeEvent(QResizeEvent*) noexcept override { EnsureImage(); }

  // The window manager's frame is known only once the window is up: centre the frame again then.
  void moveEvent(QMoveEvent*) noexcept override {
    if (recentre_ && frameGeometry().size() != size()) {
      recentre_ = false;
      Centre();
    }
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
    // The mouse's request is served on the right button's release, so only the keyboard's is left.
    if (event->reason() != QContextMenuEvent::Mouse) form_.KeyPressed(0, true);
  }

  void keyPressEvent(QKeyEvent* event) noexcept override {
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    // The keyboard's two ways to ask for the context menu; Qt makes no request of its own for them.
    const bool menuKey = (event->key() == Qt::Key_Menu && mods == Qt::NoModifier) ||
                         (event->key() == Qt::Key_F10 && mods == Qt::ShiftModifier);
    if (!form_.KeyPressed(KeyToShortCut(event->key(), event->modifiers()), menuKey)) event->ignore();
  }

  // The form decides, and hides the window itself when it closes.
  void closeEvent(QCloseEvent* event) noexcept override {
    event->ignore();
    form_.CloseRequested();
  }

 private:
  // Copies what a drawing call outside the paint event changed to the screen at once.
  void Show(const QRect& area) {
    if (painting_ || !isVisible()) return;
    copying_ = true;
    repaint(area);
    copying_ = false;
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
  bool recentre_ = false;  // centred before the frame was known
  bool painting_ = false;  // inside OnPaint: the paint event copies the image itself
  bool copying_ = false;   // our own repaint, which only copies
  bool drawn_ = false;     // OnPaint has drawn the image since it was made
};

QWidget* TForm::TImpl::Window() const { return Widget.get(); }

TShortCut KeyToShortCut(int qtKey, Qt::KeyboardModifiers modifiers) {
  int vk = 0;
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
    vk = '0' + (qtKey - Qt::Key_0);
  else if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
    vk = 'A' + (qtKey - Qt::Key_A);
  else if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
    vk = VK_F1 + (qtKey - Qt::Key_F1);
  else if (qtKey == Qt::Key_Escape)
    vk = VK_ESCAPE;
  else if (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter)
    vk = VK_RETURN;
  // The keypad's keys name the same shortcuts as the others; the Windows key makes none.
  if (modifiers & Qt::MetaModifier) return 0;
  return KeyShortCut(vk, modifiers & Qt::ShiftModifier, modifiers & Qt::ControlModifier,
                     modifiers & Qt::AltModifier);
}

TForm::TForm() : impl_(std::make_unique<TImpl>()) { impl_->Widget = std::make_unique<TFormWidget>(*this); }

TForm::~TForm() = default;

std::string TForm::Caption() const { return impl_->Widget->windowTitle().toStdString(); }
void TForm::SetCaption(const std::string& caption) {
  impl_->Widget->setWindowTitle(QString::fromStdString(caption));
}
int TForm::ClientWidth() const { return impl_->Widget->width(); }
int TForm::ClientHeight() const { return impl_->Widget->height(); }

void TForm::SetClientWidth(int width) {
  impl_->Widget->SetClientSize(width, impl_->Widget->height(), impl_->FixedSize);
}
void TForm::SetClientHeight(int height) {
  impl_->Widget->SetClientSize(impl_->Widget->width(), height, impl_->FixedSize);
}

TPoint TForm::ClientOrigin() const {
  const QPoint origin = impl_->Widget->mapToGlobal(QPoint(0, 0));
  return {origin.x(), origin.y()};
}

void TForm::ShowWindow(bool first) {
  if (first && impl_->CentreOnShow) {
    impl_->Widget->Centre();
    impl_->Widget->RecentreWhenFramed();
  }
  impl_->Widget->show();
}

void TForm::Hide() { impl_->Widget->hide(); }
bool TForm::Visible() const { return impl_->Widget->isVisible(); }

win::HWND TForm::Handle() const { return ToHandle(impl_->Widget.get()); }

void TForm::SetBorder(const TBorder& border) {
  impl_->FixedSize = border.FixedSize;
  impl_->CentreOnShow = border.CentreOnShow;
  Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint;
  if (border.SystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (border.Minimize) flags |= Qt::WindowMinimizeButtonHint;
  if (border.Maximize) flags |= Qt::WindowMaximizeButtonHint;
  impl_->Widget->setWindowFlags(flags);
  impl_->Widget->SetClientSize(impl_->Widget->width(), impl_->Widget->height(), border.FixedSize);
}

void TForm::SetIcon(const std::string& resourcePath) {
  QSvgRenderer large, small;
  if (!LoadSvgResource(large, resourcePath)) return;  // a missing icon is no error
  // A drawing made for 16 pixels, beside the icon as "<name>-16.svg", stands in for the scaled-down
  // large one at that size, where the title bar shows it.
  const bool hasSmall = resourcePath.ends_with(".svg") &&
                        LoadSvgResource(small, resourcePath.substr(0, resourcePath.size() - 4) + "-16.svg");
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    (size == 16 && hasSmall ? small : large).render(&painter);
    painter.end();
    icon.addPixmap(pixmap);
  }
  impl_->Widget->setWindowIcon(icon);
}

}  // namespace vcl
