// tessitor-live: the live checks of tessitor-cli (test-broker, test-request)
// and the twin (run), which tessitor-cli hands on to this program with its
// own arguments.
#include "cli/commands.h"

int main(int argc, char **argv) {
  CLI::App app{"tessitor-live: the live checks (test-broker, test-request) and the twin (run) of "
               "tessitor-cli."};
  app.require_subcommand(1);
  tessitor::cli::Run broker = tessitor::cli::add_test_broker_command(app);
  CLI::App *broker_command = app.get_subcommands({}).back();
  tessitor::cli::Run request = tessitor::cli::add_test_request_command(app);
  CLI::App *request_command = app.get_subcommands({}).back();
  tessitor::cli::Run run = tessitor::cli::add_run_command(app);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError &e) {
    return app.exit(e) == 0 ? 0 : 2;
  }
  return broker_command->parsed() ? broker() : request_command->parsed() ? request() : run();
}
