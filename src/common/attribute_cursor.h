// Reading the attributes of one element by name, fast for table rows.
#pragma once

#include <cstring>

#include <pugixml.hpp>

namespace tessitor {

// Finds the attributes of one element by name. The search starts after the
// attribute found last, so reading a row's columns in the order they were
// written compares each name once instead of scanning the row every time;
// any other order still finds every attribute. A loaded document never
// repeats a name, so the attribute found is the one `node.attribute` gives.
class AttributeCursor {
public:
  explicit AttributeCursor(pugi::xml_node node) : node_(node) {}

  pugi::xml_attribute find(const char *name) {
    const pugi::xml_attribute start = next_ ? next_ : node_.first_attribute();
    for (pugi::xml_attribute a = start; a; a = a.next_attribute())
      if (std::strcmp(a.name(), name) == 0)
        return found(a);
    for (pugi::xml_attribute a = node_.first_attribute(); a && a != start; a = a.next_attribute())
      if (std::strcmp(a.name(), name) == 0)
        return found(a);
    return {};
  }
  pugi::xml_node node() const { return node_; }

private:
  pugi::xml_attribute found(pugi::xml_attribute a) {
    next_ = a.next_attribute();
    return a;
  }
  pugi::xml_node node_;
  pugi::xml_attribute next_;
};

} // namespace tessitor
