// Reading the attributes of a table row as the image builder does: an absent
// attribute is told apart from an empty one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "common/attribute_cursor.h"
#include "common/text.h"

namespace tessitor {

// Successive reads continue where the previous one stopped, so reading the
// columns in their written order looks at each attribute about once.
struct RowAttributes {
  explicit RowAttributes(pugi::xml_node row) : node(row), cursor_(row) {}

  pugi::xml_node node;

  std::optional<std::string> get(const char *name) const {
    pugi::xml_attribute a = cursor_.find(name);
    if (!a)
      return std::nullopt;
    return std::string(a.value());
  }
  std::string get_or(const char *name, std::string_view missing) const {
    pugi::xml_attribute a = cursor_.find(name);
    return a ? std::string(a.value()) : std::string(missing);
  }

private:
  mutable AttributeCursor cursor_;
};

} // namespace tessitor
