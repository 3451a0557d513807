// tessitor-live: the live checks of tessitor-cli (test-broker, test-request)
// and the twin (run), which tessitor-cli hands on to this program with its
// own arguments.
#include <utility>
#include <vector>

#include "cli/commands.h"

int main(int argc, char **argv) {
  CLI::App app{"tessitor-live: the live checks (test-broker, test-request) and the twin (run) of "
               "tessitor-cli."};
  app.require_subcommand(1);
  std::vector<std::pair<CLI::App *, tessitor::cli::Run>> commands;
  for (tessitor::cli::AddCommand add : tessitor::cli::live_commands()) {
    tessitor::cli::Run run = add(app);
    commands.emplace_back(app.get_subcommands({}).back(), std::move(run));
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError &e) {
    return app.exit(e) == 0 ? 0 : 2;
  }
  for (auto &[sub, run] : commands)
    if (sub->parsed())
      return run();
  return 2;
}
