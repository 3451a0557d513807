// A grid of text cells as the table editors hold it: a fixed number of data
// rows (1..row_count) and data columns (1..column_count, hidden ones
// included). Row 0 (titles) and column 0 (row labels) belong to the view and
// are not stored here.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/text.h"

namespace tessitor {

enum class ColumnKind { text, edit_combo, drop_down, check_box };

// How a check-box cell reads. The image builder decides what the device gets,
// so the grid shows a box ticked and the checks treat it as on by the
// builder's own reading: a request's `Enable` is trimmed and upper-cased
// (" y " is on), every other box is only upper-cased (" Y" is off).
enum class TickReading { upper_cased, trimmed };

inline bool is_ticked(std::string_view cell, TickReading reading = TickReading::upper_cased) {
  if (reading == TickReading::trimmed)
    cell = trim_view(cell);
  // Upper-cased, only "y" and "Y" read as "Y".
  return cell == "Y" || cell == "y";
}

struct GridColumn {
  std::string name; // attribute name in the document
  ColumnKind kind = ColumnKind::text;
  bool hidden = false;
  int title_text = -1;            // text-table number of the column title, -1 when none
  int hint_text = -1;             // text-table number of the header hint, -1 when none
  std::vector<std::string> items; // list entries of combo and drop-down columns
  TickReading tick = TickReading::upper_cased; // check-box columns: how a cell reads
  // The value of an attribute that is absent from a document's row: what the
  // editor loads into the cell, and what the image builder takes (nullopt:
  // the builder cannot build such a row). Where the two differ, the
  // document's column table says why.
  std::string editor_default;
  std::optional<std::string> builder_default = std::string();
};

// A shown column (braced initialisation of GridColumn trips
// -Wmissing-field-initializers, so tables of columns use these).
inline GridColumn shown_column(std::string name, ColumnKind kind, int title_text, int hint_text,
                               std::vector<std::string> items = {}) {
  GridColumn c;
  c.name = std::move(name);
  c.kind = kind;
  c.title_text = title_text;
  c.hint_text = hint_text;
  c.items = std::move(items);
  return c;
}

// A column held per row but not shown.
inline GridColumn hidden_column(std::string name, ColumnKind kind = ColumnKind::text) {
  GridColumn c;
  c.name = std::move(name);
  c.kind = kind;
  c.hidden = true;
  return c;
}

class Grid {
public:
  Grid() = default;
  Grid(std::vector<GridColumn> columns, int rows)
      : columns_(std::move(columns)), rows_(rows),
        cells_(static_cast<std::size_t>(rows) * columns_.size()) {}

  int row_count() const { return rows_; }
  int column_count() const { return static_cast<int>(columns_.size()); }
  // Column c (1-based).
  const GridColumn &column(int c) const { return columns_[static_cast<std::size_t>(c - 1)]; }
  const std::vector<GridColumn> &columns() const { return columns_; }

  // Cell of data row r (1-based) and data column c (1-based).
  std::string &cell(int r, int c) { return cells_[index(r, c)]; }
  const std::string &cell(int r, int c) const { return cells_[index(r, c)]; }
  // The same cell read only, as the checks read every table of cells.
  std::string_view text(int r, int c) const { return cells_[index(r, c)]; }

  void clear_row(int r) {
    for (int c = 1; c <= column_count(); ++c)
      cell(r, c).clear();
  }
  void clear() {
    for (auto &s : cells_)
      s.clear();
  }

  // Every cell in one text, each ended by a unit separator: two grids with
  // the same columns hold the same cells exactly when their snapshots match.
  std::string snapshot() const {
    std::string out;
    for (const auto &s : cells_) {
      out += s;
      out += '\x1f';
    }
    return out;
  }

private:
  std::size_t index(int r, int c) const {
    return static_cast<std::size_t>(r - 1) * columns_.size() + static_cast<std::size_t>(c - 1);
  }
  std::vector<GridColumn> columns_;
  int rows_ = 0;
  std::vector<std::string> cells_;
};

} // namespace tessitor
