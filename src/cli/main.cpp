/*
 * Builds the tessitor-cli parser, adds every subcommand, parses the arguments and runs the one
 * chosen. Each add_*_command adds one subcommand to `app` and returns a Run closure that holds the
 * option values. The local `add` pairs that closure with the subcommand just added. After parsing,
 * the closure of the parsed subcommand runs, and its result becomes the exit status.
 */
#include <iostream>
#include <utility>
#include <vector>

#include "cli/commands.h"
#include "common/paths.h"
#include "common/process_heap.h"
#include "common/product.h"
#include "workspace/data_place.h"
#include "workspace/program_info.h"
#include "workspace/workspace.h"

namespace {

// The version, and where this copy of the program keeps its working folders
// (the configurator beside it decides the same way).
std::string version_text(const char *argv0) {
  // The folders follow from the executable's own folder. `argv0` is null when the program was
  // started with no argv[0].
  const tessitor::DataPlace place = tessitor::data_place_for(tessitor::executable_dir(argv0));
  std::string text = std::string("tessitor-cli ") + tessitor::program_version() + "\n";
  text += std::string("Software ") + tessitor::Software_Code + " " + tessitor::Software_Desc +
          ", version " + tessitor::Software_Version + "\n";
  text += std::string("Data folder (") + tessitor::data_layout_text(place.layout) +
          "): " + tessitor::utf8_from_path(place.data_dir);
  // The shipped-data line is printed only when the data place names a shipped folder.
  if (!place.shipped_dir.empty())
    text += "\nShipped data: " + tessitor::utf8_from_path(place.shipped_dir);
  return text;
}

constexpr const char *examples =
    "Examples:\n"
    "  tessitor-cli check ~/.local/share/tessitor/PROJECTS/Line1\n"
    "  tessitor-cli build ~/.local/share/tessitor/PROJECTS/Line1 --out /tmp/line1\n"
    "  tessitor-cli inspect --summary /tmp/line1/bank1.bin\n"
    "  tessitor-cli inspect --json /tmp/line1/bank2.bin\n"
    "  tessitor-cli export-table ~/.local/share/tessitor/PROJECTS/Line1 publish topics.csv\n"
    "  tessitor-cli import-table ~/.local/share/tessitor/PROJECTS/Line1 publish topics.csv\n"
    "  tessitor-cli map --strict ~/.local/share/tessitor/PROJECTS/Line1\n"
    "  tessitor-cli run ~/.local/share/tessitor/PROJECTS/Line1 --for 60 --agent-port 1161\n"
    "  tessitor-cli texts --lng --out Deutsch.lng\n"
    "  tessitor-cli --version\n"
    "\n"
    "check exits 0 when every document passes, 1 when one fails, 2 when one cannot be read.";

} // namespace

int main(int argc, char **argv) {
  // Every command reads a few documents, or a configuration's worth, and ends.
  tessitor::prepare_heap_for_documents();
  CLI::App app{"tessitor-cli: headless front of the Tessitor configurator for the CT40210 "
               "\"SNMP Manager / MQTT - Converter\"."};
  // A positive count makes CLI11 require exactly one subcommand, so a call with none fails at
  // parse time.
  app.require_subcommand(1);
  tessitor::cli::remember_arguments(argc, argv);
  // Guarded because argc can be 0, and then argv[0] must not be read.
  const char *argv0 = argc > 0 ? argv[0] : nullptr;
  app.set_version_flag(
      "--version", [argv0] { return version_text(argv0); },
      "Show the version and the data folder in use, then exit");
  app.footer(examples);
  std::vector<std::pair<CLI::App *, tessitor::cli::Run>> commands;
  // This pairs the closure with the last subcommand `app` holds. An adder must therefore add
  // exactly one subcommand before it returns, or the closures are paired with the wrong
  // subcommands.
  auto add = [&](tessitor::cli::Run run) {
    commands.emplace_back(app.get_subcommands({}).back(), std::move(run));
  };
  add(tessitor::cli::add_texts_command(app));
  add(tessitor::cli::add_lng_check_command(app));
  add(tessitor::cli::add_check_command(app));
  add(tessitor::cli::add_build_command(app));
  add(tessitor::cli::add_inspect_command(app));
  // The live commands come as a list of adder functions. Each is called here with `app` like the
  // fixed adders, keeping their place in the help listing.
  for (tessitor::cli::AddCommand add_live : tessitor::cli::live_commands())
    add(add_live(app));
  add(tessitor::cli::add_update_command(app));
  add(tessitor::cli::add_diff_command(app));
  add(tessitor::cli::add_export_table_command(app));
  add(tessitor::cli::add_import_table_command(app));
  add(tessitor::cli::add_map_command(app));
  try {
    // CLI11 reports --help and --version as ParseErrors whose exit code is 0. app.exit prints them
    // and gives 0, and that 0 is kept.
    app.parse(argc, argv);
  } catch (const CLI::ParseError &e) {
    // A wrong call (unknown option, a folder or file that is not there) ends
    // like any other input the command cannot read, so scripts test one code.
    return app.exit(e) == 0 ? 0 : 2;
  }
  // Only the first subcommand marked as parsed runs. Its closure's value is the process's exit
  // status.
  for (auto &[sub, run] : commands)
    if (sub->parsed())
      return run();
  // Reached only if no subcommand is marked as parsed after a successful parse.
  return 2;
}
