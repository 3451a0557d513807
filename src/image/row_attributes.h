// Reading the attributes of table rows as the image builder does: an absent
// attribute is told apart from an empty one.
#pragma once

#include <cstddef>
#include <iterator>
#include <span>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "common/attribute_cursor.h"
#include "grid/cell_views.h"
#include "grid/grid.h"

namespace tessitor {

// A row's attribute values by column (1-based, as the column tables number
// them): each the value as it stands in the document, or null when absent.
// `texts`, when given, holds the same values as views whose length is known
// (a table of views has them), so they need not be measured again.
class RowAttributes {
public:
  explicit RowAttributes(std::span<const char *const> values,
                         std::span<const std::string_view> texts = {})
      : values_(values), texts_(texts) {}

  // The value as it stands in the document, or null when absent.
  const char *find(int column) const { return values_[static_cast<std::size_t>(column - 1)]; }
  // The value, or `missing` when absent, without a copy: the text lives as
  // long as the document (or `missing`).
  std::string_view get_or(int column, std::string_view missing) const {
    const char *v = find(column);
    if (!v)
      return missing;
    return texts_.empty() ? std::string_view(v) : texts_[static_cast<std::size_t>(column - 1)];
  }

private:
  std::span<const char *const> values_;
  std::span<const std::string_view> texts_;
};

// The `row` children of a table element, one after another, each as its
// attribute values by column. The values come from `views` (the rows the
// checks read from the same document) only when they hold every row of the
// table in the file; otherwise each row's attributes are read from its node
// into one buffer that all rows share. Either way a row gives the same values.
class TableRows {
public:
  TableRows(pugi::xml_node table, const std::vector<GridColumn> &columns,
            const CellViews *views = nullptr)
      : columns_(columns), node_(table.child("row")) {
    const auto rows = table.children("row");
    count_ = static_cast<std::size_t>(std::distance(rows.begin(), rows.end()));
    // Views of another column table, or short of the file's rows (a table
    // longer than the editors show), are not used.
    if (views && static_cast<std::size_t>(views->row_count()) == count_ &&
        static_cast<std::size_t>(views->column_count()) == columns.size() &&
        &views->columns() == &columns)
      views_ = views;
  }

  // Rows of the table in the file.
  std::size_t size() const { return count_; }
  // Whether the rows are taken from the views.
  bool from_views() const { return views_ != nullptr; }

  // The next row's values (valid until the following call); there must be
  // one.
  RowAttributes next() {
    ++taken_;
    if (views_) {
      const int r = static_cast<int>(taken_);
      return RowAttributes(views_->row_values(r), views_->row_texts(r));
    }
    read_row_columns(node_, columns_, buffer_);
    node_ = node_.next_sibling("row");
    return RowAttributes(buffer_);
  }

private:
  const std::vector<GridColumn> &columns_;
  const CellViews *views_ = nullptr;
  pugi::xml_node node_;
  std::size_t count_ = 0;
  std::size_t taken_ = 0;
  std::vector<const char *> buffer_;
};

} // namespace tessitor
