#pragma once

#include <functional>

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

} // namespace tessitor::cli
