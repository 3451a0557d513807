/*
 * Drives the row and CSV controls that the table editor windows share over one or more grids.
 * tables_ and copied_ are parallel vectors with one entry per added table, indexed through
 * active_table(). Each row-button handler commits the open cell editor, acts on the active table
 * through its model and hands the keyboard back to the grid. set_grids loads the grids and resets
 * the undo history and the copy marks, grids() reads them back, and the CSV handlers pass the
 * table's export and import functions to the owning EditorDialog.
 */
#include "widgets/grid_editor_panel_widget.h"

#include <QLineEdit>
#include <QPushButton>
#include <QUndoStack>

#include "common/messages.h"
#include "grid/grid_ops.h"
#include "grid/grid_table_widget.h"
#include "widgets/editor_dialog.h"
#include "widgets/window_header_widget.h"
#include "workspace/workspace.h"

namespace tessitor {

namespace {
// Caption and hint of the CSV buttons.
constexpr std::pair<int, int> export_texts{1153, 1154};
constexpr std::pair<int, int> import_texts{1155, 1156};
} // namespace

GridEditorPanel::GridEditorPanel(EditorDialog &dialog, Workspace &ws, Messages &messages,
                                 Texts texts, bool new_rows_ticked, QObject *parent)
    : QObject(parent), dialog_(dialog), ws_(ws), messages_(messages), texts_(texts),
      new_rows_ticked_(new_rows_ticked) {}

void GridEditorPanel::add_table(Table table) {
  tables_.push_back(std::move(table));
  // Keeps copied_ the same length as tables_, so one index serves both.
  copied_.push_back(false);
}

QLineEdit *GridEditorPanel::make_search_field(GridTableView *grid, QWidget *parent,
                                              const char *name) {
  QLineEdit *search = grid->make_search_field(parent);
  search->setObjectName(name);
  search->setFixedWidth(search_width);
  return search;
}

void GridEditorPanel::make_buttons(QWidget *parent) {
  // Each pair holds a reference to the member pointer, so the loop below assigns the created
  // buttons to the members themselves.
  const std::pair<QPushButton *&, const char *> buttons[] = {
      {Btn_DelRow, "Btn_DelRow"},       {Btn_InsRow, "Btn_InsRow"},
      {Btn_CopyRow, "Btn_CopyRow"},     {Btn_PasteRow, "Btn_PasteRow"},
      {Btn_ExportCSV, "Btn_ExportCSV"}, {Btn_ImportCSV, "Btn_ImportCSV"}};
  for (const auto &[button, name] : buttons)
    button = make_layout_button(parent, name);
  connect(Btn_DelRow, &QPushButton::clicked, this, &GridEditorPanel::Btn_DelRowClick);
  connect(Btn_InsRow, &QPushButton::clicked, this, &GridEditorPanel::Btn_InsRowClick);
  connect(Btn_CopyRow, &QPushButton::clicked, this, &GridEditorPanel::Btn_CopyRowClick);
  connect(Btn_PasteRow, &QPushButton::clicked, this, &GridEditorPanel::Btn_PasteRowClick);
  connect(Btn_ExportCSV, &QPushButton::clicked, this, &GridEditorPanel::Btn_ExportCSVClick);
  connect(Btn_ImportCSV, &QPushButton::clicked, this, &GridEditorPanel::Btn_ImportCSVClick);
}

void GridEditorPanel::set_grids(std::vector<Grid> grids) {
  for (std::size_t i = 0; i < tables_.size(); ++i) {
    tables_[i].grid->clear_filter();
    // grids.at throws std::out_of_range when fewer grids than tables are given, and extra grids
    // are ignored; the filter is cleared before the new grid goes in.
    tables_[i].grid->grid_model()->set_grid(std::move(grids.at(i)));
    copied_[i] = false;
  }
  // The history is cleared after loading so that Ctrl+Z cannot undo back into the previous
  // document.
  dialog_.undo_stack()->clear();
}

std::vector<Grid> GridEditorPanel::grids() const {
  std::vector<Grid> out;
  for (const Table &t : tables_)
    out.push_back(t.grid->grid_model()->grid());
  return out;
}

bool GridEditorPanel::copied(const GridTableView *grid) const {
  for (std::size_t i = 0; i < tables_.size(); ++i)
    if (tables_[i].grid == grid)
      return copied_[i];
  // A grid that was never added counts as not copied.
  return false;
}

void GridEditorPanel::retranslate() {
  const TextTable &t = ws_.Text_Table;
  const std::pair<QPushButton *, std::pair<int, int>> captions[] = {
      {Btn_DelRow, texts_.row_buttons[0]},  {Btn_InsRow, texts_.row_buttons[1]},
      {Btn_CopyRow, texts_.row_buttons[2]}, {Btn_PasteRow, texts_.row_buttons[3]},
      {Btn_ExportCSV, export_texts},        {Btn_ImportCSV, import_texts}};
  for (const auto &[b, n] : captions) {
    b->setText(qtext(t, n.first));
    b->setToolTip(qtext(t, n.second));
  }
}

std::size_t GridEditorPanel::active_table() const {
  GridTableView *grid = active_grid ? active_grid() : nullptr;
  for (std::size_t i = 0; i < tables_.size(); ++i)
    if (tables_[i].grid == grid)
      return i;
  // Falls back to the first table when active_grid is unset or returns a grid that was never
  // added.
  return 0;
}

// A row button acts on the grid's current row once a typed value is in the
// grid (so it is neither lost nor written into a row that moves), and leaves
// the keyboard in the grid on the same cell.
void GridEditorPanel::act_on_current_row(
    const std::function<void(std::size_t table, GridTableModel &model, int row)> &act) {
  const std::size_t table = active_table();
  GridTableView *grid = tables_.at(table).grid;
  grid->commit_open_editor();
  // Row and column are read only after the commit and are handed to back_to_grid after act, so the
  // keyboard returns to the same cell position.
  const int row = grid->current_row(), column = grid->current_grid_column();
  act(table, *grid->grid_model(), row);
  EditorDialog::back_to_grid(grid, row, column);
}

void GridEditorPanel::Btn_DelRowClick() {
  act_on_current_row([this](std::size_t, GridTableModel &model, int row) {
    // The row number follows the question text directly, e.g. row 7 appends "7"; the grid changes
    // only on Yes.
    if (messages_.ask_yes_no(ws_.Text_Table[texts_.delete_question] + std::to_string(row)))
      model.change([row](Grid &g) { Delete_Grid_Row(row, g); });
  });
}

void GridEditorPanel::Btn_InsRowClick() {
  act_on_current_row([this](std::size_t, GridTableModel &model, int row) {
    model.change([row, this](Grid &g) { Insert_Grid_Row(row, g, new_rows_ticked_); });
  });
}

void GridEditorPanel::Btn_CopyRowClick() {
  act_on_current_row([this](std::size_t table, GridTableModel &model, int row) {
    Copy_Grid_Row(model.grid(), row, ws_.Row_Clipboard);
    for (std::size_t i = 0; i < copied_.size(); ++i)
      copied_[i] = i == table;
  });
}

void GridEditorPanel::Btn_PasteRowClick() {
  act_on_current_row([this](std::size_t table, GridTableModel &model, int row) {
    // Read before the change, so the lambda passes along whether this table's row was the one
    // copied during this showing.
    const bool copied_here = copied_[table];
    model.change([&](Grid &g) {
      Paste_Grid_Row(g, row, copied_here, ws_.Row_Clipboard, messages_, ws_.Text_Table);
    });
  });
}

void GridEditorPanel::Btn_ExportCSVClick() {
  const Table &table = tables_.at(active_table());
  // Commits the cell being typed in, so the export includes its value.
  table.grid->commit_open_editor();
  dialog_.export_csv(table.export_csv(), csv_file_suggestion(ws_.Project_Dir, table.csv_name));
}

// The file's rows go into the grid as one undoable step (an import may be
// checked against the other tables, so every open editor is committed
// first); the document is written on OK, as always.
void GridEditorPanel::Btn_ImportCSVClick() {
  const Table &table = tables_.at(active_table());
  for (const Table &t : tables_)
    t.grid->commit_open_editor();
  dialog_.import_csv([&table](std::string_view csv, bool append) {
    // The import works on a copy, and the grid is replaced through the model's change only when
    // the result has no faults, so a file with faults leaves the grid as it was.
    Grid work = table.grid->grid_model()->grid();
    TableImport result = table.import_csv(csv, append, work);
    if (result.faults.empty())
      table.grid->grid_model()->change([&work](Grid &g) { g = std::move(work); });
    return result;
  });
  table.grid->setFocus();
}

} // namespace tessitor
