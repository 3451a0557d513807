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

// Every present document, checked, in order. When every one passes, the
// image builder's own refusals follow (the images are built, not written):
// a refusal is one more result with an empty file name, whose message is the
// builder's, so a configuration the check passes always builds.
std::vector<DocumentCheckResult> check_configuration_documents(const std::filesystem::path &dir,
                                                               const TextTable &texts);

// The first document that fails or cannot be read, as the build stops at it;
// nullopt when every present document passes. Its message names the file.
struct ConfigurationRefusal {
  DocumentCheck::Status status = DocumentCheck::Status::failed;
  std::string message; // "<file>: <message>"
};
// `built`, when given, receives the images the check built, so step 5 need
// not build them again.
std::optional<ConfigurationRefusal> check_before_build(const std::filesystem::path &dir,
                                                       const TextTable &texts,
                                                       BuildOutcome *built = nullptr);
// The same over the folder's documents already loaded from config_dir, so
// each is parsed once for the checks and the build.
std::optional<ConfigurationRefusal> check_before_build(const std::filesystem::path &config_dir,
                                                       const ConfigurationDocuments &documents,
                                                       const TextTable &texts,
                                                       BuildOutcome *built = nullptr);

} // namespace tessitor
