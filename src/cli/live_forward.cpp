// tessitor-cli's side of the live checks: the command is handed on to
// tessitor-live, found beside this program (in the build tree) or in its
// installed place, with this process's arguments, so its exit status and its
// output are the check's own.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <vector>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

#include "cli/commands.h"
#include "workspace/data_place.h"

namespace tessitor::cli {

namespace {

// Where the installed tessitor-live stands, relative to the folder of
// tessitor-cli (set by the build from the install folders).
constexpr const char *Live_Program_From_Bin = TESSITOR_LIVE_FROM_BIN;

int saved_argc = 0;
char **saved_argv = nullptr;

std::filesystem::path live_program() {
  const std::filesystem::path dir = executable_dir(saved_argc > 0 ? saved_argv[0] : nullptr);
#ifdef _WIN32
  const char *name = "tessitor-live.exe";
#else
  const char *name = "tessitor-live";
#endif
  std::error_code ec;
  const std::filesystem::path installed = dir / Live_Program_From_Bin / name;
  if (std::filesystem::is_regular_file(installed, ec))
    return installed;
  return dir / name;
}

int hand_on() {
  const std::filesystem::path program = live_program();
  std::vector<char *> argv(saved_argv, saved_argv + saved_argc);
  argv.push_back(nullptr);
  std::cout.flush();
#ifdef _WIN32
  const intptr_t status = _spawnv(_P_WAIT, program.string().c_str(), argv.data());
  if (status != -1)
    return static_cast<int>(status);
#else
  ::execv(program.c_str(), argv.data());
#endif
  std::cerr << "cannot start " << program.string() << ": " << std::strerror(errno) << '\n';
  return 2;
}

} // namespace

void remember_arguments(int argc, char **argv) {
  saved_argc = argc;
  saved_argv = argv;
}

int run_test_broker(const std::string &, int) {
  return hand_on();
}

int run_test_request(const std::string &, int, const std::optional<std::string> &, int) {
  return hand_on();
}

} // namespace tessitor::cli
