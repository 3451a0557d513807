/*
 * Builds the sorted list of language files that the options dialog offers, then cuts it into pages
 * of languages_per_page slots with captions and flag pictures. The single-folder version keeps
 * only regular ".lng" files the user can read and write. The multi-folder version applies that
 * rule to the first folder only and adds names from the later folders. All paging functions take
 * the same sorted list and a 1-based page number, and slot_language drops ".lng" from the name it
 * shows.
 */
#include "app/language_list.h"

#include <algorithm>
#include <system_error>

#include "common/paths.h"
#include "common/text.h"
#include "i18n/language_folders.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace tessitor {

namespace {

constexpr std::string_view lng = ".lng";

bool ends_with_lng(const std::string &name) {
  // The name must be longer than ".lng", so a file called just ".lng" is left out; "Deutsch.LNG"
  // counts because case is ignored.
  return name.size() > lng.size() &&
         iequals_ascii(std::string_view(name).substr(name.size() - lng.size()), lng);
}

// The counterpart of a file without the read-only attribute: a file nobody
// may write to is read-only, even for an administrator, who could write it
// anyway.
bool readable_and_writable(const std::filesystem::path &path) {
  std::error_code ec;
  const auto perms = std::filesystem::status(path, ec).permissions();
  if (ec)
    return false;
  using P = std::filesystem::perms;
  // When no write bit is set for anyone, the file counts as read-only, whoever runs the program.
  if ((perms & (P::owner_write | P::group_write | P::others_write)) == P::none)
    return false;
#ifndef _WIN32
  // access checks the rights of the user running the program, including owner and group.
  return ::access(path.c_str(), R_OK | W_OK) == 0;
#else
  // On Windows only the permission bits decide.
  return true;
#endif
}

std::string without_lng(const std::string &name) {
  // Expects the four-character suffix: "Deutsch.lng" gives "Deutsch".
  return name.substr(0, name.size() - lng.size());
}

} // namespace

std::vector<std::string> Create_Lang_List(const std::filesystem::path &language_dir) {
  std::vector<std::string> names;
  std::error_code ec;
  // The first iteration error ends the loop, and the names found so far are kept.
  for (std::filesystem::directory_iterator it(language_dir, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = utf8_from_path(it->path().filename());
    std::error_code type_ec;
    // type_ec is kept apart from ec, so an entry whose type cannot be read is skipped without
    // ending the loop.
    if (!ends_with_lng(name) || !it->is_regular_file(type_ec) || !readable_and_writable(it->path()))
      continue;
    names.push_back(name);
  }
  // The exact comparison breaks ties, so "Deutsch.lng" always sorts before "deutsch.lng".
  std::sort(names.begin(), names.end(), [](const std::string &a, const std::string &b) {
    const std::string ua = to_upper_ascii(a), ub = to_upper_ascii(b);
    return ua != ub ? ua < ub : a < b;
  });
  return names;
}

std::vector<std::string> Create_Lang_List(const std::vector<std::filesystem::path> &dirs) {
  if (dirs.empty())
    return {};
  std::vector<std::string> names = Create_Lang_List(dirs.front());
  for (std::size_t i = 1; i < dirs.size(); ++i)
    for (const auto &file : list_language_files({dirs[i]}))
      if (std::none_of(names.begin(), names.end(),
                       [&](const std::string &n) { return n == file.file_name; }))
        names.push_back(file.file_name);
  // Sorted again because names appended from later folders are out of order.
  std::sort(names.begin(), names.end(), [](const std::string &a, const std::string &b) {
    const std::string ua = to_upper_ascii(a), ub = to_upper_ascii(b);
    return ua != ub ? ua < ub : a < b;
  });
  return names;
}

Lang_Page Update_Lang_Page(const std::vector<std::string> &languages, int page) {
  const int count = static_cast<int>(languages.size());
  Lang_Page p;
  p.page = page;
  // Rounds up: 13 languages make (13+5)/6 = 3 pages; an empty list makes 0.
  p.pages = (count + languages_per_page - 1) / languages_per_page;
  p.prev_visible = page != 1;
  // Without any language there are no pages at all, and nothing to go to.
  p.next_visible = page < p.pages;
  // Slots past the end of the list add nothing; page 3 of 13 languages holds one name.
  for (int slot = 1; slot <= languages_per_page; ++slot)
    if (auto name = slot_language(languages, page, slot))
      p.names.push_back(*name);
  return p;
}

int next_page(const std::vector<std::string> &languages, int page, bool forward) {
  const int pages =
      (static_cast<int>(languages.size()) + languages_per_page - 1) / languages_per_page;
  // When the list is empty, pages is 0, so Next never moves.
  if (forward)
    return page < pages ? page + 1 : page;
  return page > 1 ? page - 1 : page;
}

std::optional<std::string> slot_language(const std::vector<std::string> &languages, int page,
                                         int slot) {
  // A page or slot out of range gives nothing instead of a bad index.
  if (page < 1 || slot < 1 || slot > languages_per_page)
    return std::nullopt;
  // Page 2, slot 3 gives index 1*6 + 3 - 1 = 8.
  const std::size_t i = static_cast<std::size_t>((page - 1) * languages_per_page + slot - 1);
  if (i >= languages.size())
    return std::nullopt;
  return without_lng(languages[i]);
}

std::optional<std::filesystem::path> flag_picture(const std::filesystem::path &language_dir,
                                                  const std::string &language) {
  std::error_code ec;
  for (const auto &candidate :
       {language_dir / path_from_utf8(language + ".bmp"), language_dir / "DefaultFlag.bmp"})
    if (std::filesystem::is_regular_file(candidate, ec))
      return candidate;
  return std::nullopt;
}

std::optional<std::filesystem::path> flag_picture(const std::vector<std::filesystem::path> &dirs,
                                                  const std::string &language) {
  std::error_code ec;
  for (const auto &dir : dirs)
    if (auto own = dir / path_from_utf8(language + ".bmp");
        std::filesystem::is_regular_file(own, ec))
      return own;
  // The language's own picture in any folder wins over a DefaultFlag.bmp in an earlier folder.
  for (const auto &dir : dirs)
    if (auto fallback = dir / "DefaultFlag.bmp"; std::filesystem::is_regular_file(fallback, ec))
      return fallback;
  return std::nullopt;
}

std::string language_question(const TextTable &texts, const std::string &from,
                              const std::string &to) {
  // Texts 316 to 318 are the sentence pieces before, between and after the two names.
  return texts[316] + from + texts[317] + to + texts[318];
}

std::string page_caption(const TextTable &texts, const Lang_Page &page) {
  return texts[305] + std::to_string(page.page) + texts[306] + std::to_string(page.pages);
}

Option_Checks Update_CheckBox(bool internet, bool update) {
  // The check needs both internet and update; the update option needs only internet.
  return {internet, internet && update};
}

} // namespace tessitor
