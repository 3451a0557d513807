#include "app/workspace.h"

namespace tessitor {

Workspace::Workspace(std::filesystem::path exe_dir) : Exe_Dir(std::move(exe_dir)) {
  if (!Exe_Dir.empty()) {
    Master_Dir = Exe_Dir / "MASTER";
    Projects_Dir = Exe_Dir / "PROJECTS";
    Language_Dir = Exe_Dir / "LANGUAGE";
  }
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
  ParGen_File = Project_Dir / "ParGen.xml";
  MQTT_Set_Topic_File = Project_Dir / "MQTT_Set_Topic.xml";
  SNMP_Manager_File = Project_Dir / "SNMP_Manager.xml";
}

} // namespace tessitor
