// Row operations shared by the table editors (topic tables, SNMP requests).
//
// How to use them from an editor window:
//   - Show a core `Grid` (common/grid.h) with `GridTableView`
//     (common/grid_table_widget.h), whose model owns it.
//   - Row buttons call the operations below with the view's `current_row()`
//     (the grid's row, whatever the search shows) inside
//     `view->grid_model()->change(...)`, which repaints and makes the step
//     undoable:
//       Delete_Grid_Row(row, grid)              (ask the confirmation first)
//       Insert_Grid_Row(row, grid, mark_first)  (mark_first: column 1 gets "Y")
//       Copy_Grid_Row(grid, row, ws.Row_Clipboard)   then set your copied flag
//       Paste_Grid_Row(grid, row, copied_flag, ws.Row_Clipboard, messages,
//                      ws.Text_Table)
//   - The Enter and double-click conveniences are decided by Grid_Key_Press
//     and Grid_Dbl_Click; GridTableView already applies them from the
//     workspace options it is given, so an editor normally does not call
//     them itself.
//
// Rows and data columns are 1-based, as in Grid; every data column, hidden
// ones included, is copied, moved and cleared.
#pragma once

#include <string>
#include <vector>

#include "common/messages.h"
#include "grid/grid.h"
#include "i18n/text_table.h"

namespace tessitor {

// Text-table numbers of the paste messages.
constexpr int text_paste_overwrite = 1100;
constexpr int text_paste_wrong_columns = 1101;
constexpr int text_paste_nothing_copied = 1102;

// Removes the row's data; the rows below move up and the last row is cleared.
void Delete_Grid_Row(int row, Grid &grid);

// Opens an empty row; the rows below move down and the last row's content is
// lost. With `mark_first_cell` column 1 of the new row holds "Y".
void Insert_Grid_Row(int row, Grid &grid, bool mark_first_cell);

// Replaces the clipboard with the row's data cells, column 1 first.
void Copy_Grid_Row(const Grid &grid, int row, std::vector<std::string> &clipboard);

// Writes the clipboard into the row. Refused with message 1102 when nothing
// was copied into this editor, with 1101 when the column counts differ; a row
// holding data (other than check-box cells) is overwritten only after a Yes
// to 1100. Returns true when the row was written.
bool Paste_Grid_Row(Grid &grid, int row, bool row_copied, const std::vector<std::string> &clipboard,
                    Messages &messages, const TextTable &texts);

// A cell as the view counts it: row 1..row_count, column 1..last visible
// column (hidden columns do not count); 0 stands for the title row or the
// fixed row-number column.
struct GridCell {
  int row = 0;
  int column = 0;
  bool operator==(const GridCell &) const = default;
};

struct KeyDecision {
  bool swallow = false; // the view must not act on the key
  bool move = false;    // the current cell becomes `next`
  GridCell next;
};

// Enter with "jump to the next field" set: one cell to the right, or column 1
// of the next row after the last visible column (row 1 after the last row).
// The Enter is swallowed even when the current cell is not a data cell.
KeyDecision Grid_Key_Press(bool jump_field_tables, bool key_is_enter, GridCell current,
                           int last_visible_column, int row_count);

// True when the column should be sized to its content: a double click on the
// title row (row 0) with the automatic column size option set.
bool Grid_Dbl_Click(bool auto_size_columns, int row);

} // namespace tessitor
