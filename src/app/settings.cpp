/*
 * Reads and writes the XML settings file and creates the working folders. The flag_keys table
 * pairs each XML element name with a bool member of Workspace through a pointer-to-member, so
 * defaulting, reading and writing the flags are each a single loop over it. read_settings() sets
 * every default first and then overrides only the values found. Save_Setting() builds a whole new
 * document and hands it to save_document_atomic.
 */
#include "app/settings.h"

#include <system_error>

#include "common/xml_document.h"

namespace tessitor {

namespace {

struct FlagKey {
  const char *name;
  // A pointer-to-member, applied as ws.*field, lets one loop reach any of the flags.
  bool Workspace::*field;
};
constexpr FlagKey flag_keys[] = {
    {"enable_internet", &Workspace::Enable_Internet},
    {"enable_update", &Workspace::Enable_Update},
    {"enable_jump_field_tables", &Workspace::Jump_Field_Tables},
    {"Double_Click_Auto_Size", &Workspace::Auto_Size_Columns},
};

void set_defaults(Workspace &ws) {
  ws.Project_Name.clear();
  ws.Last_IP_Address = Default_Device_Address;
  ws.Language = "English";
  // Every flag defaults to false.
  for (const auto &f : flag_keys)
    ws.*f.field = false;
}

// Text of root/container/value, or nullopt when either element is missing.
std::optional<std::string> value_of(pugi::xml_node root, const char *container, const char *value) {
  pugi::xml_node c = root.child(container);
  if (!c)
    return std::nullopt;
  pugi::xml_node v = c.child(value);
  if (!v)
    return std::nullopt;
  return std::string(v.text().get());
}

} // namespace

void create_workspace_folders(const Workspace &ws) {
  std::error_code data_ec;
  // The per-user folder, and the folders above it, may not exist yet.
  if (!ws.Data_Dir.empty() && !std::filesystem::is_directory(ws.Data_Dir, data_ec))
    std::filesystem::create_directories(ws.Data_Dir, data_ec);
  // These folders are created with create_directory, which does not make parents, so Data_Dir is
  // made first. Failures end up only in a local error_code.
  for (const auto *dir : {&ws.Master_Dir, &ws.Projects_Dir, &ws.Language_Dir}) {
    std::error_code ec;
    if (!std::filesystem::is_directory(*dir, ec))
      std::filesystem::create_directory(*dir, ec);
  }
}

SettingsRead read_settings(Workspace &ws) {
  // Defaults come first, so a missing or malformed file, which returns early, still leaves a
  // complete set of values.
  set_defaults(ws);
  LoadedDocument d = load_document(ws.settings_file());
  if (d.status == LoadStatus::missing)
    return SettingsRead::missing;
  if (!d.ok())
    return SettingsRead::malformed;
  pugi::xml_node root = d.root();
  if (auto v = value_of(root, "lastproj", "projectname"))
    ws.Project_Name = *v;
  if (auto v = value_of(root, "lastipadd", "ipaddress"))
    ws.Last_IP_Address = *v;
  if (auto v = value_of(root, "lastlang", "language"))
    ws.Language = *v;
  for (const auto &f : flag_keys) {
    auto v = value_of(root, "lastinternet", f.name);
    // Only the exact text "1" counts as true. A value such as "true", or a missing element, gives
    // false.
    ws.*f.field = v && *v == "1";
  }
  return SettingsRead::read;
}

std::optional<Message> Save_Setting(const Workspace &ws) {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("Conf_Settings");
  root.append_child("lastproj").append_child("projectname").text().set(ws.Project_Name.c_str());
  root.append_child("lastipadd").append_child("ipaddress").text().set(ws.Last_IP_Address.c_str());
  root.append_child("lastlang").append_child("language").text().set(ws.Language.c_str());
  pugi::xml_node flags = root.append_child("lastinternet");
  for (const auto &f : flag_keys)
    flags.append_child(f.name).text().set(ws.*f.field ? "1" : "0");
  return save_document_atomic(doc, ws.settings_file());
}

} // namespace tessitor
