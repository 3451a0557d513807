// The process-wide record every window reads: the program's folders, the
// active configuration and its document paths, the remembered values and the
// shared text table and row clipboard.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/configuration_folder.h"
#include "i18n/text_table.h"
#include "workspace/data_place.h"

namespace tessitor {

// The address a device answers at as it leaves the factory: step 5 offers it
// until an update to another address has been sent.
inline constexpr const char *Default_Device_Address = "192.168.2.205";

struct Workspace {
  std::filesystem::path Exe_Dir;
  // Where MASTER, PROJECTS, LANGUAGE and Tessitor.xml live: Exe_Dir, or the
  // per-user data folder of an installed copy.
  std::filesystem::path Data_Dir;
  DataLayout Data_Layout = DataLayout::next_to_program;
  // Language files installed with the program; empty when there are none.
  // The user's own LANGUAGE folder comes first.
  std::filesystem::path Shipped_Language_Dir;
  std::filesystem::path Master_Dir;
  std::filesystem::path Projects_Dir;
  std::filesystem::path Language_Dir;

  std::string Project_Name;
  std::filesystem::path Project_Dir; // empty while no configuration is active

  std::string Last_IP_Address = Default_Device_Address;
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

  // Folders derived from the place (nothing is created here). A bare folder
  // is the portable place: everything next to it.
  explicit Workspace(std::filesystem::path exe_dir = {});
  explicit Workspace(const DataPlace &place);
  std::filesystem::path settings_file() const { return Data_Dir / "Tessitor.xml"; }
  // The folders searched for language files and flag pictures, in order.
  std::vector<std::filesystem::path> language_dirs() const;
  void Set_Files();
  std::filesystem::path certificates_dir() const { return certificates_path(Project_Dir); }
  // Where the network updater NetFlasher.exe is looked up and its operations
  // file NetFlasher.xml is written.
  std::filesystem::path updater_dir() const { return Data_Dir; }
};

} // namespace tessitor
