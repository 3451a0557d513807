// Runs the real tessitor-cli, whose path ctest passes in TESSITOR_CLI.
#pragma once

#include <filesystem>
#include <string>

namespace tessitor::test {

struct CliRun {
  int status = -1; // exit status, -1 when the program did not exit normally
  std::string out, err;
};

// The program's path, or nullptr when the test runs outside ctest.
const char *cli_path();

// Runs tessitor-cli with `arguments` (quoted as the shell needs) and
// captures standard output and standard error apart.
CliRun run_cli(const std::string &arguments);

// A path quoted for the shell.
std::string shell_quote(const std::filesystem::path &path);

} // namespace tessitor::test

#define SKIP_WITHOUT_CLI()                                                                         \
  do {                                                                                             \
    if (!tessitor::test::cli_path())                                                               \
      GTEST_SKIP() << "TESSITOR_CLI is not set";                                                   \
  } while (0)
