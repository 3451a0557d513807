/*
 * Implements the undoable whole-grid edits and the tab-separated block copy and paste. diff_grids
 * lists cell-by-cell differences, which apply_grid_change replays in either direction.
 * copy_grid_block writes cells through tab_field's quoting, and parse_tab_block reads such text
 * back into lines of fields. paste_grid_block_faults runs every pasted field through
 * accepted_cell_value into a buffer before writing any cell, so a refused paste leaves the grid
 * untouched.
 */
#include "grid/grid_edit.h"

#include <algorithm>

#include "common/text.h"

namespace tessitor {

std::vector<CellChange> diff_grids(const Grid &before, const Grid &after) {
  std::vector<CellChange> change;
  // Only the overlap of both grids is compared, so rows or columns present in one grid alone are
  // never reported.
  const int rows = std::min(before.row_count(), after.row_count());
  const int columns = std::min(before.column_count(), after.column_count());
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= columns; ++c)
      if (before.cell(r, c) != after.cell(r, c))
        change.push_back({r, c, before.cell(r, c), after.cell(r, c)});
  return change;
}

void apply_grid_change(Grid &grid, const std::vector<CellChange> &change, bool forward) {
  for (const CellChange &c : change)
    grid.cell(c.row, c.column) = forward ? c.after : c.before;
}

namespace {

// A cell as spreadsheet programs quote it on the clipboard: only where a
// tab, a line break or a leading quotation mark would change its reading.
std::string tab_field(const std::string &value) {
  // The value goes out untouched unless it holds a tab, CR or LF, or begins with a quote; e.g. "x
  // with a leading quote becomes """x" after wrapping and doubling.
  if (value.find_first_of("\t\r\n") == std::string::npos && (value.empty() || value[0] != '"'))
    return value;
  std::string out = "\"";
  for (char ch : value) {
    if (ch == '"')
      out += '"';
    out += ch;
  }
  return out + '"';
}

} // namespace

std::string copy_grid_block(const Grid &grid, const std::vector<int> &rows,
                            const std::vector<int> &columns) {
  std::string out;
  for (int r : rows) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const GridColumn &col = grid.column(columns[i]);
      const std::string &cell = grid.cell(r, columns[i]);
      if (i > 0)
        out += '\t';
      // A check box is written as Y or N through is_ticked, which accepted_cell_value takes back
      // on paste.
      if (col.kind == ColumnKind::check_box)
        out += is_ticked(cell, col.tick) ? "Y" : "N";
      else
        out += tab_field(cell);
    }
    out += "\r\n";
  }
  return out;
}

std::vector<std::vector<std::string>> parse_tab_block(std::string_view text) {
  std::vector<std::vector<std::string>> block;
  std::vector<std::string> line;
  std::string field;
  std::size_t i = 0;
  const std::size_t n = text.size();
  // The field is pushed even when empty, so "a\t\n" gives a line of two fields, the second empty.
  auto end_line = [&] {
    line.push_back(std::move(field));
    field.clear();
    block.push_back(std::move(line));
    line.clear();
  };
  while (i < n) {
    // Only a quote at the very start of a field opens a quoted field; a quote later on is plain
    // text.
    if (field.empty() && text[i] == '"') {
      // A quoted field: up to the quote that is not doubled. Where no such
      // quote closes it, the quote was the field's own text.
      std::string value;
      std::size_t j = i + 1;
      bool closed = false;
      while (j < n) {
        if (text[j] == '"') {
          // A doubled quote stands for one quote and does not close the field.
          if (j + 1 < n && text[j + 1] == '"') {
            value += '"';
            j += 2;
            continue;
          }
          closed = true;
          ++j;
          break;
        }
        value += text[j++];
      }
      if (closed) {
        field = std::move(value);
        i = j;
        // Text up to the next tab or line end stays part of the field.
        while (i < n && text[i] != '\t' && text[i] != '\n' && text[i] != '\r')
          field += text[i++];
        if (i >= n)
          break;
      } else {
        // The unmatched quote becomes the field's first character, and as the field is no longer
        // empty the rest is read as plain text.
        field += text[i++];
        continue;
      }
    }
    char ch = text[i];
    if (ch == '\t') {
      line.push_back(std::move(field));
      field.clear();
      ++i;
    } else if (ch == '\r' && i + 1 < n && text[i + 1] == '\n') {
      // Only CR LF ends a line here; a lone CR falls to the last branch and stays in the field.
      end_line();
      i += 2;
    } else if (ch == '\n') {
      end_line();
      ++i;
    } else {
      field += ch;
      ++i;
    }
  }
  // A final line end leaves both field and line empty, so "a\tb\r\n" gives one line, not a
  // trailing empty one.
  if (!field.empty() || !line.empty())
    end_line();
  return block;
}

std::string column_title(const GridColumn &column, const TextTable &texts) {
  // A negative title_text means no text-table entry, so the column's own name is shown.
  return column.title_text >= 0 ? trim(texts[column.title_text]) : column.name;
}

