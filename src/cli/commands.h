#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace tessitor::cli {

// Each command adds its subcommand to the app and returns what runs it; the
// result is the process's exit status.
using Run = std::function<int()>;

Run add_texts_command(CLI::App &app);
Run add_lng_check_command(CLI::App &app);
Run add_check_command(CLI::App &app);
Run add_build_command(CLI::App &app);
Run add_inspect_command(CLI::App &app);
Run add_test_broker_command(CLI::App &app);
Run add_test_request_command(CLI::App &app);
Run add_update_command(CLI::App &app);
Run add_diff_command(CLI::App &app);
Run add_export_table_command(CLI::App &app);
Run add_import_table_command(CLI::App &app);
Run add_map_command(CLI::App &app);
Run add_run_command(CLI::App &app);

// The live commands talk to a broker and to SNMP agents through libraries
// that no other command needs; tessitor-cli hands them to the small program
// tessitor-live, so its other commands start without loading those
// libraries. `live_commands` is the one list of them, read by both programs:
// each adds its subcommand with its options, and what it runs is the check
// in tessitor-live and the hand-over in tessitor-cli (live_commands.cpp).
using AddCommand = Run (*)(CLI::App &app);
const std::vector<AddCommand> &live_commands();
// The checks themselves, defined in tessitor-live only (live_runs.cpp).
int run_test_broker(const std::string &dir, int timeout, bool as_device);
int run_test_request(const std::string &dir, int row, const std::optional<std::string> &set,
                     int port);
// `run` talks to them too, so it is handed on the same way.
struct RunRequest {
  std::string dir;
  std::optional<double> seconds; // --for
  bool as_device = false;
  std::vector<std::string> agent_ports; // PORT or ADDRESS=PORT
  int trap_port = 0;
  bool json = false;
};
int run_twin(const RunRequest &request);
// tessitor-cli: runs tessitor-live with this process's arguments, which main
// keeps, and gives its exit status.
int hand_on_to_live();
void remember_arguments(int argc, char **argv);

} // namespace tessitor::cli
