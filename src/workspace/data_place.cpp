#include "workspace/data_place.h"

#include <cstdlib>
#include <system_error>

#ifdef _WIN32
#include <fstream>
#include <random>
#else
#include <pwd.h>
#include <unistd.h>
#endif

#include "common/paths.h"
#include "workspace/program_info.h"

namespace tessitor {

namespace {

std::string environment(const char *name) {
  const char *v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

std::string user_home() {
#ifdef _WIN32
  return environment("APPDATA");
#else
  std::string home = environment("HOME");
  if (!home.empty())
    return home;
  // A session started without HOME (a service, sudo -i edge cases) still has
  // a home in the password database.
  if (const passwd *pw = getpwuid(getuid()); pw && pw->pw_dir)
    return pw->pw_dir;
  return {};
#endif
}

} // namespace

DataPlace decide_data_place(const DataPlaceFacts &facts) {
  DataPlace place;
  place.exe_dir = facts.exe_dir;
  place.shipped_dir = facts.shipped_dir;
  place.data_dir = facts.exe_dir;
  // An installed copy never writes beside its executables, even when run by
  // someone who could (root in /usr/bin would otherwise fill it with folders
  // the package manager knows nothing about).
  if (facts.exe_dir_writable && facts.shipped_dir.empty())
    return place;

  std::filesystem::path base;
  // Relative values are invalid by the XDG rules and ignored.
  if (const auto xdg = path_from_utf8(facts.xdg_data_home); xdg.is_absolute())
    base = xdg;
#ifdef _WIN32
  else if (!facts.home.empty())
    base = path_from_utf8(facts.home); // %APPDATA%
#else
  else if (!facts.home.empty())
    base = path_from_utf8(facts.home) / ".local" / "share";
#endif
  if (base.empty())
    return place; // nowhere else to go; the folders simply cannot be created
  place.layout = DataLayout::per_user;
  place.data_dir = base / data_folder_name;
  return place;
}

DataPlace data_place_for(const std::filesystem::path &exe_dir) {
  DataPlaceFacts facts;
  facts.exe_dir = exe_dir;
  facts.exe_dir_writable = is_writable_folder(exe_dir);
  std::error_code ec;
  const auto shipped = (exe_dir / shipped_data_from_bin()).lexically_normal();
  if (std::filesystem::is_directory(shipped, ec))
    facts.shipped_dir = shipped;
  facts.xdg_data_home = environment("XDG_DATA_HOME");
  facts.home = user_home();
  return decide_data_place(facts);
}

DataPlace portable_data_place(const std::filesystem::path &exe_dir) {
  DataPlace place;
  place.exe_dir = exe_dir;
  place.data_dir = exe_dir;
  return place;
}

bool is_writable_folder(const std::filesystem::path &dir) {
#ifdef _WIN32
  // Access rights on Windows are not in the mode bits: try it.
  std::random_device rd;
  const auto probe = dir / ("~tessitor-probe-" + std::to_string(rd()));
  {
    std::ofstream out(probe, std::ios::binary);
    if (!out)
      return false;
  }
  std::error_code ec;
  std::filesystem::remove(probe, ec);
  return true;
#else
  return access(dir.c_str(), W_OK | X_OK) == 0;
#endif
}

std::filesystem::path executable_dir(const char *argv0) {
  std::error_code ec;
#ifndef _WIN32
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && !self.empty())
    return self.parent_path();
#endif
  if (!argv0)
    return std::filesystem::current_path(ec);
  auto p = std::filesystem::weakly_canonical(path_from_utf8(argv0), ec);
  return ec ? path_from_utf8(argv0).parent_path() : p.parent_path();
}

const char *data_layout_text(DataLayout layout) {
  return layout == DataLayout::per_user ? "per-user folder" : "next to the program";
}

} // namespace tessitor
