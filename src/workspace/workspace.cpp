/*
 * Derives the workspace folders from a data place, and the document paths of the active
 * configuration from Project_Dir. The three document paths are plain fields, so Set_Files has to
 * run again whenever Project_Dir changes.
 */
#include "workspace/workspace.h"

namespace tessitor {

Workspace::Workspace(std::filesystem::path exe_dir) : Workspace(portable_data_place(exe_dir)) {}

Workspace::Workspace(const DataPlace &place)
    : Exe_Dir(place.exe_dir), Data_Dir(place.data_dir), Data_Layout(place.layout) {
  if (!place.shipped_dir.empty())
    Shipped_Language_Dir = place.shipped_dir / "LANGUAGE";
  if (!Data_Dir.empty()) {
    Master_Dir = Data_Dir / "MASTER";
    Projects_Dir = Data_Dir / "PROJECTS";
    Language_Dir = Data_Dir / "LANGUAGE";
  }
}

std::vector<std::filesystem::path> Workspace::language_dirs() const {
  std::vector<std::filesystem::path> dirs;
  if (!Language_Dir.empty())
    dirs.push_back(Language_Dir);
  // The shipped folder is added only when it differs from the user's, so one folder is never
  // searched twice.
  if (!Shipped_Language_Dir.empty() && Shipped_Language_Dir != Language_Dir)
    dirs.push_back(Shipped_Language_Dir);
  return dirs;
}

void Workspace::Set_Files() {
  // While no configuration is active the paths are never used: steps 2 to 5
  // are refused.
  if (Project_Dir.empty()) {
    ParGen_File.clear();
    MQTT_Set_Topic_File.clear();
    SNMP_Manager_File.clear();
    return;
  }
  ParGen_File = par_gen_path(Project_Dir);
  MQTT_Set_Topic_File = topic_path(Project_Dir);
  SNMP_Manager_File = request_path(Project_Dir);
}

} // namespace tessitor
