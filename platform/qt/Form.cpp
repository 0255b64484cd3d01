#include "Form.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "Application.h"

namespace vcl {

class TForm::TWidget : public QWidget {
 public:
  explicit TWidget(TForm& form) : form_(form) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The application ends when its main form closes, not when Qt counts windows.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    form_.Canvas.OnChange = [this](const QRect& area) { Show(area); };
  }

  // The image must match the client area and the screen's scale before anything is drawn on it.
  void EnsureImage() {
    const QImage& image = form_.Canvas.Image();
    const qreal ratio = devicePixelRatioF();
    if (image.isNull() || image.devicePixelRatio() != ratio ||
        image.size() != QSize(qRound(width() * ratio), qRound(height() * ratio))) {
      form_.Canvas.SetSize(width(), height(), ratio, form_.Color);
      drawn_ = false;
    }
  }

  // Centred before the window manager's frame was known: centre again once it is.
  void RecentreWhenFramed() { recentre_ = true; }

 protected:
  void paintEvent(QPaintEvent* event) override {
    EnsureImage();
    if (!copying_ || !drawn_) {
      painting_ = true;
      if (form_.OnPaint) RunHandler([this] { form_.OnPaint(&form_); });
      painting_ = false;
      drawn_ = true;
    }
    const QImage& image = form_.Canvas.Image();
    const QRect target = event->rect();
    const qreal ratio = image.devicePixelRatio();
    QPainter p(this);
    p.drawImage(
        QRectF(target), image,
        QRectF(target.x() * ratio, target.y() * ratio, target.width() * ratio, target.height() * ratio));
  }

  void resizeEvent(QResizeEvent*) override { EnsureImage(); }

  // The window manager's frame is known only once the window is up: centre the frame again then.
  void moveEvent(QMoveEvent*) override {
    if (recentre_ && frameGeometry().size() != size()) {
      recentre_ = false;
      form_.Centre();
    }
  }

  void mousePressEvent(QMouseEvent* event) override { Press(event, false); }
  void mouseDoubleClickEvent(QMouseEvent* event) override { Press(event, true); }
  void mouseReleaseEvent(QMouseEvent* event) override {
    const auto button = Button(event->button());
    if (!button) return;
    if (form_.OnMouseUp)
      RunHandler([&] { form_.OnMouseUp(&form_, *button, Shift(event, false), X(event), Y(event)); });
    // The menu opens on the release: opened on the press, it appears under the pointer before the
    // release, which Qt may then take as a choice of the item there.
    if (*button == mbRight && form_.popupMenu_ != nullptr) {
      const QPoint at = event->globalPosition().toPoint();
      RunHandler([&] { form_.popupMenu_->Popup(at.x(), at.y()); });
    }
  }

  void contextMenuEvent(QContextMenuEvent* event) override {
    // The mouse's request is served on the right button's release, so only the keyboard's is left.
    if (event->reason() != QContextMenuEvent::Mouse) PopupAtCorner();
  }

  void keyPressEvent(QKeyEvent* event) override {
    bool handled = false;
    if (form_.popupMenu_ != nullptr)
      RunHandler([&] { handled = form_.popupMenu_->IsShortCut(event->key(), event->modifiers()); });
    if (handled) return;
    // Qt turns the context-menu key into no request of its own here.
    if (event->key() == Qt::Key_Menu && event->modifiers() == Qt::NoModifier) {
      PopupAtCorner();
      return;
    }
    QWidget::keyPressEvent(event);
  }

  void closeEvent(QCloseEvent* event) override {
    TCloseAction action = caHide;
    const bool ok = !form_.OnClose || RunHandler([&] { form_.OnClose(&form_, action); });
    if (!ok || action == caNone) {
      event->ignore();
      return;
    }
    event->accept();
    if (Application->MainForm() == &form_) QCoreApplication::quit();
  }

