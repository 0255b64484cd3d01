// What screen readers see of a form's window: a frame named by its caption that holds the form's
// accessible grid, if it has one, as a table of named cells, the grid's focus cell focused while the
// window has the keyboard. Qt makes these only when a reader asks.
//
// Qt's AT-SPI bridge tells a reader of a focus only for the object a Focus event names, and the
// widget's own focus-in names the frame; so the layer follows it with the cell's. Orca ignores name
// changes of table cells and a focus on the object it already stands on, so after a change the
// reader is stood on the cell afresh, by way of the table when it stood there already.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QPointer>
#include <algorithm>
#include <vector>

#include "QtImpl.h"

namespace vcl {

namespace {

class TGridAccessible;

// One cell of the grid; col and row count from 0 here, as Qt's tables do.
class TCellAccessible final : public QAccessibleInterface, public QAccessibleTableCellInterface {
 public:
  TCellAccessible(TGridAccessible& table, int col, int row) : table_(table), col_(col), row_(row) {}

  bool isValid() const override;
  QObject* object() const override { return nullptr; }
  QWindow* window() const override;
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override;
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override;
  QAccessible::Role role() const override { return QAccessible::Cell; }
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this)
                                                   : nullptr;
  }

  bool isSelected() const override { return false; }
  QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return col_; }
  int rowIndex() const override { return row_; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override;

 private:
  TGridAccessible& table_;
  int col_, row_;
};

// The grid as a table, its cells made as readers ask for them and kept until it goes.
class TGridAccessible final : public QAccessibleInterface, public QAccessibleTableInterface {
 public:
  TGridAccessible(QAccessibleInterface& frame, QWidget* widget, const TForm& form)
      : frame_(frame), widget_(widget), form_(form) {}
  ~TGridAccessible() override {
    for (const QAccessible::Id id : cellIds_)
      if (id != 0) QAccessible::deleteAccessibleInterface(id);
  }

  const TAccessibleGrid& Grid() const { return form_.AccessibleGrid(); }
  QWidget* Widget() const { return widget_; }

  // The grid's focus cell while the widget has the keyboard; nullptr otherwise.
  QAccessibleInterface* FocusCell() const {
    if (!widget_ || !widget_->hasFocus() || !Grid().FocusCell) return nullptr;
    const TPoint cell = Grid().FocusCell();
    return cellAt(cell.Y - 1, cell.X - 1);
  }
  QAccessibleInterface* focusChild() const override { return FocusCell(); }

  bool isValid() const override { return widget_ != nullptr; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return widget_ ? widget_->windowHandle() : nullptr; }
  QAccessibleInterface* childAt(int x, int y) const override {
    const QRect r = rect();
    if (r.isEmpty() || !r.contains(x, y) || Grid().Columns <= 0 || Grid().Rows <= 0) return nullptr;
    return cellAt((y - r.y()) * Grid().Rows / r.height(), (x - r.x()) * Grid().Columns / r.width());
  }
  QAccessibleInterface* parent() const override { return &frame_; }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    return cellAt(index / Grid().Columns, index % Grid().Columns);
  }
  int childCount() const override { return std::max(0, Grid().Columns * Grid().Rows); }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const auto* cell = child ? const_cast<QAccessibleInterface*>(child)->tableCellInterface() : nullptr;
    if (cell == nullptr || cell->table() != this) return -1;
    return cell->rowIndex() * Grid().Columns + cell->columnIndex();
  }
  QString text(QAccessible::Text) const override { return {}; }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!widget_) return {};
    return QRect(widget_->mapToGlobal(QPoint(0, 0)), widget_->size());
  }
  QAccessible::Role role() const override { return QAccessible::Table; }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.readOnly = true;
    return state;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this) : nullptr;
  }

  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override {
    if (row < 0 || column < 0 || row >= Grid().Rows || column >= Grid().Columns) return nullptr;
    const std::size_t index = static_cast<std::size_t>(row) * static_cast<std::size_t>(Grid().Columns) +
                              static_cast<std::size_t>(column);
    if (cellIds_.size() <= index) cellIds_.resize(index + 1, 0);
    QAccessible::Id& id = cellIds_[index];
    if (id == 0)
      // Qt's registry owns what is registered, and deletes it with the widget.
      id = QAccessible::registerAccessibleInterface(  // NOLINT(clang-analyzer-cplusplus.NewDeleteLeaks)
          new TCellAccessible(const_cast<TGridAccessible&>(*this), column, row));
    return QAccessible::accessibleInterface(id);
  }
  int selectedCellCount() const override { return 0; }
  QList<QAccessibleInterface*> selectedCells() const override { return {}; }
  QString columnDescription(int) const override { return {}; }
  QString rowDescription(int) const override { return {}; }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return 0; }
  int columnCount() const override { return Grid().Columns; }
  int rowCount() const override { return Grid().Rows; }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override { return {}; }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int) const override { return false; }
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent*) override {}

 private:
  QAccessibleInterface& frame_;
  QPointer<QWidget> widget_;
  const TForm& form_;
  mutable std::vector<QAccessible::Id> cellIds_;  // 0: not asked for yet
};

bool TCellAccessible::isValid() const { return table_.isValid(); }
QWindow* TCellAccessible::window() const { return table_.window(); }
QAccessibleInterface* TCellAccessible::parent() const { return &table_; }
QAccessibleInterface* TCellAccessible::table() const { return &table_; }

