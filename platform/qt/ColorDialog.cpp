// The colour dialog on Qt widgets, drawn from the dialog model: the basic and custom colours, the
// editor's fields, and its keys.
#include "ColorDialog.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "DialogModel.h"
#include "DialogStyle.h"
#include "ModalDialog.h"
#include "QtGraphics.h"
#include "QtImpl.h"
#include "Translations.h"

namespace vcl {

namespace {

// Looks the text up under Qt's own dialog context, so Qt's catalogue supplies the translation;
// with none loaded the English text comes back, mnemonic ampersand included.
QString QtText(const char* text) { return QCoreApplication::translate("QColorDialog", text); }

// Alpha is dropped: the three colour channels alone pass through.
TColor ToTColor(const QColor& c) { return RGBColor(c.red(), c.green(), c.blue()); }

namespace model = dialog_model;

// A label's text as a screen reader's name: without its mnemonic and its colon.
QString Spoken(const char* label) {
  QString text = QtText(label).remove('&');
  if (text.endsWith(':')) text.chop(1);
  return text;
}

// A colour by its red, green and blue values, in the words of the dialog's own fields.
QString ColorName(const QColor& c) {
  return QString("%1 %2, %3 %4, %5 %6")
      .arg(Spoken("&Red:"))
      .arg(c.red())
      .arg(Spoken("&Green:"))
      .arg(c.green())
      .arg(Spoken("Bl&ue:"))
      .arg(c.blue());
}

// A clickable colour box; checked marks the selected custom box. A screen reader hears its colour,
// after prefix if it has one (a custom box's number). It is as large as the desktop's text makes it,
// and its border, mark and focus line are in the text's colour, which the desktop's theme sets apart
// from the background whatever the box's own colour.
class TSwatch : public QAbstractButton {
 public:
  explicit TSwatch(QColor color, QString prefix = {}) : prefix_(std::move(prefix)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    SetColor(color);
  }
  QColor Color() const { return color_; }
  void SetColor(QColor color) {
    color_ = color;
    setAccessibleName(prefix_.isEmpty() ? ColorName(color) : prefix_ + ": " + ColorName(color));
    update();
  }
  // 26 × 22 at the usual text size.
  QSize sizeHint() const noexcept override {
    const int line = fontMetrics().height();
    return {line + 12, line + 8};
  }
  QSize minimumSizeHint() const noexcept override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) noexcept override {
    QPainter p(this);
    const QColor ink = palette().color(QPalette::WindowText);
    // From the edge in: the selected box's mark (two pixels), the focus line, a gap of the background,
    // the border, the colour.
    if (isChecked()) {
      p.setPen(QPen(ink, 2));
      p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
    if (hasFocus()) {
      p.setPen(QPen(ink, 1, Qt::DotLine));
      p.drawRect(rect().adjusted(2, 2, -3, -3));
    }
    const QRect border = rect().adjusted(4, 4, -5, -5);
    p.fillRect(border, color_);
    p.setPen(ink);
    p.drawRect(border);
  }

 private:
  QString prefix_;
  QColor color_;
};

// The colour chosen, in a box as large as the desktop's text makes it (60 × 60 at the usual size),
// framed in the text's colour.
class TCurrentColor : public QLabel {
 public:
  TCurrentColor() {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAutoFillBackground(true);
    setFrameShape(QFrame::Box);
  }
  QSize sizeHint() const noexcept override {
    const int side = fontMetrics().height() * 4 + 4;
    return {side, side};
  }
  QSize minimumSizeHint() const noexcept override { return sizeHint(); }
};

// Hue from left to right, saturation from the top (full) to the bottom (none), at full value.
class THueSatField : public QWidget {
 public:
  // Gets the hue (0 to 359) and saturation (0 to 255) under the mouse. The field does not move its
  // own marker: the receiver has to answer with SetMarker.
  std::function<void(int hue, int sat)> OnPick;

