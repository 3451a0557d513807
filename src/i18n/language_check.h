// Checks a language file for translators: what the reader ignores, what is
// given twice and what is left untranslated.
#pragma once

#include <string>
#include <vector>

namespace tessitor {

// One finding per entry, in this order: ignored and doubtful lines by line
// number, entries given twice, then every text the program shows (a
// non-blank built-in entry below 5100) that the file does not translate.
// `bytes` is the file as stored.
std::vector<std::string> check_language_file(const std::string &bytes);

} // namespace tessitor
