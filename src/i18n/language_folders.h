// Language files and flag pictures spread over several folders: the user's
// own LANGUAGE folder first, then the one installed with the program. A file
// in an earlier folder hides the file of the same name in a later one.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "i18n/text_table.h"

namespace tessitor {

struct LanguageFile {
  std::string file_name; // "Deutsch.lng"
  std::filesystem::path path;
};

// The regular *.lng files of the folders, sorted by name without regard to
// case; folders that are missing are skipped.
std::vector<LanguageFile> list_language_files(const std::vector<std::filesystem::path> &dirs);

// The path of file_name (UTF-8) in the first folder holding it, or an empty
// path. Used for language files and flag pictures alike.
std::filesystem::path find_language_resource(const std::vector<std::filesystem::path> &dirs,
                                             const std::string &file_name);

// Select_Language over several folders: the language's file from the first
// folder that has one; when none has it the name switches to "English" and
// the first English.lng found, if any, is loaded.
void Select_Language(TextTable &table, const std::vector<std::filesystem::path> &dirs,
                     std::string &language);

} // namespace tessitor
