/*
 * Holds a ParGen.xml configuration as one text value per key, stored in the order of
 * par_gen_keys(). Decoding reads each key's child element of the root, and decode_par_gen_value
 * normalises its text by the key's kind. Encoding normalises flags and list positions again before
 * writing, so any text placed with set() still reaches the file in one of the forms the decoder
 * produces. Lookups by name go through key_at, so an unknown name throws instead of reaching past
 * the value list.
 */
#include "params/par_gen_document.h"

#include <cassert>
#include <stdexcept>

#include "common/text.h"

namespace tessitor {

namespace {

// Throws std::out_of_range for a name that is not a key; on success `position` indexes both
// par_gen_keys() and values_.
const ParGenKey &key_at(std::string_view name, int &position) {
  position = par_gen_key_position(name);
  if (position < 0)
    throw std::out_of_range("unknown ParGen key " + std::string(name));
  return par_gen_keys()[static_cast<std::size_t>(position)];
}

// A position outside 0..list_size-1 becomes "-1", no selection: with WiFi_Channel (size 12), 12
// gives "-1" and 11 gives "11".
std::string index_text(const ParGenKey &key, std::int32_t n) {
  return n >= 0 && n < key.list_size ? std::to_string(n) : "-1";
}

// The whole text of an element; nullopt when it holds elements, which a
// plain value never does.
std::optional<std::string> element_text(pugi::xml_node node) {
  std::string text;
  // Comments and other non-text children are skipped, and text split across several text or CDATA
  // nodes is joined; an empty element gives "".
  for (pugi::xml_node c : node.children()) {
    switch (c.type()) {
    case pugi::node_element:
      return std::nullopt;
    case pugi::node_pcdata:
    case pugi::node_cdata:
      text += c.value();
      break;
    default:
      break;
    }
  }
  return text;
}

} // namespace

ParGenDocument ParGenDocument::new_configuration() {
  ParGenDocument d;
  for (const auto &k : par_gen_keys())
    d.values_.push_back(k.default_new);
  return d;
}

ParGenDocument ParGenDocument::missing_defaults() {
  ParGenDocument d;
  for (const auto &k : par_gen_keys())
    d.values_.push_back(k.default_missing);
  return d;
}

const std::string &ParGenDocument::value(std::string_view key) const {
  int position;
  key_at(key, position);
  return values_[static_cast<std::size_t>(position)];
}

void ParGenDocument::set(std::string_view key, std::string value) {
  int position;
  key_at(key, position);
  values_[static_cast<std::size_t>(position)] = std::move(value);
}

int ParGenDocument::index(std::string_view key) const {
  int position;
  const ParGenKey &k = key_at(key, position);
  // Same range rule as index_text, and unparsable text also counts as no selection.
  auto n = parse_int32(values_[static_cast<std::size_t>(position)]);
  if (!n || *n < 0 || *n >= k.list_size)
    return -1;
  return *n;
}

std::string decode_par_gen_value(const ParGenKey &key, const std::optional<std::string> &text) {
  if (!text)
    return key.default_missing;
  switch (key.kind) {
  case ParGenKind::flag:
    // Only the exact text "1" is on; "true" or "yes" decode to "0".
    return *text == "1" ? "1" : "0";
  case ParGenKind::flag_integer: {
    // Unlike flag, any text parse_int32 reads as 1 is on, while text it cannot read takes the
    // key's missing default.
    auto n = parse_int32(*text);
    if (!n)
      return key.default_missing;
    return *n == 1 ? "1" : "0";
  }
  case ParGenKind::index: {
    auto n = parse_int32(*text);
    if (!n)
      return key.default_missing;
    return index_text(key, *n);
  }
  // Matched without regard to ASCII case, and the entry's own spelling is stored: "pap" gives
  // "PAP". Unknown text falls back to the first entry.
  case ParGenKind::list_text:
    for (const auto &e : key.entries)
      if (iequals_ascii(e, *text))
        return e;
    return key.entries.front();
  case ParGenKind::octet:
  case ParGenKind::number:
  case ParGenKind::text:
    break;
  }
  return *text;
}

DocumentLoad<ParGenDocument> decode_par_gen_document(const LoadedDocument &loaded) {
  // The seed gives values_ one slot per key so the loop can assign by position; every slot is then
  // overwritten when the file loaded.
  DocumentLoad<ParGenDocument> out =
      document_load_of(loaded, loaded.ok() ? ParGenDocument::missing_defaults()
                                           : ParGenDocument::new_configuration());
  // Nothing of a malformed ParGen.xml is read: its window stays closed.
  out.partial = false;
  if (!loaded.ok())
    return out;
  const auto &keys = par_gen_keys();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    pugi::xml_node node = child_element(loaded.root(), keys[i].name.c_str());
    out.document.values()[i] =
        decode_par_gen_value(keys[i], node ? element_text(node) : std::nullopt);
  }
  return out;
}

DocumentLoad<ParGenDocument> load_par_gen_document(const std::filesystem::path &path) {
  return decode_par_gen_document(load_document(path));
}

pugi::xml_document encode_par_gen_document(const ParGenDocument &document) {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("Par_Gen");
  doc.append_child(pugi::node_comment).set_value("SW_VERSION = 1.004");
  const auto &keys = par_gen_keys();
  assert(document.values().size() == keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const ParGenKey &k = keys[i];
    std::string v = document.values()[i];
    switch (k.kind) {
    case ParGenKind::flag:
    case ParGenKind::flag_integer:
      // Re-normalised here because set() and values() accept any text.
      v = v == "1" ? "1" : "0";
      break;
    case ParGenKind::index:
      v = index_text(k, to_int_or(v, -1));
      break;
    default:
      break;
    }
    pugi::xml_node child = root.append_child(k.name.c_str());
    // An empty value leaves the element without a text child; the save option writes it as an open
    // and close tag pair.
    if (!v.empty())
      child.append_child(pugi::node_pcdata).set_value(v.c_str());
  }
  return doc;
}

std::optional<Message> save_par_gen_document(const ParGenDocument &document,
                                             const std::filesystem::path &path) {
  return save_document_atomic(
      encode_par_gen_document(document), path,
      pugi::format_indent | pugi::format_no_declaration | pugi::format_no_empty_element_tags, "  ");
}

} // namespace tessitor
