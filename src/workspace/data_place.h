// Where the configurator keeps MASTER, PROJECTS, LANGUAGE and Tessitor.xml.
//
// A copy run from a folder it may write (a build folder, an unpacked archive)
// keeps them next to the executable. An installed copy (its executable folder
// read-only, or the program's shipped data folder beside it) keeps them in the
// per-user data folder, the one Qt calls AppDataLocation for "tessitor":
// $XDG_DATA_HOME/tessitor, else $HOME/.local/share/tessitor. The configurator
// and tessitor-cli both ask this one place.
#pragma once

#include <filesystem>
#include <string>

namespace tessitor {

enum class DataLayout { next_to_program, per_user };

struct DataPlace {
  DataLayout layout = DataLayout::next_to_program;
  std::filesystem::path exe_dir;
  std::filesystem::path data_dir;    // MASTER, PROJECTS, LANGUAGE, Tessitor.xml
  std::filesystem::path shipped_dir; // data installed with the program; empty when none
};

// Folder name under the per-user data folder; the configurator's Qt
// application name, so both fronts meet in one place.
inline constexpr const char *data_folder_name = "tessitor";

// What the decision looks at, gathered by data_place_for.
struct DataPlaceFacts {
  std::filesystem::path exe_dir;
  bool exe_dir_writable = true;
  std::filesystem::path shipped_dir; // empty when the program has no shipped data folder
  std::string xdg_data_home;         // empty when unset
  std::string home;                  // empty when unknown
};

DataPlace decide_data_place(const DataPlaceFacts &facts);

// The place for a program whose executable lies in exe_dir, from the file
// system and the environment of this process. Creates nothing.
DataPlace data_place_for(const std::filesystem::path &exe_dir);

// The portable place: everything next to exe_dir, nothing shipped.
DataPlace portable_data_place(const std::filesystem::path &exe_dir);

// Whether the running user may create files in dir.
bool is_writable_folder(const std::filesystem::path &dir);

// Folder of the running executable (argv0 is the fallback where the system
// cannot tell).
std::filesystem::path executable_dir(const char *argv0);

// "next to the program" or "per-user folder", for --version and About.
const char *data_layout_text(DataLayout layout);

} // namespace tessitor
