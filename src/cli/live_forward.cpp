// tessitor-cli's side of the live checks: the command is handed on to
// tessitor-live, found beside this program (in the build tree) or in its
// installed place, with this process's arguments, so its exit status and its
// output are the check's own.
#include <filesystem>
#include <iostream>
#include <vector>

#include "cli/commands.h"
#include "workspace/data_place.h"
#include "workspace/launcher.h"

namespace tessitor::cli {

namespace {

// Where the installed tessitor-live stands, relative to the folder of
// tessitor-cli (set by the build from the install folders).
constexpr const char *Live_Program_From_Bin = TESSITOR_LIVE_FROM_BIN;
constexpr const char *Live_Program_Name = TESSITOR_LIVE_PROGRAM;

int saved_argc = 0;
char **saved_argv = nullptr;

std::filesystem::path live_program() {
  const std::filesystem::path dir = executable_dir(saved_argc > 0 ? saved_argv[0] : nullptr);
  std::error_code ec;
  for (const std::filesystem::path &candidate :
       {dir / Live_Program_From_Bin / Live_Program_Name, dir / Live_Program_Name})
    if (std::filesystem::is_regular_file(candidate, ec))
      return candidate;
  return dir / Live_Program_Name;
}

} // namespace

int hand_on_to_live() {
  const std::filesystem::path program = live_program();
  std::vector<char *> argv(saved_argv, saved_argv + saved_argc);
  argv.push_back(nullptr);
  std::cout.flush();
  std::string error;
  if (std::optional<int> status = run_in_place(program, argv.data(), error))
    return *status;
  std::cerr << "cannot start " << program.string() << ": " << error << '\n';
  return 2;
}

void remember_arguments(int argc, char **argv) {
  saved_argc = argc;
  saved_argv = argv;
}

int run_twin(const RunRequest &) {
  return hand_on_to_live();
}

} // namespace tessitor::cli
