// Reading the attributes of a table row as the image builder does: an absent
// attribute is told apart from an empty one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "common/text.h"

namespace tessitor {

struct RowAttributes {
  pugi::xml_node node;

  std::optional<std::string> get(const char *name) const {
    pugi::xml_attribute a = node.attribute(name);
    if (!a)
      return std::nullopt;
    return std::string(a.value());
  }
  std::string get_or(const char *name, std::string_view missing) const {
    auto v = get(name);
    return v ? *v : std::string(missing);
  }
};

} // namespace tessitor