QAccessible::State TCellAccessible::state() const {
  QAccessible::State state;
  state.readOnly = true;
  state.focusable = true;
  state.focused = table_.FocusCell() == this;
  return state;
}

QString TCellAccessible::text(QAccessible::Text t) const {
  const TAccessibleGrid& grid = table_.Grid();
  if (t != QAccessible::Name || !grid.CellName || col_ >= grid.Columns || row_ >= grid.Rows) return {};
  return QString::fromStdString(grid.CellName(col_ + 1, row_ + 1));
}

QRect TCellAccessible::rect() const {
  const QRect area = table_.rect();
  const TAccessibleGrid& grid = table_.Grid();
  if (area.isEmpty() || grid.Columns <= 0 || grid.Rows <= 0) return {};
  const int left = area.width() * col_ / grid.Columns, right = area.width() * (col_ + 1) / grid.Columns;
  const int top = area.height() * row_ / grid.Rows, bottom = area.height() * (row_ + 1) / grid.Rows;
  return QRect(area.x() + left, area.y() + top, right - left, bottom - top);
}

// The window itself: a frame rather than Qt's unnamed client area, whose one child is the grid.
class TFormAccessible final : public QAccessibleWidget {
 public:
  TFormAccessible(QWidget* widget, const TForm& form)
      : QAccessibleWidget(widget, QAccessible::Window), form_(form) {}
  ~TFormAccessible() override {
    if (tableId_ != 0) QAccessible::deleteAccessibleInterface(tableId_);
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return widget()->windowTitle();
    return QAccessibleWidget::text(t);
  }
  int childCount() const override { return HasGrid() ? 1 : 0; }
  QAccessibleInterface* child(int index) const override { return index == 0 ? Table() : nullptr; }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child != nullptr && child == Table() ? 0 : -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    QAccessibleInterface* table = Table();
    return table != nullptr && table->rect().contains(x, y) ? table : nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    QAccessibleInterface* cell = FocusCell();
    return cell != nullptr ? cell : QAccessibleWidget::focusChild();
  }

  TGridAccessible* Table() const {
    if (!HasGrid()) return nullptr;
    if (tableId_ == 0)
      tableId_ = QAccessible::registerAccessibleInterface(  // NOLINT(clang-analyzer-cplusplus.NewDeleteLeaks)
          new TGridAccessible(const_cast<TFormAccessible&>(*this), widget(), form_));
    return static_cast<TGridAccessible*>(QAccessible::accessibleInterface(tableId_));
  }
  QAccessibleInterface* FocusCell() const {
    const TGridAccessible* table = Table();
    return table != nullptr ? table->FocusCell() : nullptr;
  }

  // The reader is on the frame: the widget has just taken the keyboard, and Qt names the frame.
  void LeftCell() { standing_ = 0; }
  // Stands the reader on the focus cell, if it is not there already; afresh says it is to hear the
  // cell again even so.
  void StandOnFocusCell(bool afresh) {
    QAccessibleInterface* cell = FocusCell();
    // A box, dialog or menu that opened since the widget took the keyboard keeps the reader.
    if (cell == nullptr || QApplication::activeModalWidget() != nullptr ||
        QApplication::activePopupWidget() != nullptr)
      return;
    const QAccessible::Id id = QAccessible::uniqueId(cell);
    if (id == standing_) {
      if (!afresh) return;
      QAccessibleEvent away(Table(), QAccessible::Focus);
      QAccessible::updateAccessibility(&away);
    }
    QAccessibleEvent event(cell, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
    standing_ = id;
  }

 private:
  bool HasGrid() const { return form_.AccessibleGrid().Columns > 0 && form_.AccessibleGrid().Rows > 0; }

  const TForm& form_;
  mutable QAccessible::Id tableId_ = 0;
  QAccessible::Id standing_ = 0;  // the cell the reader was last stood on, 0 for none since the focus-in
};

TFormAccessible* FrameOf(QWidget* widget) {
  return dynamic_cast<TFormAccessible*>(QAccessible::queryAccessibleInterface(widget));
}

}  // namespace

QAccessibleInterface* MakeFormAccessible(QWidget* widget, const TForm& form) {
  return new TFormAccessible(widget, form);
}

void TellAccessibleCells(QWidget* widget, const std::vector<TPoint>& cells) {
  // With no reader there is nothing to tell, and nothing is made.
  if (!QAccessible::isActive() || cells.empty()) return;
  TFormAccessible* frame = FrameOf(widget);
  TGridAccessible* table = frame ? frame->Table() : nullptr;
  if (table == nullptr) return;
  for (const TPoint& cell : cells)
    if (QAccessibleInterface* iface = table->cellAt(cell.Y - 1, cell.X - 1)) {
      QAccessibleEvent event(iface, QAccessible::NameChanged);
      QAccessible::updateAccessibility(&event);
    }
  frame->StandOnFocusCell(true);
}

bool TellAccessibleFocusIn(QWidget* widget) {
  if (!QAccessible::isActive()) return false;
  if (TFormAccessible* frame = FrameOf(widget)) frame->LeftCell();
  return true;
}

void StandAccessibleFocus(QWidget* widget) {
  if (TFormAccessible* frame = FrameOf(widget)) frame->StandOnFocusCell(false);
}

}  // namespace vcl
