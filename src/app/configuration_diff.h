// What differs between two configuration folders, by meaning rather than by
// text: the communication keys by name with the window's captions, the topic
// and request rows cell by cell with the column titles, rows added or
// removed at the end of a table, a document present on one side only, and
// certificate files whose content differs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "i18n/text_table.h"

namespace tessitor {

struct ConfigCell {
  std::string name;  // attribute name
  std::string title; // column title, or the attribute name of a carried column
  std::string value;
};

struct ConfigChange {
  // image_field: no document value differs in meaning, but the image builder
  // reads the documents differently, and this field of an image differs
  // (document "bank1.bin" or "bank2.bin", name the field, caption its offset).
  enum class Kind { value, row_added, row_removed, only_old, only_new, image_field };
  Kind kind = Kind::value;
  std::string document; // "ParGen.xml", "MQTT_Set_Topic.xml", "SNMP_Manager.xml", "Certificates"
  std::string table;    // "MQTT_Publish", "MQTT_Subscribe", "MQTT_Options" or empty
  std::string table_caption;
  int row = 0;         // 1-based table row, 0 for keys
  std::string name;    // key, attribute or option name
  std::string caption; // what the window calls it
  std::string old_value, new_value;
  std::vector<ConfigCell> cells; // the non-empty cells of a row added or removed
};

struct ConfigDiff {
  std::vector<ConfigChange> changes;
  std::vector<std::string> warnings; // what loading noticed (a missing table element)
  bool same() const { return changes.empty(); }
};

struct ConfigDiffOutcome {
  bool ok = false;
  std::string error; // a document that cannot be read
  ConfigDiff diff;
};

// Compares the documents of two configuration folders. When no document
// value differs in meaning, both folders are built as the device would get
// them and every image field that differs is listed, so two folders whose
// images differ are never called the same; a folder that cannot be built is
// a warning.
ConfigDiffOutcome diff_configurations(const std::filesystem::path &old_dir,
                                      const std::filesystem::path &new_dir, const TextTable &texts);

// One line per change, in document order; empty when the folders are the same.
std::string format_config_diff_text(const ConfigDiff &diff, const std::filesystem::path &old_dir,
                                    const std::filesystem::path &new_dir, const TextTable &texts);
// {"kind": "configuration", "same", "changes": [...]}
std::string format_config_diff_json(const ConfigDiff &diff);

} // namespace tessitor
