// The font dialog on Qt widgets, drawn from the dialog model: faces, styles, sizes, effects, colour,
// script and sample.
#include "FontDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

#include "DialogModel.h"
#include "DialogStyle.h"
#include "ModalDialog.h"
#include "QtGraphics.h"
#include "QtImpl.h"
#include "Translations.h"

namespace vcl {

namespace {

namespace model = dialog_model;

// The context names the Qt class whose catalogue entry is wanted; without a translation the
// English text comes back.
QString QtText(const char* context, const char* text) { return QCoreApplication::translate(context, text); }

// The texts Qt's own catalogue lacks come from ours (platform/qt/translations).
QString OurText(const char* text) { return QCoreApplication::translate("ZormiFontDialog", text); }

// The colour's box in the colour list, of the list's icon size, bordered in the list's text colour so
// that it stands out on the list's background whatever its own colour.
QIcon Swatch(TColor color, const QComboBox* list) {
  const qreal ratio = list->devicePixelRatioF();
  QPixmap pixmap(list->iconSize() * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(ToQColor(color));
  QPainter p(&pixmap);
  p.setPen(QPen(list->palette().color(QPalette::Text), 1));
  p.drawRect(QRectF(QPointF(0, 0), list->iconSize()).adjusted(0.5, 0.5, -0.5, -0.5));
  return QIcon(pixmap);
}

// The least contrast at which the sample stays on the dialog's background (that of large text).
constexpr double kSampleContrast = 3;

// A list that asks to be as wide as its longest entry, up to a limit, at any text size: a larger
// desktop font widens the dialog rather than cutting the names. On a screen too small for that it
// gives way, as any list does.
class TChoiceList : public QListWidget {
 public:
  QSize sizeHint() const override {
    const int widest = std::min(sizeHintForColumn(0), fontMetrics().averageCharWidth() * kWidestEntry);
    return {widest + 2 * frameWidth() + verticalScrollBar()->sizeHint().width(),
            QListWidget::sizeHint().height()};
  }

 private:
  static constexpr int kWidestEntry = 32;  // characters
};

// The size field, as wide as four digits (QLineEdit's own size is for any seventeen letters), so
// that it does not widen the size list's column beyond what the list asks for.
class TSizeField : public QLineEdit {
 public:
  QSize sizeHint() const override {
    return FieldSizeFor(*this, fontMetrics().horizontalAdvance(QStringLiteral("0000")));
  }
};

// Calls back when the desktop's font or colours reach the watched widget.
class TLookWatcher : public QObject {
 public:
  TLookWatcher(QWidget* watched, std::function<void()> changed)
      : QObject(watched), changed_(std::move(changed)) {
    watched->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parent() &&
        (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange))
      changed_();
    return false;
  }

 private:
  std::function<void()> changed_;
};

// Removes the entry that stood for a value outside the fixed list the last time.
void DropExtra(QComboBox* box, int fixedCount) {
  while (box->count() > fixedCount) box->removeItem(box->count() - 1);
}

// Selects the entry holding value, or a new entry at the end for a value the list lacks.
void SelectValue(QComboBox* box, int fixedCount, int value, const QIcon& icon, const QString& extraText) {
  // Must come before the search, or the extra entry of an earlier opening could be found or a
  // second one pile up. With 16 fixed colours, RGB (1, 2, 3) becomes entry 16; the next opening in
  // black removes it and selects entry 0.
  DropExtra(box, fixedCount);
  int index = box->findData(value);
  if (index < 0) {
    box->addItem(icon, extraText, value);
    index = box->count() - 1;
  }
  box->setCurrentIndex(index);
}

}  // namespace

struct TQtFontDialog final : TLayerState {
  QPointer<QDialog> dialog;
  QListWidget* family = nullptr;
  QListWidget* style = nullptr;
  QLineEdit* size = nullptr;
  QListWidget* sizes = nullptr;
  QCheckBox* underline = nullptr;
  QCheckBox* strikeout = nullptr;
  QComboBox* color = nullptr;
  QComboBox* script = nullptr;
  QLabel* sample = nullptr;
  QListWidgetItem* extraFamily = nullptr;  // the font's name when no installed family has it
  // Size taken while the edit holds no whole number. Load sets it to the font's own size; typing
  // does not change it.
  int lastGoodSize = 8;
  int minSize = 0, maxSize = 0;  // 0: that end open

  TQtFontDialog() { Build(); }
  ~TQtFontDialog() override { delete dialog.data(); }

