/*
 * Runs the command-line program as a child shell command and collects its exit status and its two
 * output streams, each captured into a file of a fresh temporary folder and then read back;
 * shell_quote keeps paths with spaces or quotes in one shell word.
 */
#include "support/cli_runner.h"

#include <cstdlib>
#include <sys/wait.h>

#include "support/temp_dir.h"

namespace tessitor::test {

const char *cli_path() {
  return std::getenv("TESSITOR_CLI");
}

std::string shell_quote(const std::filesystem::path &path) {
  std::string quoted = "'";
  // Each single quote closes the quoted word, adds an escaped quote and opens a new word: a'b
  // becomes 'a'\''b'.
  for (char c : path.string()) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  return quoted + "'";
}

CliRun run_cli(const std::string &arguments) {
  CliRun r;
  const char *cli = cli_path();
  // Without the variable the result keeps status -1 and empty outputs.
  if (!cli)
    return r;
  TempDir capture;
  const std::string command = shell_quote(cli) + " " + arguments + " >" +
                              shell_quote(capture / "out") + " 2>" + shell_quote(capture / "err");
  int raw = std::system(command.c_str());
  // std::system gives -1 when no shell ran, and a program ended by a signal fails WIFEXITED; both
  // are reported as -1.
  r.status = raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = read_file_bytes(capture / "out");
  r.err = read_file_bytes(capture / "err");
  return r;
}

} // namespace tessitor::test
