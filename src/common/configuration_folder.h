// What a configuration folder holds, by name: the three documents the
// editors write, the certificates the communication window copies in, and
// the bin folder with the two images and the copy of the last update. The
// firmware's updater and the engineers know these names, so they never change.
#pragma once

#include <filesystem>

namespace tessitor {

inline constexpr const char *Par_Gen_File_Name = "ParGen.xml";
inline constexpr const char *Topic_File_Name = "MQTT_Set_Topic.xml";
inline constexpr const char *Request_File_Name = "SNMP_Manager.xml";
inline constexpr const char *Certificates_Folder_Name = "Certificates";
inline constexpr const char *Bin_Folder_Name = "bin";
inline constexpr const char *Last_Update_Folder_Name = "last-update";
inline constexpr const char *Bank1_File_Name = "bank1.bin";
inline constexpr const char *Bank2_File_Name = "bank2.bin";

inline std::filesystem::path par_gen_path(const std::filesystem::path &config_dir) {
  return config_dir / Par_Gen_File_Name;
}
inline std::filesystem::path topic_path(const std::filesystem::path &config_dir) {
  return config_dir / Topic_File_Name;
}
inline std::filesystem::path request_path(const std::filesystem::path &config_dir) {
  return config_dir / Request_File_Name;
}
inline std::filesystem::path certificates_path(const std::filesystem::path &config_dir) {
  return config_dir / Certificates_Folder_Name;
}
// <config>/bin: where the images are written for the updater.
inline std::filesystem::path bin_path(const std::filesystem::path &config_dir) {
  return config_dir / Bin_Folder_Name;
}
// <config>/bin/last-update: the copy of the images last sent to the device.
inline std::filesystem::path last_update_path(const std::filesystem::path &config_dir) {
  return bin_path(config_dir) / Last_Update_Folder_Name;
}

} // namespace tessitor