  // Smaller than its usual size only where the screen has no room for the dialog (a large scale).
  THueSatField() { setMinimumSize(100, 90); }
  QSize sizeHint() const noexcept override { return {200, 180}; }
  void SetMarker(int hue, int sat) {
    hue_ = hue;
    sat_ = sat;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) noexcept override {
    // The picture is drawn at full value, so it depends on the size alone and is kept until that
    // changes; moving the marker costs no pixel loop. The first paint finds a null image of size 0
    // by 0 and fills it.
    if (image_.size() != size()) {
      image_ = QImage(size(), QImage::Format_RGB32);
      for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x)
          image_.setPixel(x, y, QColor::fromHsv(HueAt(x), SatAt(y), 255).rgb());
    }
    QPainter p(this);
    p.drawImage(0, 0, image_);
    // The reverse of HueAt and SatAt. At a width of 200, x = 100 gives hue 100 * 359 / 199 = 180,
    // and hue 180 puts the marker at 180 * 199 / 359 = 99: integer division may shift it by a
    // pixel.
    const int x = hue_ * (width() - 1) / 359, y = (255 - sat_) * (height() - 1) / 255;
    p.setPen(Qt::black);
    p.drawLine(x - 8, y, x - 3, y);
    p.drawLine(x + 3, y, x + 8, y);
    p.drawLine(x, y - 8, x, y - 3);
    p.drawLine(x, y + 3, x, y + 8);
  }
  void mousePressEvent(QMouseEvent* e) noexcept override { Pick(e->position().toPoint()); }
  // Without mouse tracking Qt sends moves while a button is held, so this is a drag. It may leave
  // the widget, which is why HueAt and SatAt clamp the position.
  void mouseMoveEvent(QMouseEvent* e) noexcept override { Pick(e->position().toPoint()); }

 private:
  // A field one pixel wide or high (never shown so) must not divide by zero.
  int HueAt(int x) const { return std::clamp(x, 0, width() - 1) * 359 / std::max(1, width() - 1); }
  int SatAt(int y) const { return 255 - std::clamp(y, 0, height() - 1) * 255 / std::max(1, height() - 1); }
  void Pick(QPoint at) {
    if (OnPick) OnPick(HueAt(at.x()), SatAt(at.y()));
  }

  QImage image_;
  int hue_ = 0, sat_ = 0;
};

// Value from the top (full) to the bottom (black) for the current hue and saturation.
class TValueBar : public QWidget {
 public:
  std::function<void(int val)> OnPick;

  TValueBar() {
    setFixedWidth(24);
    // Also keeps the divisor height() - 1 in Pick well above zero.
    setMinimumHeight(90);
  }
  QSize sizeHint() const noexcept override { return {24, 180}; }
  void SetColor(int hue, int sat, int val) {
    hue_ = hue;
    sat_ = sat;
    val_ = val;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) noexcept override {
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height() - 1);
    // HSV value scales the three channels evenly, so a straight blend from the full-value colour
    // to black shows the right colour at each height.
    g.setColorAt(0, QColor::fromHsv(hue_, sat_, 255));
    g.setColorAt(1, Qt::black);
    // The right 8 pixels stay free for the arrow that marks the value.
    p.fillRect(QRect(0, 0, width() - 8, height()), g);
    const int y = (255 - val_) * (height() - 1) / 255;
    p.setBrush(palette().color(QPalette::WindowText));
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygon({QPoint(width() - 7, y), QPoint(width() - 1, y - 4), QPoint(width() - 1, y + 4)}));
  }
  void mousePressEvent(QMouseEvent* e) noexcept override { Pick(e->position().toPoint().y()); }
  void mouseMoveEvent(QMouseEvent* e) noexcept override { Pick(e->position().toPoint().y()); }

 private:
  void Pick(int y) {
    // At a height of 180, y = 0 gives 255, y = 90 gives 255 - 128 = 127 and y = 179 gives 0; a
    // drag beyond either end stays at that end.
    if (OnPick) OnPick(255 - std::clamp(y, 0, height() - 1) * 255 / (height() - 1));
  }

  int hue_ = 0, sat_ = 0, val_ = 0;
};

