#include <iostream>
#include <utility>
#include <vector>

#include "cli/commands.h"

int main(int argc, char **argv) {
  CLI::App app{"tessitor-cli: headless front of the Tessitor configurator"};
  app.require_subcommand(1);
  std::vector<std::pair<CLI::App *, tessitor::cli::Run>> commands;
  auto add = [&](tessitor::cli::Run run) {
    commands.emplace_back(app.get_subcommands({}).back(), std::move(run));
  };
  add(tessitor::cli::add_texts_command(app));
  add(tessitor::cli::add_check_command(app));
  add(tessitor::cli::add_build_command(app));
  add(tessitor::cli::add_inspect_command(app));
  add(tessitor::cli::add_diff_command(app));
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError &e) {
    // A wrong call (unknown option, a folder or file that is not there) ends
    // like any other input the command cannot read, so scripts test one code.
    return app.exit(e) == 0 ? 0 : 2;
  }
  for (auto &[sub, run] : commands)
    if (sub->parsed())
      return run();
  return 2;
}
