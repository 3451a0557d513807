// A read-only table of cell texts for the checks: each cell a view of a
// loaded document's attribute value, or of its column's editor default when
// the row has no such attribute - exactly what the editor's grid cell would
// hold - without copying a text. It holds only the rows read from the file;
// the rows after them, blank in a grid, are absent, which no rule can tell
// apart: every rule reads a table down to its first blank key cell and
// looks below it only for a filled one.
//
// Each cell also keeps the attribute value itself (null when the row has no
// such attribute), so a reader that must tell an absent attribute from an
// empty one - the image builder - can read the same rows again without
// walking the attributes a second time.
//
// The views point into the parsed document (and into the column table), so
// the table lives no longer than both.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "common/attribute_cursor.h"
#include "common/text.h"
#include "grid/grid.h"

namespace tessitor {

class CellViews {
public:
  CellViews() = default;
  // An empty table of those columns that takes at most `row_limit` rows.
  CellViews(const std::vector<GridColumn> &columns, int row_limit)
      : columns_(&columns), row_limit_(row_limit) {}

  int row_count() const { return rows_; }
  int column_count() const { return columns_ ? static_cast<int>(columns_->size()) : 0; }
  // The most rows the table takes (the rows the editor shows).
  int row_limit() const { return row_limit_; }
  // Column c (1-based).
  const GridColumn &column(int c) const { return (*columns_)[static_cast<std::size_t>(c - 1)]; }
  const std::vector<GridColumn> &columns() const { return *columns_; }

  // Text of data row r (1-based) and data column c (1-based).
  std::string_view text(int r, int c) const {
    return cells_[static_cast<std::size_t>(r - 1) * columns_->size() +
                  static_cast<std::size_t>(c - 1)];
  }

  // The attribute value of data row r and column c (both 1-based) as it
  // stands in the document, or null when the row has no such attribute.
  const char *value(int r, int c) const {
    return values_[static_cast<std::size_t>(r - 1) * columns_->size() +
                   static_cast<std::size_t>(c - 1)];
  }
  // Those values of data row r (1-based), one per column.
  std::span<const char *const> row_values(int r) const {
    return std::span<const char *const>(values_).subspan(
        static_cast<std::size_t>(r - 1) * columns_->size(), columns_->size());
  }
  // The texts of data row r (1-based), one per column.
  std::span<const std::string_view> row_texts(int r) const {
    return std::span<const std::string_view>(cells_).subspan(
        static_cast<std::size_t>(r - 1) * columns_->size(), columns_->size());
  }

  // Room for `rows` rows, so that reading a table copies no cell twice.
  void reserve(int rows) {
    const std::size_t cells = static_cast<std::size_t>(rows) * columns_->size();
    cells_.reserve(cells);
    values_.reserve(cells);
  }

  // Appends a row from the values of its attributes, one per column
  // (null: absent, the column's editor default).
  void append_row(std::span<const char *const> values) {
    for (std::size_t c = 0; c < columns_->size(); ++c)
      cells_.emplace_back(values[c] ? std::string_view(values[c])
                                    : std::string_view((*columns_)[c].editor_default));
    values_.insert(values_.end(), values.begin(),
                   values.begin() + static_cast<std::ptrdiff_t>(columns_->size()));
    ++rows_;
  }

private:
  const std::vector<GridColumn> *columns_ = nullptr;
  int row_limit_ = 0;
  int rows_ = 0;
  std::vector<std::string_view> cells_;
  std::vector<const char *> values_; // row by row, like cells_
};

// The rows before the first whose cell in column `key` is blank after
// trimming: the run of rows that forms a table.
template <class Table> int leading_filled_rows(const Table &table, int key) {
  int r = 0;
  while (r < table.row_count() && !trim_view(table.text(r + 1, key)).empty())
    ++r;
  return r;
}

// The first blank row below a table of `length` rows when a later row's
// `key` cell is filled, else 0.
template <class Table> int gap_row(const Table &table, int length, int key) {
  for (int r = length + 2; r <= table.row_count(); ++r)
    if (!trim_view(table.text(r, key)).empty())
      return length + 1;
  return 0;
}

// The two targets a table of a document is read into: the editor's grid,
// which takes as many rows as it has, and the checks' views.
inline int row_limit(const Grid &grid) {
  return grid.row_count();
}
inline int row_limit(const CellViews &views) {
  return views.row_limit();
}
// Row r (the row after those already put) from its attribute values, one
// per column (null: absent, the column's editor default).
inline void put_row(Grid &grid, int r, std::span<const char *const> values) {
  for (int c = 1; c <= grid.column_count(); ++c) {
    const char *v = values[static_cast<std::size_t>(c - 1)];
    grid.cell(r, c) = v ? v : grid.column(c).editor_default;
  }
}
// Room in `views` for the `row` children of `table` it will take; a grid
// has its rows already.
inline void reserve_rows(Grid & /*grid*/, pugi::xml_node /*table*/) {}

inline void reserve_rows(CellViews &views, pugi::xml_node table) {
  int rows = 0;
  for (pugi::xml_node n = table.child("row"); n && rows < views.row_limit();
       n = n.next_sibling("row"))
    ++rows;
  views.reserve(rows);
}

inline void put_row(CellViews &views, int /*r*/, std::span<const char *const> values) {
  views.append_row(values);
}

// Reads the `row` children of `table` into `target` (a Grid or CellViews),
// as many as it takes, and returns how many the table holds in the file.
template <class Target> int read_table_rows(pugi::xml_node table, Target &target) {
  const int limit = row_limit(target);
  int row = 0;
  int total = 0;
  std::vector<const char *> values;
  reserve_rows(target, table);
  for (pugi::xml_node n : table.children("row")) {
    ++total;
    if (row == limit)
      continue;
    ++row;
    read_row_columns(n, target.columns(), values);
    put_row(target, row, values);
  }
  return total;
}

} // namespace tessitor
