// Reading the attributes of table rows by name, in one pass over each row.
#pragma once

#include <cstring>
#include <vector>

#include <pugixml.hpp>

namespace tessitor {

// The value of every attribute of `row` that a column names, in one pass over
// the row: `values[i]` is the value of the attribute named
// `columns[i].name`, or null when the row has none. The search for an
// attribute's column starts after the column found last, so a row written in
// the columns' order compares each name once. A loaded document never
// repeats an attribute name, so each value is the one `row.attribute` gives.
// `Columns` is any sequence of items with a `name` string.
template <class Columns>
void read_row_columns(pugi::xml_node row, const Columns &columns,
                      std::vector<const char *> &values) {
  const std::size_t n = columns.size();
  values.assign(n, nullptr);
  std::size_t next = 0;
  for (pugi::xml_attribute a = row.first_attribute(); a; a = a.next_attribute()) {
    const char *name = a.name();
    // First the column after the last one found: in a row written in the
    // columns' order, that is the one.
    std::size_t c = next;
    bool found = n > 0 && std::strcmp(columns[c].name.c_str(), name) == 0;
    for (std::size_t k = 1; !found && k < n; ++k) {
      c = next + k < n ? next + k : next + k - n;
      found = std::strcmp(columns[c].name.c_str(), name) == 0;
    }
    if (!found)
      continue;
    if (!values[c])
      values[c] = a.value();
    next = c + 1 < n ? c + 1 : 0;
  }
}

} // namespace tessitor
