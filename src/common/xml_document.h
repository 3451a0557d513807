// The one way documents are read from and written to disk. Reading never
// throws: a missing file is reported as such so the caller can use its
// defaults, a malformed one carries the parser's message.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace tessitor {

enum class LoadStatus { ok, missing, malformed };

struct LoadedDocument {
  LoadStatus status = LoadStatus::missing;
  pugi::xml_document doc;
  std::string error; // parser message when malformed (or unreadable)

  bool ok() const { return status == LoadStatus::ok; }
  // The document element, skipping a declaration, comments or processing
  // instructions before it; its name is not tested. Null when not ok.
  pugi::xml_node root() const { return doc.document_element(); }
};

// Reads and parses a document. Whitespace-only element text is kept, so a
// value of blanks survives a round trip. Besides what pugixml refuses, a
// document is malformed when its bytes are not UTF-8 (without a byte-order
// mark), when anything but whitespace, comments and processing instructions
// follows the root element, or when an element repeats an attribute name.
LoadedDocument load_document(const std::filesystem::path &path);
LoadedDocument parse_document(std::string_view bytes);

// First child element with that name, or null (of two, the first counts).
pugi::xml_node child_element(pugi::xml_node parent, const char *name);

// Writes bytes to a temporary file in the target's folder, then renames it
// over the target, so an interrupted save leaves the earlier file intact.
// Returns an error message on failure.
std::optional<std::string> write_file_atomic(const std::filesystem::path &path,
                                             std::string_view bytes);

// Serialises the document with pugixml and writes it atomically.
std::optional<std::string>
save_document_atomic(const pugi::xml_document &doc, const std::filesystem::path &path,
                     unsigned flags = pugi::format_default | pugi::format_no_declaration,
                     const char *indent = "  ");

// Reads a whole file; nullopt when it cannot be opened.
std::optional<std::string> read_file(const std::filesystem::path &path);

} // namespace tessitor