  void Build();
  void Load(const TFont& font);
  bool SizeValue(int& points) const;
  TFont Collect(TFont font) const;
  void UpdateSample();
  void FollowDesktop();
  void TryAccept();
};

void TQtFontDialog::Build() {
  dialog = new QDialog;
  dialog->setObjectName("fontDialog");
  dialog->setWindowTitle(QtText("QFontDialog", "Select Font"));

  family = new TChoiceList;
  family->setObjectName("family");
  family->addItems(QFontDatabase::families());
  style = new TChoiceList;
  style->setObjectName("style");
  const QString bold = QtText("QFontDatabase", "Bold"), italic = QtText("QFontDatabase", "Italic");
  style->addItems({QtText("QFontDatabase", "Normal"), italic, bold, bold + ' ' + italic});
  size = new TSizeField;
  size->setObjectName("size");
  sizes = new TChoiceList;
  sizes->setObjectName("sizes");
  for (int points : model::kFontSizes) sizes->addItem(QString::number(points));

  auto* familyLabel = new QLabel(QtText("QFontDialog", "&Font"));
  familyLabel->setBuddy(family);
  auto* styleLabel = new QLabel(QtText("QFontDialog", "Font st&yle"));
  styleLabel->setBuddy(style);
  auto* sizeLabel = new QLabel(QtText("QFontDialog", "&Size"));
  sizeLabel->setBuddy(size);
  // Qt names a list after no label: screen readers hear each list by the label above it, the sizes'
  // by the size's.
  for (auto [list, label] :
       {std::pair{family, familyLabel}, std::pair{style, styleLabel}, std::pair{sizes, sizeLabel}})
    list->setAccessibleName(label->text().remove('&'));

  underline = new QCheckBox(QtText("QFontDialog", "&Underline"));
  underline->setObjectName("underline");
  strikeout = new QCheckBox(QtText("QFontDialog", "Stri&keout"));
  strikeout->setObjectName("strikeout");
  color = new QComboBox;
  color->setObjectName("color");
  for (const auto& c : model::kFontColors) color->addItem(OurText(c.Name), c.Color);
  auto* colorLabel = new QLabel(OurText(QT_TRANSLATE_NOOP("ZormiFontDialog", "&Color:")));
  colorLabel->setBuddy(color);
  auto* effects = new QGroupBox(QtText("QFontDialog", "Effects"));
  auto* effectsLayout = new QVBoxLayout(effects);
  effectsLayout->addWidget(strikeout);
  effectsLayout->addWidget(underline);
  effectsLayout->addWidget(colorLabel);
  effectsLayout->addWidget(color);
  effectsLayout->addStretch();

  sample = new QLabel("AaBbYyZz");
  sample->setObjectName("sample");
  sample->setAlignment(Qt::AlignCenter);
  // It fills its box, so that the text stands in the box's middle; its size ignores the text, so
  // that a large font is cut at the box's edges rather than growing the dialog. It shows the font
  // at the board's fixed pixels whatever the desktop's text size, and so has a size in pixels too.
  sample->setMinimumSize(220, 70);
  sample->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  sample->setAutoFillBackground(true);
  auto* sampleBox = new QGroupBox(QtText("QFontDialog", "Sample"));
  (new QVBoxLayout(sampleBox))->addWidget(sample);
  script = new QComboBox;
  script->setObjectName("script");
  for (const auto& s : model::kFontScripts) script->addItem(OurText(s.Name), s.Charset);
  auto* scriptLabel = new QLabel(OurText(QT_TRANSLATE_NOOP("ZormiFontDialog", "Sc&ript:")));
  scriptLabel->setBuddy(script);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");

  auto* grid = new QGridLayout(dialog);
  grid->addWidget(familyLabel, 0, 0);
  grid->addWidget(styleLabel, 0, 1);
  grid->addWidget(sizeLabel, 0, 2);
  grid->addWidget(family, 1, 0, 2, 1);
  grid->addWidget(style, 1, 1, 2, 1);
  grid->addWidget(size, 1, 2);
  grid->addWidget(sizes, 2, 2);
  grid->addWidget(buttons, 1, 3, 2, 1, Qt::AlignTop);
  grid->addWidget(effects, 3, 0);
  auto* right = new QVBoxLayout;
  right->addWidget(sampleBox);
  right->addWidget(scriptLabel);
  right->addWidget(script);
  grid->addLayout(right, 3, 1, 1, 2);
  dialog->findChild<QPushButton*>(model::KeyButton(model::TDialogKey::Enter))->setDefault(true);

  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, [this] { TryAccept(); });
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  QObject::connect(sizes, &QListWidget::currentTextChanged, dialog, [this](const QString& text) {
    if (!text.isEmpty() && text != size->text()) size->setText(text);
  });
  QObject::connect(size, &QLineEdit::textChanged, dialog, [this](const QString& text) {
    const auto found = sizes->findItems(text.trimmed(), Qt::MatchExactly);
    if (found.isEmpty())
      sizes->setCurrentItem(nullptr);
    else if (sizes->currentItem() != found.front())
      sizes->setCurrentItem(found.front());
    UpdateSample();
  });
  for (QListWidget* list : {family, style})
    QObject::connect(list, &QListWidget::currentRowChanged, dialog, [this] { UpdateSample(); });
  for (QCheckBox* box : {underline, strikeout})
    QObject::connect(box, &QCheckBox::toggled, dialog, [this] { UpdateSample(); });
  QObject::connect(color, &QComboBox::currentIndexChanged, dialog, [this] { UpdateSample(); });
  new TLookWatcher(dialog, [this] { FollowDesktop(); });
  FollowDesktop();
  FrameControls(dialog);
}

