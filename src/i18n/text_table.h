// The numbered text table: 5300 entries, built in English, of which the first
// 5100 a language file may replace.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/message.h"

namespace tessitor {

constexpr int text_table_size = 5300;
constexpr int language_file_bound = 5100;

class TextTable {
public:
  // Text n, or a single blank for a number outside the table.
  const std::string &operator[](int n) const;
  std::size_t size() const { return entries_.size(); }
  std::vector<std::string> &entries() { return entries_; }
  const std::vector<std::string> &entries() const { return entries_; }

private:
  std::vector<std::string> entries_;
};

// A message in the words of the table: its sentence with every value filled
// in, a value that is itself a message composed first.
std::string compose(const Message &message, const TextTable &texts);
// The same in the built-in English, as the command line prints it.
std::string compose_english(const Message &message);

// The compiled-in English texts, index 0 to 5299; never empty.
const std::vector<std::string> &builtin_english_texts();
// A fresh table of the built-in texts (builtin_english_texts() keeps one).
std::vector<std::string> make_english_texts();

// Empties the table and adds the 5300 built-in texts in index order.
void Fill_English_Texts(TextTable &table);

// What the reader makes of one line of a language file.
struct Language_Line {
  int line = 0;     // from 1
  int index = -1;   // the entry the line sets; -1 when the line is ignored
  std::string text; // the text it sets
  // Why a line that begins like a counting line is ignored; empty for a
  // counting line and for headings, remarks and blank lines.
  std::string ignored;
  // A counting line without a blank before "=", whose last index character
  // is dropped ("STR12=..." sets entry 1).
  bool index_cut = false;
};

// Reads the lines of a language file's decoded text, in order; the later of
// two lines for one entry wins when applied.
std::vector<Language_Line> read_language_lines(const std::string &text);

// Applies the counting lines of a language file's decoded text.
void apply_language_text(TextTable &table, const std::string &text);

// Reads a language file (byte-order mark or Windows-1252) and applies it.
// Returns false when the file cannot be read.
bool Load_Language_File(TextTable &table, const std::filesystem::path &path);

// Builds the table for `language`; a missing language file switches the name
// to "English" (and loads English.lng when there is one).
void Select_Language(TextTable &table, const std::filesystem::path &language_dir,
                     std::string &language);

// The locale of Qt's own translation for a language name ("Deutsch" gives
// "de"); empty for English and for names it does not know.
std::string qt_locale_of_language(const std::string &language);

// A language-file template (UTF-8 with a byte-order mark) with one counting
// line for each entry below 5100 that is not a single blank, which the reader
// reads back to the same texts. An entry holding a line break, "/#/" or the
// pilcrow cannot be written as a line; it gets a remark line instead.
std::string language_file_template(const TextTable &table);

} // namespace tessitor