 private:
  // Copies what a drawing call outside the paint event changed to the screen at once.
  void Show(const QRect& area) {
    if (painting_ || !isVisible()) return;
    copying_ = true;
    repaint(area);
    copying_ = false;
  }

  void PopupAtCorner() {
    const QPoint corner = mapToGlobal(QPoint(0, 0));
    if (form_.popupMenu_ != nullptr) RunHandler([&] { form_.popupMenu_->Popup(corner.x(), corner.y()); });
  }

  void Press(QMouseEvent* event, bool dbl) {
    const auto button = Button(event->button());
    if (!button) return;
    if (form_.OnMouseDown)
      RunHandler([&] { form_.OnMouseDown(&form_, *button, Shift(event, dbl), X(event), Y(event)); });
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
  static TShiftState Shift(const QMouseEvent* event, bool dbl) {
    TShiftState s;
    const auto add = [&s](bool on, TShiftFlag f) {
      if (on) s.bits = static_cast<std::uint8_t>(s.bits | (1u << f));
    };
    add(event->modifiers() & Qt::ShiftModifier, ssShift);
    add(event->modifiers() & Qt::AltModifier, ssAlt);
    add(event->modifiers() & Qt::ControlModifier, ssCtrl);
    add(event->buttons() & Qt::LeftButton, ssLeft);
    add(event->buttons() & Qt::RightButton, ssRight);
    add(event->buttons() & Qt::MiddleButton, ssMiddle);
    add(dbl, ssDouble);
    return s;
  }
  static int X(const QMouseEvent* event) { return static_cast<int>(std::floor(event->position().x())); }
  static int Y(const QMouseEvent* event) { return static_cast<int>(std::floor(event->position().y())); }

  TForm& form_;
  bool recentre_ = false;  // centred before the frame was known
  bool painting_ = false;  // inside OnPaint: the paint event copies the image itself
  bool copying_ = false;   // our own repaint, which only copies
  bool drawn_ = false;     // OnPaint has drawn the image since it was made
};

TForm::TForm() : widget_(std::make_unique<TWidget>(*this)) {}

TForm::~TForm() { Canvas.OnChange = nullptr; }

std::string TForm::Caption() const { return widget_->windowTitle().toStdString(); }
void TForm::SetCaption(const std::string& caption) {
  widget_->setWindowTitle(QString::fromStdString(caption));
}
int TForm::ClientWidth() const { return widget_->width(); }
int TForm::ClientHeight() const { return widget_->height(); }

void TForm::SetClientWidth(int width) {
  if (fixedSize_)
    widget_->setFixedSize(width, widget_->height());
  else
    widget_->resize(width, widget_->height());
  widget_->EnsureImage();
}

void TForm::SetClientHeight(int height) {
  if (fixedSize_)
    widget_->setFixedSize(widget_->width(), height);
  else
    widget_->resize(widget_->width(), height);
  widget_->EnsureImage();
}

void TForm::Show() {
  if (!shown_) {
    shown_ = true;
    if (OnShow) RunHandler([this] { OnShow(this); });
    if (centreOnShow_) {
      Centre();
      widget_->RecentreWhenFramed();
    }
  }
  widget_->show();
}

void TForm::Close() { widget_->close(); }

QWidget* TForm::Handle() const { return widget_.get(); }

void TForm::Centre() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->geometry();
  const QSize frame = widget_->frameGeometry().size();
  widget_->move(area.x() + std::max(0, (area.width() - frame.width()) / 2),
                area.y() + std::max(0, (area.height() - frame.height()) / 2));
}

const TNotifyEvent* TForm::FindMethod(std::string_view name) const {
  const auto it = Methods.Notify.find(name);
  return it == Methods.Notify.end() ? nullptr : &it->second;
}

namespace {

bool SetHas(const std::string& set, std::string_view word) {
  const std::vector<std::string> words = FormSet(set);
  return std::find(words.begin(), words.end(), word) != words.end();
}

TFontCharset ToCharset(const std::string& text) {
  if (text == "DEFAULT_CHARSET") return DEFAULT_CHARSET;
  if (text == "ANSI_CHARSET") return ANSI_CHARSET;
  if (text == "RUSSIAN_CHARSET") return RUSSIAN_CHARSET;
  return static_cast<TFontCharset>(FormInteger(text));
}

}  // namespace