namespace {

// "1 row" or "N rows" (by the text numbers of the one and the many).
std::string count_text(std::size_t n, int one, int many, const TextTable &texts) {
  return n == 1 ? texts[one] : fill_text(texts[many], {std::to_string(n)});
}

} // namespace

std::optional<std::string> accepted_cell_value(const GridColumn &column, std::string_view value) {
  switch (column.kind) {
  case ColumnKind::check_box: {
    // Blanks are trimmed and case folded, so " y " is stored as "Y"; an empty value empties the
    // cell.
    std::string v = to_upper_ascii(trim(value));
    if (v.empty() || v == "Y" || v == "N")
      return v;
    return std::nullopt;
  }
  case ColumnKind::drop_down: {
    const std::string v = trim(value);
    if (v.empty())
      return v;
    // The first item equal without regard to case wins and its own spelling is stored, e.g. "red"
    // against the item "Red" stores "Red".
    for (const std::string &item : column.items)
      if (iequals_ascii(item, v))
        return item;
    return std::nullopt;
  }
  default:
    // Other kinds keep the value exactly, blanks included.
    return std::string(value);
  }
}

std::string refused_cell_text(const GridColumn &column, const std::string &title,
                              std::string_view value, const TextTable &texts) {
  if (column.kind == ColumnKind::check_box)
    return fill_text(texts[text_cell_check_box], {title, std::string(value)});
  std::string items;
  // A long list (the 1440 positions) is named by its ends.
  if (column.items.size() > 8)
    items = column.items.front() + " ... " + column.items.back();
  else
    for (const std::string &item : column.items)
      items += (items.empty() ? "" : ", ") + item;
  return fill_text(texts[text_cell_list], {title, items, std::string(value)});
}

FaultList fault_list_frame(std::string heading, int place_title, const TextTable &texts) {
  FaultList list;
  list.heading = std::move(heading);
  list.window_title = texts[1435];
  list.place_title = texts[place_title];
  list.column_title = texts[1430];
  list.message_title = texts[1431];
  list.copy_button = texts[1433];
  list.copy_hint = texts[1436];
  list.close_button = texts[1434];
  return list;
}

FaultList paste_fault_list(const std::vector<PasteFault> &faults, const TextTable &texts) {
  FaultList list = fault_list_frame(texts[text_paste_refused], 1432, texts);
  for (const PasteFault &f : faults)
    list.lines.push_back(
        {f.row > 0 ? std::to_string(f.row) : std::string(), f.column, f.message, f.message});
  return list;
}

std::optional<std::string> paste_grid_block(Grid &grid, const std::vector<int> &rows,
                                            const std::vector<int> &columns,
                                            const std::vector<std::vector<std::string>> &block,
                                            const TextTable &texts) {
  // Only the first fault's message is returned; the full list is dropped.
  std::vector<PasteFault> faults = paste_grid_block_faults(grid, rows, columns, block, texts);
  if (faults.empty())
    return std::nullopt;
  return faults.front().message;
}

std::vector<PasteFault> paste_grid_block_faults(Grid &grid, const std::vector<int> &rows,
                                                const std::vector<int> &columns,
                                                const std::vector<std::vector<std::string>> &block,
                                                const TextTable &texts) {
  std::size_t width = 0;
  for (const auto &line : block)
    width = std::max(width, line.size());
  // width is the longest line; e.g. three lines pasted at the last two rows give one fault with
  // row 0 and nothing written.
  if (block.size() > rows.size() || width > columns.size())
    return {{0, std::string(),
             fill_text(texts[text_paste_block_too_large],
                       {count_text(block.size(), 1438, 1439, texts),
                        count_text(width, 1440, 1441, texts),
                        count_text(rows.size(), 1438, 1439, texts),
                        count_text(columns.size(), 1440, 1441, texts)})}};
  // Every cell is checked before the first is written.
  std::vector<PasteFault> faults;
  std::vector<std::vector<std::string>> values(block.size());
  for (std::size_t i = 0; i < block.size(); ++i) {
    for (std::size_t j = 0; j < block[i].size(); ++j) {
      // The size check above keeps i below rows.size() and j below columns.size().
      const GridColumn &col = grid.column(columns[j]);
      std::optional<std::string> v = accepted_cell_value(col, block[i][j]);
      if (!v) {
        const std::string title = column_title(col, texts);
        faults.push_back(
            {rows[i], title,
             fill_text(
                 texts[col.kind == ColumnKind::check_box ? text_paste_check_box : text_paste_list],
                 {std::to_string(rows[i]), title, block[i][j]})});
        // A refused cell is skipped, not ending the loop, so every faulty cell of the block is
        // listed.
        continue;
      }
      values[i].push_back(std::move(*v));
    }
  }
  if (!faults.empty())
    return faults;
  // A line shorter than the others writes only its own fields, leaving the cells to its right as
  // they were.
  for (std::size_t i = 0; i < values.size(); ++i)
    for (std::size_t j = 0; j < values[i].size(); ++j)
      grid.cell(rows[i], columns[j]) = std::move(values[i][j]);
  return {};
}

} // namespace tessitor
