// Finding and starting the maker's network updater, NetFlasher.exe, which
// lies in the updater folder (next to the program).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "i18n/text_table.h"
#include "workspace/launcher.h"

namespace tessitor {

struct UpdaterCommand {
  std::filesystem::path program;    // the updater's path
  std::vector<std::string> command; // what is started; empty when it cannot be
  std::string message;              // why it cannot be started (names the path)
};

// How to start the updater in `folder`, without parameters. On Windows it is
// started through the shell. Elsewhere it is a Windows program: it is started
// directly when the file is executable (the system may know how to run it),
// else through `wine` found on the PATH; without either it cannot be started.
UpdaterCommand find_updater(const std::filesystem::path &folder, const TextTable &texts);

// The first executable file called `name` in the folders of the PATH, or an
// empty path.
std::filesystem::path find_on_path(const std::string &name);

// Starts the updater as find_updater found it. An executable that the system
// cannot run directly is tried once more through `wine` when it is there.
// On failure `message` tells why, naming the path.
StartedProgram start_updater(const UpdaterCommand &updater, const TextTable &texts,
                             std::string &message);

} // namespace tessitor