TColor StringToColor(const std::string& text) {
  static const std::map<std::string, TColor, std::less<>> names{{"clBlack", clBlack},
                                                                {"clWindowFrame", clWindowFrame},
                                                                {"clWindowText", clWindowText},
                                                                {"clBtnFace", clBtnFace},
                                                                {"clBtnHighlight", clBtnHighlight}};
  if (const auto it = names.find(text); it != names.end()) return it->second;
  return FormInteger(text);
}

void ReadFontProperties(const TFormObject& object, TFont& font) {
  const auto prop = [&object](std::string_view name) { return object.Property(name); };
  if (const auto* v = prop("Font.Charset")) font.Charset = ToCharset(*v);
  if (const auto* v = prop("Font.Color")) font.Color = StringToColor(*v);
  if (const auto* v = prop("Font.Height")) font.SetHeight(FormInteger(*v));
  if (const auto* v = prop("Font.Size")) font.SetSize(FormInteger(*v));
  if (const auto* v = prop("Font.Name")) font.SetName(*v);
  if (const auto* v = prop("Font.Style")) {
    TFontStyles styles;
    for (auto [word, style] : {std::pair{"fsBold", fsBold}, std::pair{"fsItalic", fsItalic},
                               std::pair{"fsUnderline", fsUnderline}, std::pair{"fsStrikeOut", fsStrikeOut}})
      if (SetHas(*v, word)) styles.Include(style);
    font.Style = styles;
  }
}

void TForm::ReadDescription(TFormObject description) {
  description_ = std::move(description);
  const TFormObject& d = description_;
  const auto prop = [&d](std::string_view name) { return d.Property(name); };

  if (const auto* v = prop("BorderStyle")) fixedSize_ = *v == "bsSingle" || *v == "bsDialog";
  Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint;
  if (const auto* v = prop("BorderIcons")) {
    if (SetHas(*v, "biSystemMenu")) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (SetHas(*v, "biMinimize")) flags |= Qt::WindowMinimizeButtonHint;
    if (SetHas(*v, "biMaximize") && !fixedSize_) flags |= Qt::WindowMaximizeButtonHint;
  }
  widget_->setWindowFlags(flags);
  if (const auto* v = prop("Position")) centreOnShow_ = *v == "poScreenCenter";
  if (const auto* v = prop("Caption")) SetCaption(*v);
  if (const auto* v = prop("Color")) Color = StringToColor(*v);
  {
    const int width = d.IntProperty("ClientWidth", widget_->width());
    const int height = d.IntProperty("ClientHeight", widget_->height());
    if (fixedSize_)
      widget_->setFixedSize(width, height);
    else
      widget_->resize(width, height);
    widget_->EnsureImage();
  }

  ReadFontProperties(d, Canvas.Font);
  if (const auto* v = prop("Icon")) {
    const QString path = ":/" + QString::fromStdString(*v);
    if (QFile::exists(path)) widget_->setWindowIcon(QIcon(path));
  }

  const auto handler = [&d](const auto& table, std::string_view event) {
    using THandler = typename std::decay_t<decltype(table)>::mapped_type;
    const std::string* name = d.Property(event);
    if (name == nullptr) return THandler();
    const auto it = table.find(*name);
    if (it == table.end()) throw std::runtime_error("Method '" + *name + "' not found");
    return it->second;
  };
  OnShow = handler(Methods.Notify, "OnShow");
  OnPaint = handler(Methods.Notify, "OnPaint");
  OnMouseDown = handler(Methods.Mouse, "OnMouseDown");
  OnMouseUp = handler(Methods.Mouse, "OnMouseUp");
  OnClose = handler(Methods.Close, "OnClose");
}

}  // namespace vcl
