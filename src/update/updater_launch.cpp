/*
 * Finds the updater program in a folder and starts it, using wine outside Windows when needed.
 * find_updater works out the command line once. start_updater runs that command; when a lone
 * direct command fails, it retries through wine as found by find_on_path.
 */
#include "update/updater_launch.h"

#include <cstdlib>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "common/paths.h"
#include "update/operations_file.h"

namespace tessitor {

std::filesystem::path find_on_path(const std::string &name) {
#ifdef _WIN32
  (void)name;
  return {};
#else
  const char *path = std::getenv("PATH");
  if (!path)
    return {};
  std::string folders = path;
  std::size_t begin = 0;
  // Using <= lets a trailing colon yield a final empty entry: "/usr/bin:" checks /usr/bin/name,
  // then ./name.
  while (begin <= folders.size()) {
    std::size_t end = folders.find(':', begin);
    if (end == std::string::npos)
      end = folders.size();
    std::string folder = folders.substr(begin, end - begin);
    // An empty PATH entry stands for the current folder.
    std::filesystem::path candidate = std::filesystem::path(folder.empty() ? "." : folder) / name;
    std::error_code ec;
    // A match must be a regular file that this process may execute.
    if (std::filesystem::is_regular_file(candidate, ec) && access(candidate.c_str(), X_OK) == 0)
      return candidate;
    begin = end + 1;
  }
  return {};
#endif
}

UpdaterCommand find_updater(const std::filesystem::path &folder, const TextTable &texts) {
  UpdaterCommand u;
  u.program = folder / Updater_Program_Name;
  const std::string shown = utf8_from_path(u.program);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(u.program, ec)) {
    u.message = texts[1039] + shown;
    return u;
  }
#ifdef _WIN32
  u.command = {shown};
#else
  // An executable file is started directly, without wine.
  if (access(u.program.c_str(), X_OK) == 0) {
    u.command = {shown};
    return u;
  }
  std::filesystem::path wine = find_on_path("wine");
  if (wine.empty()) {
    u.message = texts[1040] + shown;
    return u;
  }
  u.command = {utf8_from_path(wine), shown};
#endif
  return u;
}

StartedProgram start_updater(const UpdaterCommand &updater, const TextTable &texts,
                             std::string &message) {
  message.clear();
  if (updater.command.empty()) {
    message = updater.message;
    return {};
  }
  StartedProgram p = StartedProgram::start(updater.command, false);
#ifndef _WIN32
  // Only a single-element, direct command is retried; a command already running through wine is
  // not tried again.
  if (!p.started() && updater.command.size() == 1) {
    std::filesystem::path wine = find_on_path("wine");
    if (!wine.empty())
      p = StartedProgram::start({utf8_from_path(wine), updater.command[0]}, false);
  }
#endif
  if (!p.started())
    message =
        texts[1041] + utf8_from_path(updater.program) + " (" + compose(p.error(), texts) + ")";
  return p;
}

} // namespace tessitor
