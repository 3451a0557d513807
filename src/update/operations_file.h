// The operations file NetFlasher.xml that tells the maker's network updater
// what to send to the device.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "common/message.h"
#include "workspace/workspace.h"

namespace tessitor {

constexpr const char *Operations_File_Name = "NetFlasher.xml";
constexpr const char *Updater_Program_Name = "NetFlasher.exe";
constexpr const char *Firmware_Image_Name = "Img40210.img";

// The update options of the dialog's list, by item index.
enum Update_Option {
  Update_Firmware_And_Configuration = 0,
  Update_Firmware = 1,
  Update_Configuration = 2
};

struct OperationsRequest {
  std::string ip_address; // the address as typed, not reformatted
  int option = Update_Firmware_And_Configuration;
  bool read_back = true;
  std::filesystem::path master_dir;  // holds the firmware image
  std::filesystem::path project_dir; // its bin folder holds bank1.bin and bank2.bin
};

// The whole document text: the header elements, then one operation per
// image that the option sends (firmware; parameter image and table image),
// only the last of which sends the device back to its application.
std::string operations_file_text(const OperationsRequest &request);

// Writes the operations file into `folder` atomically, replacing any earlier
// one. Error message when it cannot be written.
std::optional<Message> Compile_XML_Parameter_New_Boot(const OperationsRequest &request,
                                                      const std::filesystem::path &folder);

// The operations file as it was before an update wrote its own, so that an
// attempt whose updater then cannot be started leaves nothing behind.
struct EarlierOperationsFile {
  std::filesystem::path path;
  bool existed = false;
  std::optional<std::string> text; // its bytes, when it existed and could be read
};
EarlierOperationsFile note_earlier_operations_file(const std::filesystem::path &folder);
// Puts the earlier file back (or removes the new one when there was none).
// Error message when that fails.
std::optional<Message> restore_operations_file(const EarlierOperationsFile &earlier);

// The request for the workspace's folders.
OperationsRequest operations_request(const Workspace &ws, const std::string &ip_address, int option,
                                     bool read_back);

} // namespace tessitor
