// The working folders and the settings file Tessitor.xml, in the workspace's
// data folder (next to the executable, or the per-user folder).
#pragma once

#include <optional>
#include <string>

#include "common/message.h"
#include "workspace/workspace.h"

namespace tessitor {

// Creates the data folder, MASTER, PROJECTS and LANGUAGE when missing; a
// folder that cannot be created is not reported (the program works on
// without it).
void create_workspace_folders(const Workspace &ws);

enum class SettingsRead { read, missing, malformed };

// Reads Tessitor.xml into Project_Name, Last_IP_Address, Language and the four
// flags; every value missing from the file takes its default. A file that is
// not well-formed gives all defaults (and is rewritten whole at exit).
SettingsRead read_settings(Workspace &ws);

// Writes Tessitor.xml anew from the workspace. Returns an error message when
// the file cannot be written.
std::optional<Message> Save_Setting(const Workspace &ws);

} // namespace tessitor
