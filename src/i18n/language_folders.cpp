/*
 * Lists and finds language files across an ordered list of folders, and loads the chosen one into
 * a text table. For a given file name, an earlier folder wins over a later one, both when listing
 * and when finding a file.
 */
#include "i18n/language_folders.h"

#include <algorithm>
#include <system_error>

#include "common/paths.h"
#include "common/text.h"

namespace tessitor {

std::vector<LanguageFile> list_language_files(const std::vector<std::filesystem::path> &dirs) {
  std::vector<LanguageFile> files;
  for (const auto &dir : dirs) {
    std::error_code ec;
    std::filesystem::directory_iterator it(dir, ec), end;
    // The error_code overloads do not throw; an unreadable folder, or a step that fails, ends the
    // scan of that folder only.
    for (; !ec && it != end; it.increment(ec)) {
      std::error_code type_ec;
      if (!it->is_regular_file(type_ec))
        continue;
      const auto &path = it->path();
      if (path.extension() != ".lng")
        continue;
      std::string name = utf8_from_path(path.filename());
      // Names are compared exactly, so a name that differs only in case is listed again.
      const bool hidden = std::any_of(files.begin(), files.end(),
                                      [&](const LanguageFile &f) { return f.file_name == name; });
      if (!hidden)
        files.push_back({std::move(name), path});
    }
  }
  // Sorts without regard to ASCII case and breaks ties by exact byte order, so English.lng comes
  // before english.lng.
  std::sort(files.begin(), files.end(), [](const LanguageFile &a, const LanguageFile &b) {
    const auto ua = to_upper_ascii(a.file_name), ub = to_upper_ascii(b.file_name);
    return ua != ub ? ua < ub : a.file_name < b.file_name;
  });
  return files;
}

std::filesystem::path find_language_resource(const std::vector<std::filesystem::path> &dirs,
                                             const std::string &file_name) {
  for (const auto &dir : dirs) {
    auto path = dir / path_from_utf8(file_name);
    std::error_code ec;
    if (std::filesystem::exists(path, ec))
      return path;
  }
  return {};
}

void Select_Language(TextTable &table, const std::vector<std::filesystem::path> &dirs,
                     std::string &language) {
  // Starting from English gives a filled table even when no file is found.
  Fill_English_Texts(table);
  if (const auto chosen = find_language_resource(dirs, language + ".lng"); !chosen.empty()) {
    // A file that is there but cannot be read leaves the English texts.
    Load_Language_File(table, chosen);
    return;
  }
  // The caller's language name is set to English when its file is missing, even if English.lng is
  // missing too.
  language = "English";
  if (const auto english = find_language_resource(dirs, "English.lng"); !english.empty())
    Load_Language_File(table, english);
}

} // namespace tessitor
