#include <iostream>

#include "cli/commands.h"
#include "i18n/text_table.h"

namespace tessitor::cli {

Run add_texts_command(CLI::App &app) {
  auto *sub = app.add_subcommand("texts", "Print the built-in text table, one <index>TAB<text> line each");
  auto lng = std::make_shared<bool>(false);
  sub->add_flag("--lng", *lng, "Write a language-file template of the non-blank entries instead");
  return [lng] {
    TextTable table;
    Fill_English_Texts(table);
    if (*lng) {
      std::cout << Language_File_Template(table);
      return 0;
    }
    for (std::size_t i = 0; i < table.size(); ++i)
      std::cout << i << '\t' << table.entries()[i] << '\n';
    return 0;
  };
}

} // namespace tessitor::cli
