// What the topic and the request window share around their grids: the four
// row buttons (Delete, Insert, Copy, Paste Row) and their handlers, the CSV
// export and import buttons and theirs, a search field per grid, and per
// grid whether a row was copied from it during this showing (a row pastes
// only into the grid it was copied from). The window places the controls in
// its own layout; the buttons act on the grid `active_grid` names.
//
// How a window uses it:
//   panel_ = new GridEditorPanel(*this, ws, messages, {723, {{704, 710}, ...}}, false, this);
//   panel_->add_table({grid, export function, import function});
//   QLineEdit *search = panel_->make_search_field(grid, parent, "E_Search");
//   panel_->make_buttons(button_parent);   // Btn_DelRow ... Btn_ImportCSV
//   ...in FormShow: panel_->set_grids(to_grids(std::move(load.document)));
//   ...on OK: from_grids(panel_->grids(), document);
//   ...in Set_Lang: panel_->retranslate();
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QObject>

#include "grid/grid.h"
#include "grid/grid_csv.h"

class QLineEdit;
class QPushButton;
class QWidget;

namespace tessitor {

class EditorDialog;
class GridTableModel;
class GridTableView;
class Messages;
struct Workspace;

class GridEditorPanel : public QObject {
  Q_OBJECT
public:
  // Text numbers: the delete question (the row number follows it) and the
  // caption and hint of Delete, Insert, Copy and Paste Row.
  struct Texts {
    int delete_question;
    std::array<std::pair<int, int>, 4> row_buttons;
  };
  // A grid the controls act on, with its table's CSV: the export's text, and
  // the import of a file into `table` (a copy of the grid; it replaces the
  // grid when the result has no faults).
  struct Table {
    GridTableView *grid;
    std::function<std::string()> export_csv;
    std::function<TableImport(std::string_view csv, bool append, Grid &table)> import_csv;
    // The table's name in the file the export offers:
    // <configuration>-<name>.csv in the configuration's folder.
    std::string csv_name;
  };

  // `new_rows_ticked`: an inserted row starts with its first column "Y" (a
  // request is enabled).
  GridEditorPanel(EditorDialog &dialog, Workspace &ws, Messages &messages, Texts texts,
                  bool new_rows_ticked, QObject *parent = nullptr);

  void add_table(Table table);
  static constexpr int search_width = 240;
  // The search field of a grid, named and `search_width` wide, for the
  // window to place.
  QLineEdit *make_search_field(GridTableView *grid, QWidget *parent, const char *name);
  // Creates the six buttons, named as the windows know them, in `parent`.
  void make_buttons(QWidget *parent);

  // The grid the buttons act on; the first one added when unset.
  std::function<GridTableView *()> active_grid;

  // A loaded document's grids, in the order the tables were added: every
  // search is cleared, each grid replaced, the window's undo history
  // cleared and no row counts as copied.
  void set_grids(std::vector<Grid> grids);
  // The grids as they are, in the same order.
  std::vector<Grid> grids() const;

  // A row of this grid has been copied during this showing.
  bool copied(const GridTableView *grid) const;

  // Captions and hints in the language of the text table.
  void retranslate();

  void Btn_DelRowClick();
  void Btn_InsRowClick();
  void Btn_CopyRowClick();
  void Btn_PasteRowClick();
  void Btn_ExportCSVClick();
  void Btn_ImportCSVClick();

  QPushButton *Btn_DelRow = nullptr;
  QPushButton *Btn_InsRow = nullptr;
  QPushButton *Btn_CopyRow = nullptr;
  QPushButton *Btn_PasteRow = nullptr;
  QPushButton *Btn_ExportCSV = nullptr;
  QPushButton *Btn_ImportCSV = nullptr;

private:
  std::size_t active_table() const;
  void act_on_current_row(
      const std::function<void(std::size_t table, GridTableModel &model, int row)> &act);

  EditorDialog &dialog_;
  Workspace &ws_;
  Messages &messages_;
  Texts texts_;
  bool new_rows_ticked_;
  std::vector<Table> tables_;
  std::vector<bool> copied_;
};

} // namespace tessitor