// A number field from 0 to its maximum that takes any number of up to three digits as typed, so that
// one out of range (300 in Red) can stand in the field while it is typed; leaving the field or Enter
// brings it within the range, which it then shows (255).
class TNumberField : public QSpinBox {
 public:
  // The value that the text typed stands for, at each change the user makes.
  std::function<void(int value)> OnTyped;

  TNumberField(const char* name, int max) {
    setObjectName(name);
    setRange(0, max);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
      if (const auto value = model::ColorFieldValue(text.toStdString(), maximum()); value && OnTyped)
        OnTyped(*value);
    });
  }

 protected:
  QValidator::State validate(QString& text, int& pos) const override {
    const QValidator::State state = QSpinBox::validate(text, pos);
    if (state != QValidator::Invalid || text.size() > model::kComponentDigits) return state;
    return model::ColorFieldValue(text.toStdString(), maximum()) ? QValidator::Intermediate : state;
  }
  void fixup(QString& text) const override {
    if (const auto value = model::ColorFieldValue(text.toStdString(), maximum()))
      text = QString::number(*value);
  }
};

// The colour's HTML name, "#" and six hexadecimal digits, in a field as wide as the widest such name
// at its font (QLineEdit's own size is for any seventeen letters, its least for none).
class THtmlField : public QLineEdit {
 public:
  THtmlField() { setInputMask("\\#HHHHHH"); }
  QSize sizeHint() const override {
    const QFontMetrics metrics = fontMetrics();
    int digit = 0;
    for (const QChar c : QStringLiteral("0123456789ABCDEFabcdef"))
      digit = std::max(digit, metrics.horizontalAdvance(c));
    return FieldSizeFor(*this, metrics.horizontalAdvance(QLatin1Char('#')) + 6 * digit);
  }
  QSize minimumSizeHint() const override { return QLineEdit::minimumSizeHint().expandedTo(sizeHint()); }
};

}  // namespace

struct TQtColorDialog final : TLayerState {
  using TCustomColors = TColorDialog::TCustomColors;
  static constexpr int kCustomColorCount = TColorDialog::kCustomColorCount;

  QPointer<QDialog> dialog;
  std::vector<TSwatch*> custom;
  THueSatField* field = nullptr;
  TValueBar* valueBar = nullptr;
  TCurrentColor* current = nullptr;
  TNumberField *hue = nullptr, *sat = nullptr, *val = nullptr, *red = nullptr, *green = nullptr,
               *blue = nullptr;
  QSpinBox* typing = nullptr;  // the field whose text the user is typing, which Show leaves alone
  QLineEdit* html = nullptr;
  TCustomColors pending;  // what OK hands back
  QColor color;
  int hsvHue = 0, hsvSat = 0, hsvVal = 0;  // kept apart so that grey and black keep their hue
  int selectedCustom = 0;
  // True while Show writes the spin boxes, whose change handlers then do nothing.
  bool updating = false;

  TQtColorDialog() { Build(); }
  ~TQtColorDialog() override { delete dialog.data(); }

  void Build();
  void Load(TColor start, const TCustomColors& colors);
  void SetHsv(int h, int s, int v);
  void SetRgb(QColor c);
  void Show();
  void SelectCustom(int index);
  void AddCustom();
};

