// The one way documents are read from and written to disk. Reading never
// throws: a missing file is reported as such so the caller can use its
// defaults, a malformed one carries the parser's message.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "common/message.h"

namespace tessitor {

enum class LoadStatus { ok, missing, malformed };

struct LoadedDocument {
  LoadStatus status = LoadStatus::missing;
  pugi::xml_document doc;
  Message error; // why it is malformed (or unreadable)
  // Where the parser stopped (1-based, counted in characters), 0 when the
  // fault has no place (unreadable file, not UTF-8, a repeated attribute).
  int line = 0;
  int column = 0;
  // The parser stopped part-way: `doc` still holds what it read before the
  // fault, so a table can show the rows that came before it.
  bool partial = false;

  bool ok() const { return status == LoadStatus::ok; }
  // The document element, skipping a declaration, comments or processing
  // instructions before it; its name is not tested. Null when not ok.
  pugi::xml_node root() const { return doc.document_element(); }
};

// Reads and parses a document. Whitespace-only element text is kept, so a
// value of blanks survives a round trip. Besides what pugixml refuses, a
// document is malformed when its bytes are not UTF-8 (after a UTF-8 mark or
// without one), when a name or value it yields is not valid Unicode (a lone
// surrogate from UTF-16 or from a character reference), when anything but
// whitespace, comments and processing instructions follows the root element,
// or when an element repeats an attribute name. Only a path that does not
// exist at all is missing; a broken link, a link loop, a folder, a device or a
// pipe, a file above Document_Size_Limit or a failed read is malformed.
LoadedDocument load_document(const std::filesystem::path &path);
LoadedDocument parse_document(std::string_view bytes);

// First child element with that name, or null (of two, the first counts).
pugi::xml_node child_element(pugi::xml_node parent, const char *name);

// The text of that child element (every text and CDATA part of it, joined),
// or nothing when the element is missing.
std::optional<std::string> child_element_text(pugi::xml_node parent, const char *name);

// Writes bytes to a temporary file in the target's folder, flushes it to the
// disk, renames it over the target and flushes the folder, so a crash or a
// power cut at any moment leaves either the complete earlier file or the
// complete new one. The new file keeps the permissions of the one it
// replaces; the temporary file is removed on every failure. Returns the
// message why on failure.
std::optional<Message> write_file_atomic(const std::filesystem::path &path, std::string_view bytes);

// Serialises the document with pugixml and writes it atomically. Text that
// is not valid UTF-8 anywhere in it refuses the save (with the message why)
// and leaves the file as it was.
std::optional<Message>
save_document_atomic(const pugi::xml_document &doc, const std::filesystem::path &path,
                     unsigned flags = pugi::format_default | pugi::format_no_declaration,
                     const char *indent = "  ");

// Far above any real document, language file, settings file or certificate,
// and small enough that a file linked to a device cannot exhaust memory.
constexpr std::uintmax_t Document_Size_Limit = 64u * 1024 * 1024;

struct FileRead {
  std::optional<std::string> bytes; // the whole file, or nothing
  bool missing = false;             // nothing at all at that path
  Message error;                    // why not, when bytes is empty
};

// Reads a whole regular file (following links) of at most `limit` bytes.
// Anything else - no entry, a broken link or link loop, a folder, a FIFO, a
// device, a larger file, a read error - gives no bytes and the reason, never
// a shortened result.
FileRead read_regular_file(const std::filesystem::path &path,
                           std::uintmax_t limit = Document_Size_Limit);

// read_regular_file's bytes with the document limit; nullopt when unreadable.
// Copies a document that could not be read beside itself as
// "<stem>.broken-<YYYYMMDD>-<HHMMSS>.xml" (the time given as local calendar
// fields), adding "-2", "-3"... when that name is taken, and returns the
// copy's path; an error message when it cannot be copied.
struct BrokenCopy {
  std::filesystem::path copy;
  Message error;
};
BrokenCopy keep_broken_document(const std::filesystem::path &path, const std::tm &when);

std::optional<std::string> read_file(const std::filesystem::path &path);

} // namespace tessitor
