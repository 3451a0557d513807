// The process-wide record every window reads: the folders next to the
// executable, the active configuration and its document paths, the
// remembered values and the shared text table and row clipboard.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "i18n/text_table.h"

namespace tessitor {

struct Workspace {
  static constexpr const char *Window_Title =
      "Veltrix - Configurator CT40210 - SNMP Manager / MQTT ";
  static constexpr const char *Software_Code = "CT40210";
  static constexpr const char *Software_Desc = "SNMP Manager / MQTT - Converter";

  std::filesystem::path Exe_Dir;
  std::filesystem::path Master_Dir;
  std::filesystem::path Projects_Dir;
  std::filesystem::path Language_Dir;

  std::string Project_Name;
  std::filesystem::path Project_Dir; // empty while no configuration is active

  std::string Last_IP_Address = "192.168.2.205";
  std::string Language = "English";
  bool Enable_Internet = false;
  bool Enable_Update = false;
  bool Jump_Field_Tables = false;
  bool Auto_Size_Columns = false;

  int Last_Update_Option = 0;
  bool Last_Read_Back = true;

  std::filesystem::path ParGen_File;
  std::filesystem::path MQTT_Set_Topic_File;
  std::filesystem::path SNMP_Manager_File;

  std::vector<std::string> Row_Clipboard;
  TextTable Text_Table;

  bool active() const { return !Project_Dir.empty(); }

  // Folders derived from the executable's folder (nothing is created here).
  explicit Workspace(std::filesystem::path exe_dir = {});
  void Set_Files();
  std::filesystem::path certificates_dir() const { return Project_Dir / "Certificates"; }
  // Where the network updater NetFlasher.exe is looked up and its operations
  // file NetFlasher.xml is written.
  std::filesystem::path updater_dir() const { return Exe_Dir; }
};

} // namespace tessitor
