// The table editors' grid in Qt: a model over a core Grid and a view with one
// editor per column kind.
//
// How to use it:
//   auto *view = new GridTableView(Grid(columns, 1024), ws.Text_Table,
//                                  {ws.Jump_Field_Tables, ws.Auto_Size_Columns}, this);
//   view->setObjectName("ACG_Req");
//   view->set_corner_title(714);                   // text number of the "N" header
//   view->set_messages(messages);                  // where a refused paste is told
//   view->grid_model()->set_undo_stack(stack);     // edits become undoable
//   layout->addWidget(view->make_search_field(this));
//   view->on_cell_double_click = [](int row, int column) { ...; return true; };
//   ...a loaded document's table replaces the grid (not undoable):
//   view->grid_model()->set_grid(std::move(loaded_grid));
//   ...every other change is one undoable step (row buttons, imports):
//   view->grid_model()->change([&](Grid &g) { Delete_Grid_Row(row, g); });
//   ...read it back (OK, export) through the const grid():
//   const Grid &cells = view->grid_model()->grid();
//   ...in Set_Lang:
//   view->retranslate();
//
// The model owns its grid, so the view can be destroyed in any order.
//
// Shown columns are the grid's columns without the hidden ones, in order;
// model column j shows data column `grid_column(j)`. Row numbers sit in the
// vertical header (the fixed column), titles and header hints (tooltips) come
// from the text table by the numbers in GridColumn. Check-box cells store "Y"
// or "N" (empty reads as cleared); drop-down cells offer only their items,
// edit-combo cells their items and free text. With the workspace's
// Jump_Field_Tables, Enter moves to the next cell (Grid_Key_Press); with
// Auto_Size_Columns a double click on a column title sizes that column.
// From the keyboard: typing replaces a cell, Delete and Backspace empty it
// (a check box becomes "N"), Ctrl+Tab and Ctrl+Shift+Tab leave the grid for
// the next or previous control; Ctrl+C copies the selected cells as
// tab-separated text, Ctrl+V pastes such a block at the current cell (all
// of it or, with a message, nothing).
//
// The search field filters the shown rows by any column's text; the row
// numbers, current_row() and set_current_cell() stay those of the grid.
#pragma once

#include <functional>

#include <QAbstractTableModel>
#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

#include "grid/grid.h"
#include "grid/grid_edit.h"

class QSortFilterProxyModel;
class QUndoStack;

namespace tessitor {

class Messages;
class TextTable;

// The two workspace options the view follows, read at each use so that a
// change made in the options window applies at once.
struct GridOptions {
  const bool &jump_field_tables;
  const bool &auto_size_columns;
};

class GridTableModel : public QAbstractTableModel {
  Q_OBJECT
public:
  GridTableModel(Grid grid, const TextTable &texts, QObject *parent = nullptr);

  // The grid as it stands; it changes only through set_grid(), change(),
  // a cell edit and apply(), so every change is repainted and undoable.
  const Grid &grid() const { return grid_; }
  // Data column (1-based) shown in model column `model_column` (0-based).
  int grid_column(int model_column) const;
  // Model column of a data column, -1 when the column is hidden.
  int model_column(int grid_column) const;
  int shown_columns() const { return static_cast<int>(shown_.size()); }

  // The grid's cells changed: repaint them.
  void refresh();
  // Replaces the grid (a loaded document; not undoable) and resets the view.
  void set_grid(Grid grid);

  // Cell edits and change() go onto this stack as undoable steps; without
  // one nothing is recorded.
  void set_undo_stack(QUndoStack *stack) { undo_ = stack; }
  // Runs `edit` on the grid as one undoable step, then repaints.
  void change(const std::function<void(Grid &)> &edit);
  // Undoes (forward false) or redoes a recorded step.
  void apply(const std::vector<CellChange> &change, bool forward);
  // The text table changed: re-read titles and hints.
  void retranslate();

  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  bool setData(const QModelIndex &index, const QVariant &value, int role) override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
  // An undo or redo changed this cell (the first it changed).
  void step_applied(int row, int grid_column);

private:
  void map_columns();
  void record(std::vector<CellChange> change);
  Grid grid_;
  const TextTable &texts_;
  std::vector<int> shown_; // data column of each model column
  QUndoStack *undo_ = nullptr;
};

// Editors by column kind: a line edit, an editable combo or a fixed
// drop-down list; check boxes are toggled in place by the view.
class GridCellDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                        const QModelIndex &index) const override;
  void setEditorData(QWidget *editor, const QModelIndex &index) const override;
  void setModelData(QWidget *editor, QAbstractItemModel *model,
                    const QModelIndex &index) const override;
};

class GridTableView : public QTableView {
  Q_OBJECT
public:
  GridTableView(Grid grid, const TextTable &texts, GridOptions options, QWidget *parent = nullptr);

  GridTableModel *grid_model() { return model_; }
  // Where a refused paste is reported.
  void set_messages(Messages &messages) { messages_ = &messages; }
  // A search field over this grid, for the window to place; its text
  // filters the shown rows.
  QLineEdit *make_search_field(QWidget *parent);
  void set_filter(const QString &text);
  void clear_filter();
  // Title of the fixed row-number column, by text number.
  void set_corner_title(int text_number);
  void retranslate();
  using QTableView::edit; // the one-argument slot stays public

  // Current cell as data row (1-based, 1 when there is none) and data column.
  int current_row() const;
  int current_grid_column() const;
  // A row the filter hides is not shown: the next shown row (or the last)
  // becomes current instead.
  void set_current_cell(int row, int grid_column);
  // The cell itself, clearing the filter when it hides the row.
  void reveal_cell(int row, int grid_column);

  // Ctrl+C and Ctrl+V.
  void copy_cells();
  void paste_cells();

  // Writes the text of a cell editor that is still open into the grid and
  // closes it. Windows call it before OK and before a row button acts, so a
  // typed value is neither lost nor written into a row that has moved.
  void commit_open_editor();
  // The cell editor that is open, or null.
  QWidget *open_editor() const;

  // Called on a double click on a data cell with its data row and data
  // column; return true when the click was handled (no in-place editor).
  std::function<bool(int row, int grid_column)> on_cell_double_click;

protected:
  // Typing into a cell that is not being edited replaces its text, in every
  // kind of cell; F2 and a double click edit it in place.
  bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  // Applies Grid_Key_Press for an Enter; true when the key was swallowed.
  bool jump_on_enter();
  // The view's index of a data cell; invalid when the filter hides it.
  QModelIndex view_index(int row, int grid_column) const;
  // Data row (1-based) of a view index.
  int grid_row(const QModelIndex &view_index) const;
  const TextTable &texts_;
  GridOptions options_;
  GridTableModel *model_;
  QSortFilterProxyModel *proxy_;
  Messages *messages_ = nullptr;
  QPointer<QLineEdit> search_;
  int corner_title_ = -1;
};

} // namespace tessitor
