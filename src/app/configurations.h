// Creating and listing configurations: a configuration is a folder under
// PROJECTS with a bin folder for the images.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "workspace/workspace.h"

namespace tessitor {

// The longest name the new-configuration field takes, in characters: the
// name must fit the main window's label and common file-system limits.
inline constexpr int max_configuration_name = 64;

// True when `name` names exactly one folder directly under the projects folder
// (not empty, no separator, not "." or ".."), so that using it can never reach
// a folder outside.
bool is_configuration_folder_name(const std::string &name);

// Creates the configuration `name` (used exactly as typed) and makes it
// active. Returns 0 on success, or the number of the text that refuses it:
// 107 empty name, 106 the folder exists, 105 a name that cannot be a single
// folder under PROJECTS.
int create_configuration(Workspace &ws, const std::string &name);

// Names of the folders directly under the projects folder, in the order the
// file system gives them.
std::vector<std::string> Load_Existing_Configuration(const std::filesystem::path &projects_dir);

// Index of the entry equal to `name` when both are upper-cased (a-z only), or -1.
int Search_Open_Conf(const std::vector<std::string> &list, const std::string &name);

// Name of the active configuration as a folder under the projects folder
// (empty when none is active).
std::string active_configuration_name(const Workspace &ws);

// The open dialog's state, kept from one showing to the next.
struct OpenConfState {
  std::string Name_Conf;
  std::vector<std::string> SL;

  // Refills SL and preselects: the active configuration when listed, else the
  // first entry; an empty list leaves Name_Conf as it was. Returns the index
  // to select, -1 for none.
  int show(const Workspace &ws);
};

// Makes `name` the active configuration (an empty name deactivates).
void activate_configuration(Workspace &ws, const std::string &name);

} // namespace tessitor
