/*
 * Builds the XML operations document for the updater and manages its file on disk.
 * operations_file_text writes fixed header elements, then calls add_operation once for each image
 * that the request's option selects. Compile_XML_Parameter_New_Boot writes that text atomically
 * into a folder. note_earlier_operations_file and restore_operations_file work as a pair around an
 * update attempt: the first records the file's earlier bytes, the second puts them back or removes
 * the new file.
 */
#include "update/operations_file.h"

#include <sstream>

#include <pugixml.hpp>

#include "common/configuration_folder.h"
#include "common/paths.h"
#include "common/xml_document.h"

namespace tessitor {

namespace {

// The values the updater passes on to the device; the configurator does not
// interpret them, so they are written exactly as the updater expects them.
struct OperationValues {
  std::filesystem::path file;
  const char *start_address;
  const char *bank_type;
  const char *write_css;
};

void add_text(pugi::xml_node parent, const char *name, const std::string &value) {
  pugi::xml_node n = parent.append_child(name);
  // An empty value leaves an empty element rather than dropping it, so every operation carries the
  // same elements in the same order.
  if (!value.empty())
    n.text().set(value.c_str());
}

// All elements are fixed texts except the file name, start address, bank type, CSS write flag,
// read back and the go-to-application flag.
void add_operation(pugi::xml_node operations, const OperationValues &v, bool read_back, bool last) {
  pugi::xml_node op = operations.append_child("Operation");
  add_text(op, "Ope_Protection_Enabled", "");
  add_text(op, "Ope_GoToBoot_Before", "0");
  add_text(op, "Ope_GoToApp_Before", "0");
  add_text(op, "Ope_IP_Address", "");
  add_text(op, "Ope_Port", "2008");
  add_text(op, "Ope_Port_Sec", "2007");
  add_text(op, "Ope_Erase_Memory", "0");
  add_text(op, "Ope_FileName", utf8_from_path(v.file));
  add_text(op, "Ope_Start_Address", v.start_address);
  add_text(op, "Ope_Memory_Type", "0");
  add_text(op, "Ope_Bank_Type", v.bank_type);
  add_text(op, "Ope_Read_Back", read_back ? "1" : "0");
  add_text(op, "Ope_Write_CSS", v.write_css);
  add_text(op, "Ope_Address_CSS", "0x07A00");
  add_text(op, "Ope_Command_CSS", "0x02");
  add_text(op, "Ope_Write_Internal_Data", "0");
  add_text(op, "Ope_WID_Address", "0x07810");
  add_text(op, "Ope_WID_Command", "0x02");
  add_text(op, "Ope_WID_Data", "0x00, 0x00, 0x00, 0x01");
  // Only the operation flagged last sends the device back to its application, so it returns there
  // once, after all images.
  add_text(op, "Ope_GoToApp_After", last ? "1" : "0");
}

} // namespace

std::string operations_file_text(const OperationsRequest &r) {
  pugi::xml_document doc;
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  pugi::xml_node root = doc.append_child("NetFlasher");
  add_text(root, "Version", "1000");
  add_text(root, "Title", "Veltrix - CT40210 NetFlasher");
  add_text(root, "IP_Address_Dev", r.ip_address);
  add_text(root, "Application_Port", "10000");
  add_text(root, "Boot_Port", "2008");
  add_text(root, "Boot_Port_Sec", "2007");
  add_text(root, "Address_Protection", "0x07800");
  pugi::xml_node protections = root.append_child("Protections");
  for (const char *p : {"0x1D0", "0x2CC", "0x2CD"})
    add_text(protections, "Protection", p);
  pugi::xml_node operations = root.append_child("Operations");

  // Option 1 gives one firmware operation passed last=true; option 0 gives firmware with
  // last=false, then bank1 and bank2, with bank2 last; option 2 gives the two bank operations. Any
  // other option leaves Operations empty.
  const bool firmware =
      r.option == Update_Firmware_And_Configuration || r.option == Update_Firmware;
  const bool configuration =
      r.option == Update_Firmware_And_Configuration || r.option == Update_Configuration;
  if (firmware)
    add_operation(operations, {r.master_dir / Firmware_Image_Name, "0x8000", "1", "1"}, r.read_back,
                  !configuration);
  if (configuration) {
    // Bank files come from the project's bin folder, the firmware image from the master folder.
    const std::filesystem::path bin = bin_path(r.project_dir);
    add_operation(operations, {bin / Bank1_File_Name, "0x07000", "2", "0"}, r.read_back, false);
    add_operation(operations, {bin / Bank2_File_Name, "0x80000", "2", "0"}, r.read_back, true);
  }
  std::ostringstream out;
  // The values are texts for the updater: no blank around them may change.
  doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  return out.str();
}

std::optional<Message> Compile_XML_Parameter_New_Boot(const OperationsRequest &request,
                                                      const std::filesystem::path &folder) {
  return write_file_atomic(folder / Operations_File_Name, operations_file_text(request));
}

EarlierOperationsFile note_earlier_operations_file(const std::filesystem::path &folder) {
  EarlierOperationsFile earlier;
  earlier.path = folder / Operations_File_Name;
  FileRead read = read_regular_file(earlier.path);
  // Missing and unreadable are kept apart: existed with no text means the file was there but its
  // bytes could not be read.
  earlier.existed = !read.missing;
  earlier.text = std::move(read.bytes);
  return earlier;
}

std::optional<Message> restore_operations_file(const EarlierOperationsFile &earlier) {
  // The earlier bytes are rewritten whole through the same atomic write as the new file.
  if (earlier.text)
    return write_file_atomic(earlier.path, *earlier.text);
  // An earlier file that could not be read cannot be put back; the new one
  // is at least a complete document.
  if (earlier.existed)
    return std::nullopt;
  std::error_code ec;
  // With no earlier file the new one is removed; a removal that finds no file reports no error
  // code.
  std::filesystem::remove(earlier.path, ec);
  if (ec)
    return placed(utf8_from_path(earlier.path), system_error_message(ec));
  return std::nullopt;
}

OperationsRequest operations_request(const Workspace &ws, const std::string &ip_address, int option,
                                     bool read_back) {
  OperationsRequest r;
  r.ip_address = ip_address;
  r.option = option;
  r.read_back = read_back;
  // Only the two folders are taken from the workspace; every other value comes from the caller.
  r.master_dir = ws.Master_Dir;
  r.project_dir = ws.Project_Dir;
  return r;
}

} // namespace tessitor
