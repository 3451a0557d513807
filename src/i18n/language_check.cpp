/*
 * Turns a language file's raw bytes into a list of findings for translators: a likely encoding
 * mismatch, lines the reader ignores or cuts short, entries set more than once, and non-blank
 * built-in texts the file never sets.
 */
#include "i18n/language_check.h"

#include <map>

#include "common/text.h"
#include "i18n/text_table.h"

namespace tessitor {

namespace {

bool has_byte_order_mark(const std::string &bytes) {
  // Calling rfind at position 0 matches only a prefix, so a mark that appears later in the file
  // does not count.
  return bytes.rfind("\xEF\xBB\xBF", 0) == 0 || bytes.rfind("\xFF\xFE", 0) == 0 ||
         bytes.rfind("\xFE\xFF", 0) == 0;
}

bool has_non_ascii(const std::string &bytes) {
  for (unsigned char c : bytes)
    if (c >= 0x80)
      return true;
  return false;
}

} // namespace

std::vector<std::string> check_language_file(const std::string &bytes) {
  std::vector<std::string> found;
  // This is flagged only when some byte is above ASCII and the whole file is valid UTF-8; plain
  // ASCII reads the same either way.
  if (!has_byte_order_mark(bytes) && has_non_ascii(bytes) && is_valid_utf8(bytes))
    found.push_back("the file has no byte-order mark, so it is read as Windows-1252, but it "
                    "looks like UTF-8: letters outside ASCII will come out wrong");

  const auto lines = read_language_lines(decode_text_file(bytes));
  std::map<int, std::vector<int>> given; // entry -> the lines that set it
  for (const auto &l : lines) {
    const std::string at = "line " + std::to_string(l.line) + ": ";
    if (!l.ignored.empty())
      found.push_back(at + "ignored: " + l.ignored);
    if (l.index < 0)
      continue;
    if (l.index_cut)
      found.push_back(at +
                      "no blank before \"=\", so the last index character is dropped and "
                      "the line sets text " +
                      std::to_string(l.index));
    // Lines are visited in file order, so each vector is ascending and its last element is the
    // line reported as winning.
    given[l.index].push_back(l.line);
  }
  for (const auto &[index, at] : given) {
    if (at.size() < 2)
      continue;
    std::string s = "text " + std::to_string(index) + " is given on lines";
    for (std::size_t i = 0; i < at.size(); ++i)
      s += (i ? ", " : " ") + std::to_string(at[i]);
    s += "; line " + std::to_string(at.back()) + " wins";
    found.push_back(s);
  }
  const auto &english = builtin_english_texts();
  // Indexing english[i] here requires language_file_bound to be no larger than the built-in table.
  for (int i = 0; i < language_file_bound; ++i) {
    const std::string &text = english[static_cast<std::size_t>(i)];
    if (text != " " && !given.contains(i))
      found.push_back("text " + std::to_string(i) + " is not translated: " + text);
  }
  return found;
}

} // namespace tessitor
