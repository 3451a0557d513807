/*
 * Adds the `texts` and `lng-check` subcommands. `texts` fills the built-in English table, can lay
 * a language file over it, and then either lists every entry or writes a language-file template.
 * `lng-check` reads a language file and prints each finding, with exit status 1 when there is any
 * finding.
 */
#include <iostream>
#include <memory>
#include <string>

#include "cli/commands.h"
#include "common/xml_document.h"
#include "i18n/language_check.h"
#include "i18n/text_table.h"

namespace tessitor::cli {

Run add_texts_command(CLI::App &app) {
  auto *sub =
      app.add_subcommand("texts", "Print the built-in text table, one <index>TAB<text> line each");
  auto lng = std::make_shared<bool>(false);
  auto out = std::make_shared<std::string>();
  auto language = std::make_shared<std::string>();
  sub->add_option("--language", *language,
                  "Apply this language file over the built-in English texts first");
  sub->add_flag("--lng", *lng, "Write a language-file template of the non-blank entries instead");
  sub->add_option("--out", *out, "With --lng: write the template to this file instead of stdout");
  return [lng, out, language] {
    TextTable table;
    Fill_English_Texts(table);
    // The option's bytes are taken as UTF-8 through u8string, so non-ASCII file names open as
    // typed.
    if (!language->empty() &&
        !Load_Language_File(
            table, std::filesystem::path(std::u8string(language->begin(), language->end())))) {
      std::cerr << "Cannot read " << *language << '\n';
      return 2;
    }
    if (*lng) {
      const std::string text = language_file_template(table);
      // Without --out the template goes to stdout; with it, the file is written atomically.
      if (out->empty()) {
        std::cout << text;
        return 0;
      }
      const auto path = std::filesystem::path(std::u8string(out->begin(), out->end()));
      if (auto error = write_file_atomic(path, text)) {
        std::cerr << "Cannot write " << *out << ": " << compose_english(*error) << '\n';
        return 1;
      }
      return 0;
    }
    // --out has no meaning for the plain listing, so it is refused with status 2 instead of being
    // ignored.
    if (!out->empty()) {
      std::cerr << "--out is used together with --lng\n";
      return 2;
    }
    // The number printed is the entry's position in the table: the first line starts with "0" and
    // a tab.
    for (std::size_t i = 0; i < table.size(); ++i)
      std::cout << i << '\t' << table.entries()[i] << '\n';
    return 0;
  };
}

Run add_lng_check_command(CLI::App &app) {
  auto *sub = app.add_subcommand(
      "lng-check", "List the lines of a language file that are ignored, texts given twice and "
                   "texts left untranslated; exit 1 when there is any");
  auto file = std::make_shared<std::string>();
  sub->add_option("FILE", *file, "The language file")->required();
  return [file] {
    // The same UTF-8 path handling as --language. A file that cannot be read gives status 2.
    const auto bytes = read_file(std::filesystem::path(std::u8string(file->begin(), file->end())));
    if (!bytes) {
      std::cerr << "Cannot read " << *file << '\n';
      return 2;
    }
    const auto found = check_language_file(*bytes);
    for (const auto &line : found)
      std::cout << line << '\n';
    // Status 1 when the check found anything, 0 for a file with no findings.
    return found.empty() ? 0 : 1;
  };
}

} // namespace tessitor::cli
