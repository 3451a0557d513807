/*
 * Holds the built-in English texts, built once on the first call and then shared by reference.
 */
#include "i18n/text_table.h"

namespace tessitor {

const std::vector<std::string> &builtin_english_texts() {
  static const std::vector<std::string> texts = [] {
    // A single blank marks an entry that has no text.
    std::vector<std::string> t(text_table_size, " ");
    t[0] = "Begin";
    t[9] = "None Configuration Opened ";
    t[10] = "Use Step1 to open or create new configuration";
    t[11] = "Opened Configuration of the Converter : ";
    t[18] = "Error! Project not Valid";
    return t;
  }();
  return texts;
}

} // namespace tessitor
