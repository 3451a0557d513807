/*
 * Performs whole-row edits by copying cell text over every data column, hidden ones included, and
 * decides the grid's Enter and title double-click behaviour. Each row operation ignores a row
 * outside 1..row_count.
 */
#include "grid/grid_ops.h"

#include "common/text.h"

namespace tessitor {

namespace {

bool valid_row(const Grid &grid, int row) {
  return row >= 1 && row <= grid.row_count();
}

void copy_row(Grid &grid, int from, int to) {
  for (int c = 1; c <= grid.column_count(); ++c)
    grid.cell(to, c) = grid.cell(from, c);
}

} // namespace

void Delete_Grid_Row(int row, Grid &grid) {
  if (!valid_row(grid, row))
    return;
  // Each row below moves up one; e.g. deleting row 2 of 4 copies 3 to 2 and 4 to 3, then clears
  // row 4.
  for (int r = row; r < grid.row_count(); ++r)
    copy_row(grid, r + 1, r);
  grid.clear_row(grid.row_count());
}

void Insert_Grid_Row(int row, Grid &grid, bool mark_first_cell) {
  if (!valid_row(grid, row))
    return;
  // Copying from the bottom up keeps every row from being overwritten before it is copied; the
  // last row's content is lost.
  for (int r = grid.row_count() - 1; r >= row; --r)
    copy_row(grid, r, r + 1);
  grid.clear_row(row);
  if (mark_first_cell && grid.column_count() >= 1)
    grid.cell(row, 1) = "Y";
}

void Copy_Grid_Row(const Grid &grid, int row, std::vector<std::string> &clipboard) {
  clipboard.clear();
  if (!valid_row(grid, row))
    return;
  for (int c = 1; c <= grid.column_count(); ++c)
    clipboard.push_back(grid.cell(row, c));
}

bool Paste_Grid_Row(Grid &grid, int row, bool row_copied, const std::vector<std::string> &clipboard,
                    Messages &messages, const TextTable &texts) {
  // Refusals come in order: nothing copied, then a column-count mismatch, each with a message; a
  // row out of range returns false silently.
  if (!row_copied) {
    messages.error(texts[text_paste_nothing_copied]);
    return false;
  }
  if (static_cast<int>(clipboard.size()) != grid.column_count()) {
    messages.error(texts[text_paste_wrong_columns]);
    return false;
  }
  if (!valid_row(grid, row))
    return false;
  bool in_use = false;
  // Check-box cells do not count as data; the loop stops at the first non-blank other cell.
  for (int c = 1; c <= grid.column_count() && !in_use; ++c)
    in_use = grid.column(c).kind != ColumnKind::check_box && !trim(grid.cell(row, c)).empty();
  if (in_use && !messages.ask_yes_no(texts[text_paste_overwrite]))
    return false;
  for (int c = 1; c <= grid.column_count(); ++c)
    grid.cell(row, c) = clipboard[static_cast<std::size_t>(c - 1)];
  return true;
}

KeyDecision Grid_Key_Press(bool jump_field_tables, bool key_is_enter, GridCell current,
                           int last_visible_column, int row_count) {
  KeyDecision d;
  if (!jump_field_tables || !key_is_enter)
    return d;
  // Enter is swallowed even on the title row or number column, where no move follows.
  d.swallow = true;
  if (current.column <= 0 || current.row <= 0)
    return d;
  d.move = true;
  if (current.column < last_visible_column) {
    d.next = {current.row, current.column + 1};
  } else {
    // Past the last column the next row's column 1 follows, wrapping to row 1; e.g. with 5 rows,
    // the last cell of row 5 leads to (1, 1).
    d.next = {current.row >= row_count ? 1 : current.row + 1, 1};
  }
  return d;
}

bool Grid_Dbl_Click(bool auto_size_columns, int row) {
  return auto_size_columns && row == 0;
}

} // namespace tessitor