void TQtColorDialog::Build() {
  dialog = new QDialog;
  dialog->setObjectName("colorDialog");
  dialog->setWindowTitle(QtText("Select Color"));

  auto* basicGrid = new QGridLayout;
  basicGrid->setSpacing(0);
  TSwatch* firstBasic = nullptr;
  for (int row = 0; row < model::kBasicRows; ++row)
    for (int column = 0; column < model::kBasicColumns; ++column) {
      const int index = row * model::kBasicColumns + column;
      auto* swatch = new TSwatch(ToQColor(model::kBasicColors[static_cast<std::size_t>(index)]));
      swatch->setObjectName(QString("basic%1").arg(index));
      QObject::connect(swatch, &QAbstractButton::clicked, dialog,
                       [this, swatch] { SetRgb(swatch->Color()); });
      basicGrid->addWidget(swatch, row, column);
      if (!firstBasic) firstBasic = swatch;
    }
  auto* customGrid = new QGridLayout;
  customGrid->setSpacing(0);
  for (int i = 0; i < kCustomColorCount; ++i) {
    auto* swatch = new TSwatch(Qt::white, QString("%1 %2").arg(Spoken("&Custom colors")).arg(i + 1));
    swatch->setObjectName(QString("custom%1").arg(i));
    swatch->setCheckable(true);
    QObject::connect(swatch, &QAbstractButton::clicked, dialog, [this, i] {
      SelectCustom(i);
      SetRgb(custom[static_cast<std::size_t>(i)]->Color());
    });
    customGrid->addWidget(swatch, i / model::kBasicColumns, i % model::kBasicColumns);
    custom.push_back(swatch);
  }
  auto* basicLabel = new QLabel(QtText("&Basic colors"));
  basicLabel->setBuddy(firstBasic);
  auto* customLabel = new QLabel(QtText("&Custom colors"));
  customLabel->setBuddy(custom.front());
  auto* left = new QVBoxLayout;
  left->addWidget(basicLabel);
  left->addLayout(basicGrid);
  left->addWidget(customLabel);
  left->addLayout(customGrid);
  left->addStretch();

  field = new THueSatField;
  field->setObjectName("field");
  field->setAccessibleName(Spoken("Hu&e:") + ", " + Spoken("&Sat:"));
  field->OnPick = [this](int h, int s) { SetHsv(h, s, hsvVal); };
  valueBar = new TValueBar;
  valueBar->setObjectName("valueBar");
  valueBar->setAccessibleName(Spoken("&Val:"));
  valueBar->OnPick = [this](int v) { SetHsv(hsvHue, hsvSat, v); };
  current = new TCurrentColor;
  current->setObjectName("current");

  hue = new TNumberField("hue", 359);
  sat = new TNumberField("sat", 255);
  val = new TNumberField("val", 255);
  red = new TNumberField("red", model::kComponentMax);
  green = new TNumberField("green", model::kComponentMax);
  blue = new TNumberField("blue", model::kComponentMax);
  html = new THtmlField;
  html->setObjectName("html");
  auto* numbers = new QGridLayout;
  const struct {
    const char* label;
    QWidget* edit;
    int row, column;
  } cells[] = {{"Hu&e:", hue, 0, 0},     {"&Sat:", sat, 1, 0},   {"&Val:", val, 2, 0},  {"&Red:", red, 0, 2},
               {"&Green:", green, 1, 2}, {"Bl&ue:", blue, 2, 2}, {"&HTML:", html, 3, 2}};
  for (const auto& cell : cells) {
    auto* label = new QLabel(QtText(cell.label));
    label->setBuddy(cell.edit);
    numbers->addWidget(label, cell.row, cell.column, Qt::AlignRight);
    numbers->addWidget(cell.edit, cell.row, cell.column + 1);
  }
  for (TNumberField* box : {hue, sat, val}) {
    QObject::connect(box, &QSpinBox::valueChanged, dialog, [this] {
      if (!updating) SetHsv(hue->value(), sat->value(), val->value());
    });
    box->OnTyped = [this, box](int value) {
      typing = box;
      SetHsv(box == hue ? value : hue->value(), box == sat ? value : sat->value(),
             box == val ? value : val->value());
      typing = nullptr;
    };
  }
  for (TNumberField* box : {red, green, blue}) {
    QObject::connect(box, &QSpinBox::valueChanged, dialog, [this] {
      if (!updating) SetRgb(QColor(red->value(), green->value(), blue->value()));
    });
    box->OnTyped = [this, box](int value) {
      typing = box;
      SetRgb(QColor(box == red ? value : red->value(), box == green ? value : green->value(),
                    box == blue ? value : blue->value()));
      typing = nullptr;
    };
  }
  QObject::connect(html, &QLineEdit::textEdited, dialog, [this](const QString& text) {
    if (text.size() == 7 && QColor::isValidColorName(text)) SetRgb(QColor::fromString(text));
  });

  auto* add = new QPushButton(QtText("&Add to Custom Colors"));
  add->setObjectName("add");
  QObject::connect(add, &QPushButton::clicked, dialog, [this] { AddCustom(); });

  auto* editor = new QGridLayout;
  editor->addWidget(field, 0, 0, 1, 2);
  editor->addWidget(valueBar, 0, 2);
  editor->addWidget(current, 1, 0, Qt::AlignTop);
  editor->addLayout(numbers, 1, 1, 1, 2);
  editor->addWidget(add, 2, 0, 1, 3);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);

  auto* top = new QHBoxLayout;
  top->addLayout(left);
  top->addLayout(editor);
  auto* all = new QVBoxLayout(dialog);
  all->addLayout(top);
  all->addWidget(buttons);
  dialog->findChild<QPushButton*>(model::KeyButton(model::TDialogKey::Enter))->setDefault(true);
  FrameControls(dialog);
}

