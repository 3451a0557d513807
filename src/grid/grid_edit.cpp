#include "grid/grid_edit.h"

#include <algorithm>

#include "common/text.h"

namespace tessitor {

std::vector<CellChange> diff_grids(const Grid &before, const Grid &after) {
  std::vector<CellChange> change;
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
  auto end_line = [&] {
    line.push_back(std::move(field));
    field.clear();
    block.push_back(std::move(line));
    line.clear();
  };
  while (i < n) {
    if (field.empty() && text[i] == '"') {
      // A quoted field: up to the quote that is not doubled. Where no such
      // quote closes it, the quote was the field's own text.
      std::string value;
      std::size_t j = i + 1;
      bool closed = false;
      while (j < n) {
        if (text[j] == '"') {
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
  if (!field.empty() || !line.empty())
    end_line();
  return block;
}

std::string column_title(const GridColumn &column, const TextTable &texts) {
  return column.title_text >= 0 ? trim(texts[column.title_text]) : column.name;
}

namespace {

// The value a cell of the column takes for `value`, or nullopt when the
// column cannot hold it.
std::optional<std::string> fitting_value(const GridColumn &column, const std::string &value) {
  switch (column.kind) {
  case ColumnKind::check_box: {
    std::string v = to_upper_ascii(trim(value));
    if (v == "Y" || v == "N")
      return v;
    return std::nullopt;
  }
  case ColumnKind::drop_down:
    if (value.empty() ||
        std::find(column.items.begin(), column.items.end(), value) != column.items.end())
      return value;
    return std::nullopt;
  default:
    return value;
  }
}

} // namespace

std::optional<std::string> paste_grid_block(Grid &grid, const std::vector<int> &rows,
                                            const std::vector<int> &columns,
                                            const std::vector<std::vector<std::string>> &block,
                                            const TextTable &texts) {
  std::size_t width = 0;
  for (const auto &line : block)
    width = std::max(width, line.size());
  if (block.size() > rows.size() || width > columns.size())
    return fill_text(texts[text_paste_block_too_large],
                     {std::to_string(block.size()), std::to_string(width),
                      std::to_string(rows.size()), std::to_string(columns.size())});
  // Every cell is checked before the first is written.
  std::vector<std::vector<std::string>> values(block.size());
  for (std::size_t i = 0; i < block.size(); ++i) {
    for (std::size_t j = 0; j < block[i].size(); ++j) {
      const GridColumn &col = grid.column(columns[j]);
      std::optional<std::string> v = fitting_value(col, block[i][j]);
      if (!v)
        return fill_text(
            texts[col.kind == ColumnKind::check_box ? text_paste_check_box : text_paste_list],
            {std::to_string(rows[i]), column_title(col, texts), block[i][j]});
      values[i].push_back(std::move(*v));
    }
  }
  for (std::size_t i = 0; i < values.size(); ++i)
    for (std::size_t j = 0; j < values[i].size(); ++j)
      grid.cell(rows[i], columns[j]) = std::move(values[i][j]);
  return std::nullopt;
}

} // namespace tessitor
