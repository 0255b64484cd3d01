// What the Qt layer gives screen readers of the main window: the objects Qt's bridge reads. What a
// reader is told of a move goes over AT-SPI only (the offscreen platform has no bridge, and Qt passes
// on no event without one): tests/e2e/screen_reader.sh reads it.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QWidget>
#include <string>
#include <vector>

#include "WindowDriver.h"

namespace window_testing {
namespace {

// "ROW,COL NAME" of a cell, "none" for no cell.
std::string Describe(QAccessibleInterface* cell) {
  if (cell == nullptr || cell->tableCellInterface() == nullptr) return "none";
  return std::to_string(cell->tableCellInterface()->rowIndex() + 1) + "," +
         std::to_string(cell->tableCellInterface()->columnIndex() + 1) + " " +
         cell->text(QAccessible::Name).toStdString();
}

std::string CellAt(QAccessibleInterface* table, QPoint global) {
  return Describe(table->childAt(global.x(), global.y()));
}

TEST(Readers, TheWindowIsAFrameHoldingTheBoardAsATableOfNamedCells) {
  TWindow w;
  w.Start();
  QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(w.Widget());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->role(), QAccessible::Window);
  EXPECT_EQ(frame->text(QAccessible::Name).toStdString(), "Зорми");
  ASSERT_EQ(frame->childCount(), 1);
  QAccessibleInterface* table = frame->child(0);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->role(), QAccessible::Table);
  EXPECT_EQ(table->parent(), frame);
  EXPECT_EQ(frame->indexOfChild(table), 0);
  ASSERT_NE(table->tableInterface(), nullptr);
  EXPECT_EQ(table->tableInterface()->rowCount(), 4);
  EXPECT_EQ(table->tableInterface()->columnCount(), 4);
  ASSERT_EQ(table->childCount(), 16);
  for (int i = 0; i < 16; ++i) {
    QAccessibleInterface* cell = table->child(i);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(table->indexOfChild(cell), i);
    EXPECT_EQ(cell->parent(), table);
    EXPECT_EQ(cell->tableCellInterface()->table(), table);
  }

  // A reader that follows the pointer finds the cell under it, each cell over its own quarter.
  const QPoint origin = w.Widget()->mapToGlobal(QPoint(0, 0));
  const struct {
    QPoint at;
    const char* cell;
  } rows[] = {{{5, 5}, "1,1 1"},    {{120, 185}, "4,3 15"}, {{199, 199}, "4,4 пусто"},
              {{149, 60}, "2,3 7"}, {{150, 60}, "2,4 8"},   {{200, 10}, "none"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.cell);
    EXPECT_EQ(CellAt(table, origin + row.at), row.cell);
    if (QAccessibleInterface* cell = table->childAt(origin.x() + row.at.x(), origin.y() + row.at.y())) {
      EXPECT_TRUE(cell->rect().contains(origin + row.at));
    }
  }
  EXPECT_EQ(frame->childAt(origin.x() + 120, origin.y() + 185), table);
}

// Each cell in the focused state, and the table's and the frame's focus child.
struct TFocus {
  std::vector<std::string> focused;
  std::string tableChild, frameChild;
};
TFocus FocusOf(QAccessibleInterface* frame) {
  TFocus focus;
  QAccessibleInterface* table = frame->child(0);
  for (int i = 0; i < table->childCount(); ++i) {
    QAccessibleInterface* cell = table->child(i);
    EXPECT_TRUE(cell->state().focusable);
    if (cell->state().focused) focus.focused.push_back(Describe(cell));
  }
  focus.tableChild = Describe(table->focusChild());
  focus.frameChild = Describe(frame->focusChild());
  return focus;
}

// The reader's focus stands on the grid's focus cell while the window has the keyboard: the gap at
// the start, then the tile that moved; on none without the keyboard.
TEST(Readers, TheFocusCellIsFocusedAndTheFocusChildWhileTheWindowHasTheKeyboard) {
  TWindow w;
  w.Start();
  w.Widget()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.Widget()));
  ASSERT_TRUE(w.Widget()->hasFocus());
  QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(w.Widget());
  ASSERT_NE(frame, nullptr);
  const auto expect = [&](const std::string& cell) {
    const TFocus focus = FocusOf(frame);
    EXPECT_EQ(focus.focused, std::vector<std::string>{cell});
    EXPECT_EQ(focus.tableChild, cell);
    EXPECT_EQ(focus.frameChild, cell);
  };
  expect("4,4 пусто");
  w.Key(TKey::Right);  // 15 right, into the gap
  expect("4,4 15");
  w.Key(TKey::Down);  // 11 down
  expect("4,3 11");

  w.Widget()->clearFocus();
  const TFocus unfocused = FocusOf(frame);
  EXPECT_TRUE(unfocused.focused.empty());
  EXPECT_EQ(unfocused.tableChild, "none");
  EXPECT_EQ(unfocused.frameChild, "none");
}

}  // namespace
}  // namespace window_testing
