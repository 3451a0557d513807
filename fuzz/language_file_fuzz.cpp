// Language files: whatever a translator's file holds is read without a fault,
// and the template written from the resulting table reads back to it.
#include <cstdlib>

#include "common/text.h"
#include "fuzz_support.h"
#include "i18n/text_table.h"

using namespace tessitor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  // The first texts of the table: the reader takes the same paths, and
  // writing and reading the whole table for every input would slow the run
  // to a few inputs a second.
  static const TextTable english = [] {
    TextTable t;
    Fill_English_Texts(t);
    t.entries().resize(64);
    return t;
  }();
  TextTable table = english;
  apply_language_text(table, decode_text_file(fuzz::as_text(data, size)));

  TextTable reread = english;
  apply_language_text(reread, decode_text_file(language_file_template(table)));
  for (std::size_t i = 0; i < table.size(); ++i) {
    const std::string &text = table.entries()[i];
    // A blank entry (" ") is not written, so the English text stays; a text
    // that the template cannot carry is not written either.
    std::string expected = text;
    if (text == " " || i >= static_cast<std::size_t>(language_file_bound) ||
        text.find_first_of("\r\n") != std::string::npos)
      expected = english.entries()[i];
    if (reread.entries()[i] != expected && text != " ")
      std::abort();
  }
  return 0;
}
