// The checks of a whole configuration folder: each present document loaded
// and validated as its window does on OK, in the order ParGen.xml,
// MQTT_Set_Topic.xml, SNMP_Manager.xml. Step 5 and `tessitor-cli build` run
// them before building, so no value reaches the device that an editor would
// have refused.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/document_check.h"
#include "i18n/text_table.h"
#include "image/image_builder.h"

namespace tessitor {

struct DocumentCheckResult {
  std::string file; // the document's file name
  DocumentCheck check;
};

// Every present document, checked, in order.
std::vector<DocumentCheckResult> check_configuration_documents(const std::filesystem::path &dir,
                                                               const TextTable &texts);

// The first document that fails or cannot be read, as the build stops at it;
// nullopt when every present document passes. Its message names the file.
struct ConfigurationRefusal {
  DocumentCheck::Status status = DocumentCheck::Status::failed;
  std::string message; // "<file>: <message>"
};
std::optional<ConfigurationRefusal> check_before_build(const std::filesystem::path &dir,
                                                       const TextTable &texts);
// The same, over documents already loaded for the build, so each is parsed
// once; an absent document is skipped as above.
std::optional<ConfigurationRefusal> check_before_build(const ConfigurationDocuments &documents,
                                                       const TextTable &texts);

} // namespace tessitor
