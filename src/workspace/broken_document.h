// A document the parser gave up on is set aside before its window opens, so
// that saving the rows read before the fault never loses the rest of it.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>

#include "i18n/text_table.h"

namespace tessitor {

struct BrokenDocumentNotice {
  bool open = false;   // the copy was kept: the window may open on what was read
  std::string message; // what to tell the engineer, in either case
};

// Copies the document beside itself (keep_broken_document, stamped `when`)
// and composes the message: the document, the parser's fault with its line
// and column, and the copy's name, or why no copy could be kept.
BrokenDocumentNotice set_aside_broken_document(const std::filesystem::path &path,
                                               const Message &parser_error, const TextTable &texts,
                                               const std::tm &when);
// The same, stamped with the local time now.
BrokenDocumentNotice set_aside_broken_document(const std::filesystem::path &path,
                                               const Message &parser_error, const TextTable &texts);

} // namespace tessitor
