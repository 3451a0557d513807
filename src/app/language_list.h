// The language pages of the options dialog: which language files are offered
// and what one page of six shows.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "i18n/text_table.h"

namespace tessitor {

constexpr int languages_per_page = 6;

// The file names ("Deutsch.lng") of the language files in the folder, sorted
// without regard to case. Only regular files the user can read and write are
// offered: read-only files and folders are left out.
std::vector<std::string> Create_Lang_List(const std::filesystem::path &language_dir);

// The same over the user's folder (first, with the rule above) and the folders
// installed with the program after it. Installed files are read-only by
// nature, so they are offered without that rule; a user's file of the same
// name hides the installed one.
std::vector<std::string> Create_Lang_List(const std::vector<std::filesystem::path> &dirs);

struct Lang_Page {
  int page = 1;
  int pages = 0;
  bool prev_visible = false;
  bool next_visible = false;
  // The languages of the page's slots, in slot order; slot 1 stays on screen
  // even when this is empty, with nothing to choose.
  std::vector<std::string> names;
};

Lang_Page Update_Lang_Page(const std::vector<std::string> &languages, int page);

// The page after a click on Previous or Next (which stay on the first and last page).
int next_page(const std::vector<std::string> &languages, int page, bool forward);

// The language of slot `slot` (1 to 6) on the page, or nothing for an empty slot.
std::optional<std::string> slot_language(const std::vector<std::string> &languages, int page,
                                         int slot);

// "<language>.bmp", else "DefaultFlag.bmp", when either exists.
std::optional<std::filesystem::path> flag_picture(const std::filesystem::path &language_dir,
                                                  const std::string &language);
// The same over several folders: the language's own picture from the first
// folder that has it, else the first DefaultFlag.bmp.
std::optional<std::filesystem::path> flag_picture(const std::vector<std::filesystem::path> &dirs,
                                                  const std::string &language);

// "Do you want to change the Language from English to Deutsch?"
std::string language_question(const TextTable &texts, const std::string &from,
                              const std::string &to);

// "Page 1 / 1"
std::string page_caption(const TextTable &texts, const Lang_Page &page);

struct Option_Checks {
  bool update_enabled;
  bool check_enabled;
};

// The internet option governs the update option, and both govern the manual
// check; a disabled update option keeps its tick.
Option_Checks Update_CheckBox(bool internet, bool update);

} // namespace tessitor
