// Putting a chosen TLS file into the configuration's Certificates folder,
// whose file names ParGen.xml stores.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "common/messages.h"
#include "i18n/text_table.h"

namespace tessitor {

inline constexpr const char *certificate_overwrite_question =
    "This file is already present in Certificates folder. Do you want to overwrite?";

// Creates the folder with its parents when missing; a failure shows later,
// when the copy into it fails.
void ensure_certificates_dir(const std::filesystem::path &certificates_dir);

// Copies `chosen` into the folder (asking before replacing a file of the same
// name) and answers the file name to store. Nothing to store (nullopt) when
// the chosen file does not exist, the user declines the overwrite or the copy
// fails (which is reported with texts 1116 and 1117 of `texts`).
std::optional<std::string> place_certificate(const std::filesystem::path &certificates_dir,
                                             const std::filesystem::path &chosen,
                                             Messages &messages, const TextTable &texts);

} // namespace tessitor
