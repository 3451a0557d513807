// The keys of the communication document, in the order they are written,
// with how each value is encoded, the window control that shows it and its
// defaults.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tessitor {

enum class ParGenKind {
  flag,         // "1" checked, anything else unchecked
  flag_integer, // decimal integer: 1 checked, other numbers unchecked, not a number = missing
  index,        // zero-based list position, "-1" for no selection
  list_text,    // the text of the selected list entry
  octet,        // one byte of a dotted address, as typed
  number,       // a decimal number, as typed
  text,         // free text, as typed
};

struct ParGenKey {
  std::string name; // element name in ParGen.xml
  ParGenKind kind;
  std::string control;              // object name of the window control
  std::string default_missing;      // when the key is absent or unreadable
  std::string default_new;          // for a configuration without ParGen.xml
  int list_size = 0;                // index keys: number of list entries
  std::vector<std::string> entries; // list-text keys: the fixed entries
  // What the image builder takes when the element is missing, and for a
  // number key when its text is not a number. They are the window's default
  // except where builder_defaults() in par_gen_keys.cpp says why.
  std::string builder_missing;
  std::string builder_unreadable;
};

constexpr std::size_t par_gen_key_count = 126;

// The 126 keys in document order.
const std::vector<ParGenKey> &par_gen_keys();

// Position of a key in par_gen_keys(), or -1 for an unknown name.
int par_gen_key_position(std::string_view name);

// The key of that name; the name must be one of the 126.
const ParGenKey &par_gen_key(std::string_view name);

// Fixed (untranslated) list entries that the window shows.
const std::vector<std::string> &connection_type_entries();
const std::vector<std::string> &authentication_entries();
const std::vector<std::string> &main_sim_entries();

} // namespace tessitor