void TQtColorDialog::Load(TColor start, const TCustomColors& colors) {
  pending = colors;
  for (std::size_t i = 0; i < colors.size(); ++i)
    custom[i]->SetColor(colors[i] ? ToQColor(*colors[i]) : QColor(Qt::white));
  SelectCustom(0);
  SetRgb(ToQColor(start));
  // Whichever button closed the last one.
  dialog->findChild<QWidget*>(model::kColorFocus)->setFocus(Qt::OtherFocusReason);
}

void TQtColorDialog::SetHsv(int h, int s, int v) {
  hsvHue = h;
  hsvSat = s;
  hsvVal = v;
  color = QColor::fromHsv(h, s, v);
  Show();
}

void TQtColorDialog::SetRgb(QColor c) {
  color = c;
  int h = 0, s = 0, v = 0;
  c.getHsv(&h, &s, &v);
  if (h >= 0) hsvHue = h;  // Qt gives -1 for greys: keep the last hue
  hsvSat = s;
  hsvVal = v;
  Show();
}

void TQtColorDialog::Show() {
  updating = true;
  for (auto [box, value] :
       {std::pair{hue, hsvHue}, std::pair{sat, hsvSat}, std::pair{val, hsvVal}, std::pair{red, color.red()},
        std::pair{green, color.green()}, std::pair{blue, color.blue()}})
    if (box != typing) box->setValue(value);
  if (!html->hasFocus()) html->setText(color.name());
  updating = false;
  field->SetMarker(hsvHue, hsvSat);
  valueBar->SetColor(hsvHue, hsvSat, hsvVal);
  QPalette palette = current->palette();
  palette.setColor(QPalette::Window, color);
  current->setPalette(palette);
  current->setAccessibleName(ColorName(color));
}

void TQtColorDialog::SelectCustom(int index) {
  selectedCustom = index;
  for (std::size_t i = 0; i < custom.size(); ++i) custom[i]->setChecked(static_cast<int>(i) == index);
}

void TQtColorDialog::AddCustom() {
  const auto slot = static_cast<std::size_t>(selectedCustom);
  custom[slot]->SetColor(color);
  pending[slot] = ToTColor(color);
  SelectCustom((selectedCustom + 1) % kCustomColorCount);
}

bool ExecuteQtColorDialog(std::unique_ptr<TLayerState>& state, win::HWND owner, TColor& color,
                          TColorDialog::TCustomColors& custom) {
  EnsureQtTranslations();
  if (!state) state = std::make_unique<TQtColorDialog>();
  auto& impl = static_cast<TQtColorDialog&>(*state);
  impl.Load(color, custom);
  const bool accepted = RunModal(impl.dialog, ToWidget(owner));
  if (!impl.dialog) {
    state.reset();  // its owner was deleted while it ran and took the widgets along
    return false;
  }
  if (!accepted) return false;
  color = ToTColor(impl.color);
  custom = impl.pending;
  return true;
}

}  // namespace vcl
