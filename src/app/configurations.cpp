/*
 * Manages configuration folders under the workspace's projects folder: checks a name, creates its
 * folder with a bin subfolder, lists existing folders, finds one ignoring ASCII case and
 * preselects one for the open dialog. Creating and activating both set Project_Name and
 * Project_Dir before calling Set_Files, so the document paths follow the active folder.
 */
#include "app/configurations.h"

#include <system_error>

#include "common/configuration_folder.h"
#include "common/paths.h"
#include "common/text.h"

namespace tessitor {

namespace {

// A name that would not name exactly one folder directly under PROJECTS.
bool refused_name(const std::string &name) {
  // "." and ".." would name the projects folder itself or its parent, not a folder under it.
  if (name == "." || name == "..")
    return true;
  // A separator would reach a nested or outside folder.
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0')
      return true;
#ifdef _WIN32
  // Characters and control codes that Windows does not allow in file names; ':' could also name a
  // drive.
  for (char c : name)
    if (c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|' ||
        static_cast<unsigned char>(c) < 0x20)
      return true;
#endif
  return false;
}

} // namespace

bool is_configuration_folder_name(const std::string &name) {
  return !name.empty() && !refused_name(name);
}

int create_configuration(Workspace &ws, const std::string &name) {
  // Checked first so an empty name gets its own text, 107, rather than 105.
  if (name.empty())
    return 107;
  if (refused_name(name))
    return 105;
  const std::filesystem::path dir = ws.Projects_Dir / path_from_utf8(name);
  std::error_code ec;
  // The file system answers, so names compare as it compares them. A plain
  // file of that name is no configuration: creating the folder fails below.
  if (std::filesystem::is_directory(dir, ec))
    return 106;
  // create_directory returns false when anything already exists at dir, such as a plain file, so
  // that case also gives 105.
  if (!std::filesystem::create_directory(dir, ec) || ec)
    return 105;
  // A bin folder that cannot be made does not stop the configuration from being created and
  // activated.
  std::filesystem::create_directories(bin_path(dir), ec);
  ws.Project_Name = name;
  ws.Project_Dir = dir;
  ws.Set_Files();
  return 0;
}

std::vector<std::string> Load_Existing_Configuration(const std::filesystem::path &projects_dir) {
  std::vector<std::string> names;
  std::error_code ec;
  // A missing or unreadable projects folder gives an empty list, not an error.
  std::filesystem::directory_iterator it(projects_dir, ec);
  if (ec)
    return names;
  for (const auto &entry : it) {
    std::error_code e;
    if (entry.is_directory(e))
      names.push_back(utf8_from_path(entry.path().filename()));
  }
  return names;
}

int Search_Open_Conf(const std::vector<std::string> &list, const std::string &name) {
  // "Plant" and "PLANT" both become "PLANT" and match; the first index in list order wins.
  const std::string wanted = to_upper_ascii(name);
  for (std::size_t i = 0; i < list.size(); ++i)
    if (to_upper_ascii(list[i]) == wanted)
      return static_cast<int>(i);
  return -1;
}

std::string active_configuration_name(const Workspace &ws) {
  if (ws.Project_Dir.empty())
    return {};
  return utf8_from_path(ws.Project_Dir.lexically_relative(ws.Projects_Dir));
}

int OpenConfState::show(const Workspace &ws) {
  SL = Load_Existing_Configuration(ws.Projects_Dir);
  int found = Search_Open_Conf(SL, active_configuration_name(ws));
  // With an empty list, found stays -1 and Name_Conf keeps its value.
  if (found < 0 && !SL.empty())
    found = 0;
  if (found >= 0)
    Name_Conf = SL[static_cast<std::size_t>(found)];
  return found;
}

void activate_configuration(Workspace &ws, const std::string &name) {
  ws.Project_Name = name;
  // Cleared rather than set to the projects folder itself.
  if (name.empty())
    ws.Project_Dir.clear();
  else
    ws.Project_Dir = ws.Projects_Dir / path_from_utf8(name);
  ws.Set_Files();
}

} // namespace tessitor
