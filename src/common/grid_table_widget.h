// The table editors' grid in Qt: a model over a core Grid and a view with one
// editor per column kind.
//
// How to use it:
//   Grid grid(columns, 1024);                      // core rows, hidden columns included
//   auto *view = new GridTableView(grid, ws, this); // ws: the Workspace
//   view->setObjectName("ACG_Req");
//   view->set_corner_title(714);                   // text number of the "N" header
//   view->on_cell_double_click = [](int row, int column) { ...; return true; };
//   ...after changing `grid` directly (loading, row operations):
//   view->grid_model()->refresh();                 // or reload() after a bulk load
//   ...in Set_Lang:
//   view->retranslate();
//
// The view reads `grid` until it is destroyed: a window that holds the Grid as
// a member must delete the view in its own destructor (before the QWidget
// base deletes its children, the member is already gone).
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
// the next or previous control.
#pragma once

#include <functional>

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QTableView>

#include "common/grid.h"

namespace tessitor {

struct Workspace;
class TextTable;

class GridTableModel : public QAbstractTableModel {
  Q_OBJECT
public:
  GridTableModel(Grid &grid, const TextTable &texts, QObject *parent = nullptr);

  Grid &grid() { return grid_; }
  const Grid &grid() const { return grid_; }
  // Data column (1-based) shown in model column `model_column` (0-based).
  int grid_column(int model_column) const;
  // Model column of a data column, -1 when the column is hidden.
  int model_column(int grid_column) const;
  int shown_columns() const { return static_cast<int>(shown_.size()); }

  // The grid's cells changed: repaint them.
  void refresh();
  // The grid was rebuilt (or its columns changed): reset the view.
  void reload();
  // The text table changed: re-read titles and hints.
  void retranslate();

  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  bool setData(const QModelIndex &index, const QVariant &value, int role) override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
  void map_columns();
  Grid &grid_;
  const TextTable &texts_;
  std::vector<int> shown_; // data column of each model column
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
  GridTableView(Grid &grid, const Workspace &ws, QWidget *parent = nullptr);

  GridTableModel *grid_model() { return model_; }
  // Title of the fixed row-number column, by text number.
  void set_corner_title(int text_number);
  void retranslate();
  using QTableView::edit; // the one-argument slot stays public

  // Current cell as data row (1-based, 1 when there is none) and data column.
  int current_row() const;
  int current_grid_column() const;
  void set_current_cell(int row, int grid_column);

  // Writes the text of a cell editor that is still open into the grid and
  // closes it. Windows call it before OK and before a row button acts, so a
  // typed value is neither lost nor written into a row that has moved.
  void commit_open_editor();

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
  // The cell editor that is open, or null.
  QWidget *open_editor() const;
  const Workspace &ws_;
  GridTableModel *model_;
  int corner_title_ = -1;
};

} // namespace tessitor
