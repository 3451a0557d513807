// The communication parameters of one configuration (ParGen.xml): one value
// per key, each held as the text its control stands for (flags "1"/"0",
// list positions in decimal with "-1" for no selection, list texts as the
// entry, everything else exactly as read or typed).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "common/document_check.h"
#include "common/xml_document.h"
#include "params/par_gen_keys.h"

namespace tessitor {

class ParGenDocument {
public:
  // Every key at its default for a configuration that has no ParGen.xml yet.
  static ParGenDocument new_configuration();
  // Every key at the default it takes when it is absent from a file.
  static ParGenDocument missing_defaults();

  const std::string &value(std::string_view key) const;
  void set(std::string_view key, std::string value);

  bool flag(std::string_view key) const { return value(key) == "1"; }
  void set_flag(std::string_view key, bool on) { set(key, on ? "1" : "0"); }
  // The selected list position, -1 when nothing is selected.
  int index(std::string_view key) const;

  // Values in key order (par_gen_keys()).
  const std::vector<std::string> &values() const { return values_; }
  std::vector<std::string> &values() { return values_; }

  bool operator==(const ParGenDocument &) const = default;

private:
  std::vector<std::string> values_;
};

// The value a key takes from an element's text (nullopt: the element is
// missing or holds elements).
std::string decode_par_gen_value(const ParGenKey &key, const std::optional<std::string> &text);

// Every key from the children of a loaded document's root element; a
// missing or malformed document gives the new-configuration defaults (a
// malformed ParGen.xml keeps its window closed).
DocumentLoad<ParGenDocument> decode_par_gen_document(const LoadedDocument &loaded);

// Reads ParGen.xml; a missing file gives the new-configuration defaults.
DocumentLoad<ParGenDocument> load_par_gen_document(const std::filesystem::path &path);

// The document as it is written: root Par_Gen with the 126 keys in order,
// then the version comment; no declaration.
pugi::xml_document encode_par_gen_document(const ParGenDocument &document);

// Writes ParGen.xml atomically; an error message when it cannot be written.
std::optional<Message> save_par_gen_document(const ParGenDocument &document,
                                             const std::filesystem::path &path);

} // namespace tessitor
