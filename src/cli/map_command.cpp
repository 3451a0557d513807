/*
 * Adds the `map` subcommand. Its closure, run after parsing, reads the configuration's data map
 * with the English texts and prints it as text or as JSON. Each option is kept in a shared_ptr, so
 * the closure sees the values CLI11 wrote during parsing.
 */
#include <iostream>
#include <memory>

#include "cli/commands.h"
#include "common/paths.h"
#include "i18n/text_table.h"
#include "map/data_map.h"
#include "map/data_map_format.h"

namespace tessitor::cli {

Run add_map_command(CLI::App &app) {
  auto *sub = app.add_subcommand(
      "map", "Show which rows write and read which bytes of the converter's data array, and "
             "the findings: bytes read that nothing writes, bytes written twice, sizes that "
             "differ on the same bytes, requests whose value nothing reads");
  auto dir = std::make_shared<std::string>();
  auto json = std::make_shared<bool>(false);
  auto strict = std::make_shared<bool>(false);
  sub->add_option("CONFIG_DIR", *dir, "Configuration folder")
      ->required()
      ->check(CLI::ExistingDirectory);
  sub->add_flag("--json", *json, "Print the map and its findings as one JSON object");
  sub->add_flag("--strict", *strict,
                "Exit with 1 when there is a finding other than written-not-read");
  // 0 mapped (findings are advice), 1 a finding with --strict, 2 the
  // configuration cannot be read.
  return [dir, json, strict] {
    TextTable texts;
    Fill_English_Texts(texts);
    DataMapOutcome m = read_data_map(path_from_utf8(*dir), texts);
    // A configuration that cannot be read gives the reason on stderr and status 2, before anything
    // is printed on stdout.
    if (!m.ok) {
      std::cerr << m.error << '\n';
      return 2;
    }
    std::cout << (*json ? format_data_map_json(m.map) : format_data_map_text(m.map, texts));
    // Findings change the status only with --strict, and then only when has_faults() is true.
    // Without --strict the status is 0 whatever was found.
    return *strict && m.map.has_faults() ? 1 : 0;
  };
}

} // namespace tessitor::cli
