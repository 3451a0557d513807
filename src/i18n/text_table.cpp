#include "i18n/text_table.h"

namespace tessitor {

const std::string &TextTable::operator[](int n) const {
  static const std::string blank = " ";
  if (n < 0 || static_cast<std::size_t>(n) >= entries_.size())
    return blank;
  return entries_[static_cast<std::size_t>(n)];
}

void Fill_English_Texts(TextTable &table) { table.entries() = builtin_english_texts(); }

void Apply_Language_Text(TextTable &, const std::string &) {}

bool Load_Language_File(TextTable &, const std::filesystem::path &) { return false; }

void Select_Language(TextTable &table, const std::filesystem::path &, std::string &language) {
  Fill_English_Texts(table);
  language = "English";
}

std::string Language_File_Template(const TextTable &) { return {}; }

} // namespace tessitor
