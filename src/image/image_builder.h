// Builds the two images the converter's firmware reads from a configuration
// folder's documents, and writes them as bank1.bin and bank2.bin.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/message.h"
#include "common/xml_document.h"

namespace tessitor {

class CellViews;
struct TopicRows;

// Device addresses and sizes of the images.
constexpr std::uint32_t SNMP_Area_Base = 0x80000;
constexpr std::uint32_t Topic_Area_Base = 0x90000;
constexpr std::size_t Bank2_Max_Size = 0x80000;

struct BuiltImages {
  std::vector<std::uint8_t> bank1, bank2;
  // The document row (from 1) of each request record, in table order:
  // disabled rows take no record. Not part of the images.
  std::vector<std::size_t> request_rows;
};

struct BuildOutcome {
  bool ok = false;
  bool unreadable = false; // refused because a document could not be read
  Message message;         // why the build was refused
  BuiltImages images;
};

// Reads ParGen.xml, SNMP_Manager.xml, MQTT_Set_Topic.xml and Certificates/
// from config_dir. A missing document leaves its defaults; a malformed one, a
// topic row the device cannot take, or images that would not fit the device's
// memory refuse the build with a message.
BuildOutcome Build_Images(const std::filesystem::path &config_dir);

// The three documents of a configuration folder, read and parsed once so the
// checks before a build and the build itself read the same bytes.
struct ConfigurationDocuments {
  LoadedDocument par_gen, topics, requests;
};
ConfigurationDocuments load_configuration_documents(const std::filesystem::path &config_dir);
// The table rows the checks read from those same documents, so the build
// need not read each row's attributes again. Each table is taken from its
// views only when they hold every row of the table in the file (the checks
// read at most the rows the editors show); a table they do not cover whole is
// read from the document, so the images never lack a row.
struct CheckedRows {
  const TopicRows *topics = nullptr;   // read from documents.topics
  const CellViews *requests = nullptr; // read from documents.requests
};
// The same build over documents already loaded from config_dir (its
// Certificates/ folder is still read from there).
BuildOutcome Build_Images(const std::filesystem::path &config_dir,
                          const ConfigurationDocuments &documents, CheckedRows checked = {});

// Writes bank1.bin and bank2.bin atomically into bin_dir (created when
// missing). The message why on failure.
std::optional<Message> Write_Bank_Files(const BuiltImages &images,
                                        const std::filesystem::path &bin_dir);

} // namespace tessitor