void TQtFontDialog::FollowDesktop() {
  // A colour's box is 16 × 12 at the usual text size.
  const int line = dialog->fontMetrics().height();
  color->setIconSize({line + 2, line - 2});
  for (int i = 0; i < color->count(); ++i) color->setItemIcon(i, Swatch(color->itemData(i).toInt(), color));
  UpdateSample();
}

void TQtFontDialog::Load(const TFont& font) {
  delete extraFamily;
  extraFamily = nullptr;
  const QString name = QString::fromStdString(font.Name());
  auto found = family->findItems(name, Qt::MatchExactly);
  if (found.isEmpty()) {
    extraFamily = new QListWidgetItem(name);
    family->insertItem(0, extraFamily);
    found = {extraFamily};
  }
  family->setCurrentItem(found.front());
  family->scrollToItem(found.front(), QAbstractItemView::PositionAtTop);
  style->setCurrentRow((font.Style.Contains(fsBold) ? 2 : 0) + (font.Style.Contains(fsItalic) ? 1 : 0));
  lastGoodSize = font.Size();
  size->setText(QString::number(font.Size()));
  underline->setChecked(font.Style.Contains(fsUnderline));
  strikeout->setChecked(font.Style.Contains(fsStrikeOut));
  SelectValue(color, static_cast<int>(model::kFontColors.size()), font.Color, Swatch(font.Color, color),
              OurText(model::kCustomColorName));
  SelectValue(script, static_cast<int>(model::kFontScripts.size()), font.Charset, QIcon(),
              OurText(model::ExtraScriptName(font.Charset).c_str()));
  UpdateSample();
  // Whichever button closed the last one.
  dialog->findChild<QWidget*>(model::kFontFocus)->setFocus(Qt::OtherFocusReason);
}

bool TQtFontDialog::SizeValue(int& points) const {
  const std::optional<int> value = model::FontSizeValue(size->text().toStdString());
  if (value) points = *value;
  return value.has_value();
}

TFont TQtFontDialog::Collect(TFont font) const {
  if (const QListWidgetItem* item = family->currentItem()) font.SetName(item->text().toStdString());
  const int styleRow = style->currentRow();
  font.Style = {};
  if (styleRow >= 2) font.Style.Include(fsBold);
  if (styleRow == 1 || styleRow == 3) font.Style.Include(fsItalic);
  if (underline->isChecked()) font.Style.Include(fsUnderline);
  if (strikeout->isChecked()) font.Style.Include(fsStrikeOut);
  int points = lastGoodSize;
  SizeValue(points);
  font.SetSize(points);
  font.Color = color->currentData().toInt();
  font.Charset = static_cast<TFontCharset>(script->currentData().toInt());
  return font;
}

void TQtFontDialog::UpdateSample() {
  const TFont font = Collect(TFont());
  sample->setFont(ToQFont(font));
  // The sample keeps its colour; on the dialog's background unless that hides it (black on a
  // high-contrast theme's black), else on the dialog's text colour, which the theme sets apart.
  const QPalette desktop = dialog->palette();
  const QColor ink = ToQColor(font.Color), window = desktop.color(QPalette::Window),
               text = desktop.color(QPalette::WindowText);
  const bool onText = Contrast(ink, window) < kSampleContrast && Contrast(ink, text) > Contrast(ink, window);
  QPalette palette = desktop;
  palette.setColor(QPalette::WindowText, ink);
  palette.setColor(QPalette::Window, onText ? text : window);
  sample->setPalette(palette);
}

void TQtFontDialog::TryAccept() {
  int points = 0;
  if (SizeValue(points) && model::FontSizeAllowed(points, minSize, maxSize)) {
    dialog->accept();
    return;
  }
  auto* field = dialog->findChild<QLineEdit*>(model::kFontSizeField);
  field->setFocus();
  field->selectAll();
}

bool ExecuteQtFontDialog(std::unique_ptr<TLayerState>& state, win::HWND owner, TFont& font, int minSize,
                         int maxSize) {
  EnsureQtTranslations();
  if (!state) state = std::make_unique<TQtFontDialog>();
  auto& impl = static_cast<TQtFontDialog&>(*state);
  impl.minSize = minSize;
  impl.maxSize = maxSize;
  impl.Load(font);
  const bool accepted = RunModal(impl.dialog, ToWidget(owner));
  if (!impl.dialog) {
    state.reset();  // its owner was deleted while it ran and took the widgets along
    return false;
  }
  if (accepted) font = impl.Collect(font);
  return accepted;
}

}  // namespace vcl
