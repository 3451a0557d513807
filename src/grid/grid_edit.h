// Edits of a whole grid that the table windows make undoable, and the
// spreadsheet block copy and paste of their grids.
//
// Undo: take a copy of the grid, change it, then keep
// `diff_grids(before, grid)`; `apply_grid_change` goes back and forth.
// Copy: `copy_grid_block` gives the selected cells as tab-separated text.
// Paste: `parse_tab_block` reads such text, `paste_grid_block` writes it
// all or, when any cell does not fit, nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/messages.h"
#include "grid/grid.h"
#include "i18n/text_table.h"

namespace tessitor {

// Text-table numbers of the paste's refusals.
constexpr int text_paste_block_too_large = 1442; // 1163 counted "1 rows"
constexpr int text_paste_check_box = 1164;
constexpr int text_paste_list = 1165;
constexpr int text_cell_check_box = 1427;
constexpr int text_cell_list = 1426;
constexpr int text_paste_refused = 1437;

struct CellChange {
  int row = 0;
  int column = 0; // data column, hidden ones counted
  std::string before;
  std::string after;
};

// The cells that differ between two grids of the same shape.
std::vector<CellChange> diff_grids(const Grid &before, const Grid &after);

// Writes each change's `after` (forward) or `before` into the grid.
void apply_grid_change(Grid &grid, const std::vector<CellChange> &change, bool forward);

// The cells at `rows` x `columns` (data rows and columns, in the order
// shown) as tab-separated lines ended by CR LF; a check box reads "Y" or
// "N"; a cell holding a tab, a line break or a quotation mark is quoted as
// spreadsheet programs quote it.
std::string copy_grid_block(const Grid &grid, const std::vector<int> &rows,
                            const std::vector<int> &columns);

// Tab-separated text as spreadsheet programs put it on the clipboard: lines
// ended by LF or CR LF (the last line end is optional), quoted fields may
// hold tabs and line breaks.
std::vector<std::vector<std::string>> parse_tab_block(std::string_view text);

// What a cell of `column` holds for `value`, the one rule for typing, paste
// and import alike; nullopt when the column cannot hold it. A check box takes
// Y or N (any case, blanks around ignored), a drop-down list one of its items
// (matched without regard to case or blanks around, stored in the list's own
// spelling); either takes nothing (an empty cell). Text and editable lists
// take any text as it is.
std::optional<std::string> accepted_cell_value(const GridColumn &column, std::string_view value);

// Why a cell refuses `value` (accepted_cell_value gave nullopt): names the
// column by `title` and the value.
std::string refused_cell_text(const GridColumn &column, const std::string &title,
                              std::string_view value, const TextTable &texts);

// One cell of a block that does not fit.
struct PasteFault {
  int row = 0;        // data row
  std::string column; // its title
  std::string message;
};

// Writes `block` into the cells from the first of `rows` and `columns`
// onwards (the rows and columns the view shows from its current cell, in
// order). A check-box column takes "Y" or "N" (any case, blanks around
// ignored), a list column one of its entries or nothing; a block larger
// than what remains, or any cell that does not fit, refuses the whole paste
// with a message naming the first such cell by row number and column title.
// Returns the refusal, or nullopt once every cell is written.
std::optional<std::string> paste_grid_block(Grid &grid, const std::vector<int> &rows,
                                            const std::vector<int> &columns,
                                            const std::vector<std::vector<std::string>> &block,
                                            const TextTable &texts);

// The same, listing every cell that does not fit (a block too large is one
// fault without a row); empty once every cell is written.
std::vector<PasteFault> paste_grid_block_faults(Grid &grid, const std::vector<int> &rows,
                                                const std::vector<int> &columns,
                                                const std::vector<std::vector<std::string>> &block,
                                                const TextTable &texts);

// An empty fault list with the list window's texts; `place_title` is the
// text number of its first column's title ("Line" or "Row").
FaultList fault_list_frame(std::string heading, int place_title, const TextTable &texts);

// The faults of a refused paste as a list.
FaultList paste_fault_list(const std::vector<PasteFault> &faults, const TextTable &texts);

// The title of a column as its grid shows it.
std::string column_title(const GridColumn &column, const TextTable &texts);

} // namespace tessitor
