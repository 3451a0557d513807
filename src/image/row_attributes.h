// Reading the attributes of a table row as the image builder does: an absent
// attribute is told apart from an empty one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "common/attribute_cursor.h"
#include "common/text.h"

namespace tessitor {

// A row's attributes read once, by column (1-based, as the column tables
// number them).
template <class Columns> class RowAttributes {
public:
  RowAttributes(pugi::xml_node row, const Columns &columns) : node(row) {
    read_row_columns(row, columns, values_);
  }

  pugi::xml_node node;

  // The value as it stands in the document, or null when absent.
  const char *find(int column) const { return values_[static_cast<std::size_t>(column - 1)]; }
  std::optional<std::string> get(int column) const {
    const char *v = values_[static_cast<std::size_t>(column - 1)];
    if (!v)
      return std::nullopt;
    return std::string(v);
  }
  // The value, or `missing` when absent, without a copy: the text lives as
  // long as the document (or `missing`).
  std::string_view get_or(int column, std::string_view missing) const {
    const char *v = values_[static_cast<std::size_t>(column - 1)];
    return v ? std::string_view(v) : missing;
  }

private:
  std::vector<const char *> values_;
};

} // namespace tessitor
