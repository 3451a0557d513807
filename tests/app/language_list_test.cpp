/*
 * Tests the language helpers on files in fresh temporary folders: listing .lng files from one or
 * several folders, and choosing a flag picture with a default fallback. Also covered are splitting
 * the list into pages of six with prev/next visibility, the enabled state of the update check
 * boxes, and the question and page caption texts. The paging tests use generated names L1.lng
 * onwards.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/language_list.h"
#include "support/case_names.h"
#include "support/temp_dir.h"

namespace tessitor {
namespace {

using test::TempDir;
using test::write_file;

// Returns count names, L1.lng, L2.lng and so on, in ascending order.
std::vector<std::string> numbered(int count) {
  std::vector<std::string> v;
  for (int i = 1; i <= count; ++i)
    v.push_back("L" + std::to_string(i) + ".lng");
  return v;
}

TEST(LanguageList, OffersWritableLanguageFilesSortedWithoutRegardToCase) {
  TempDir dir;
  for (const char *name : {"English.lng", "deutsch.lng", "Francais.lng", "Alpha.LNG", "notes.txt"})
    write_file(dir / name, "STR0000 = x\r\n");
  std::filesystem::permissions(dir / "Francais.lng", std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::group_read |
                                                         std::filesystem::perms::others_read);
  std::filesystem::create_directory(dir / "Folder.lng");
  // From one folder, only writable files ending in .lng, in either case, are offered. The
  // read-only Francais.lng, the folder Folder.lng and notes.txt drop out. The rest are sorted
  // ignoring case, so deutsch falls between Alpha and English.
  EXPECT_EQ(Create_Lang_List(dir.path()),
            (std::vector<std::string>{"Alpha.LNG", "deutsch.lng", "English.lng"}));
  EXPECT_TRUE(Create_Lang_List(dir / "missing").empty());
}

TEST(LanguageList, InstalledLanguagesAreOfferedBesideTheUsersOwn) {
  TempDir user, shipped;
  write_file(user / "Deutsch.lng", "STR0000 = Anfang\r\n");
  write_file(shipped / "Deutsch.lng", "STR0000 = Beginn\r\n");
  write_file(shipped / "Italiano.lng", "STR0000 = Inizio\r\n");
  // Installed files are read-only, yet they are what an installed copy offers.
  std::filesystem::permissions(shipped / "Italiano.lng", std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::group_read |
                                                             std::filesystem::perms::others_read);
  const std::vector<std::filesystem::path> dirs{user.path(), shipped.path()};
  // With several folders, a name found in both appears once. A read-only file is offered here,
  // unlike in the single-folder list above.
  EXPECT_EQ(Create_Lang_List(dirs), (std::vector<std::string>{"Deutsch.lng", "Italiano.lng"}));

  write_file(shipped / "Italiano.bmp", "BM");
  write_file(shipped / "DefaultFlag.bmp", "BM");
  // Italiano has its own picture, so that picture wins. Deutsch has none and gets DefaultFlag.bmp.
  // Once the first folder also has a DefaultFlag.bmp, that copy is preferred to the second
  // folder's.
  EXPECT_EQ(flag_picture(dirs, "Italiano"), shipped / "Italiano.bmp");
  EXPECT_EQ(flag_picture(dirs, "Deutsch"), shipped / "DefaultFlag.bmp");
  write_file(user / "DefaultFlag.bmp", "BM");
  EXPECT_EQ(flag_picture(dirs, "Deutsch"), user / "DefaultFlag.bmp");
}

struct PageCase {
  int count, page;
  int pages;
  bool prev, next;
  std::vector<std::string> names;
};
// Six names per page, so the page count is count divided by six, rounded up: 13 names give 3
// pages, and page 2 shows L7 to L12. Prev shows after page 1 and next before the last page. Zero
// names give zero pages.
const PageCase page_cases[] = {
    {0, 1, 0, false, false, {}}, // "Page 1 / 0": no later page to go to
    {2, 1, 1, false, false, {"L1", "L2"}},
    {6, 1, 1, false, false, {"L1", "L2", "L3", "L4", "L5", "L6"}},
    {7, 1, 2, false, true, {"L1", "L2", "L3", "L4", "L5", "L6"}},
    {7, 2, 2, true, false, {"L7"}},
    {13, 2, 3, true, true, {"L7", "L8", "L9", "L10", "L11", "L12"}},
};
using LanguagePages = testing::TestWithParam<PageCase>;

TEST_P(LanguagePages, PagesOfSix) {
  const PageCase &c = GetParam();
  SCOPED_TRACE(std::to_string(c.count) + " files, page " + std::to_string(c.page));
  const Lang_Page p = Update_Lang_Page(numbered(c.count), c.page);
  EXPECT_EQ(p.pages, c.pages);
  EXPECT_EQ(p.prev_visible, c.prev);
  EXPECT_EQ(p.next_visible, c.next);
  EXPECT_EQ(p.names, c.names);
}
INSTANTIATE_TEST_SUITE_P(Cases, LanguagePages, testing::ValuesIn(page_cases),
                         [](const testing::TestParamInfo<PageCase> &info) {
                           return std::to_string(info.param.count) + "_files_page_" +
                                  std::to_string(info.param.page);
                         });

TEST(LanguageList, PagesOfSix) {
  const auto seven = numbered(7);
  // next_page moves one page forward or back but is clamped between 1 and the page count.
  // slot_language takes a page and a 1-based slot and is empty past the last name.
  EXPECT_EQ(next_page(seven, 1, true), 2);
  EXPECT_EQ(next_page(seven, 2, true), 2);
  EXPECT_EQ(next_page(seven, 2, false), 1);
  EXPECT_EQ(next_page(seven, 1, false), 1);
  EXPECT_EQ(slot_language(seven, 2, 1), "L7");
  EXPECT_EQ(slot_language(seven, 2, 2), std::nullopt);
  EXPECT_EQ(slot_language({}, 1, 1), std::nullopt);
}

TEST(LanguageList, FlagPictureFallsBackToTheDefaultFlag) {
  TempDir dir;
  // With neither picture present there is no result. The language's own picture, once written, is
  // preferred to the default.
  EXPECT_EQ(flag_picture(dir.path(), "Deutsch"), std::nullopt);
  write_file(dir / "DefaultFlag.bmp", "BM");
  EXPECT_EQ(flag_picture(dir.path(), "Deutsch"), dir / "DefaultFlag.bmp");
  write_file(dir / "Deutsch.bmp", "BM");
  EXPECT_EQ(flag_picture(dir.path(), "Deutsch"), dir / "Deutsch.bmp");
}

struct CheckBoxRule {
  bool internet, update, update_enabled, check_enabled;
};
// The update box is enabled only when internet is on. The check box is enabled only when internet
// and update are both on.
const CheckBoxRule check_box_rules[] = {
    {false, false, false, false},
    {false, true, false, false},
    {true, false, true, false},
    {true, true, true, true},
};
using LanguageCheckBoxes = testing::TestWithParam<CheckBoxRule>;

TEST_P(LanguageCheckBoxes, QuestionPageCaptionAndCheckBoxRules) {
  const CheckBoxRule &r = GetParam();
  const Option_Checks c = Update_CheckBox(r.internet, r.update);
  EXPECT_EQ(c.update_enabled, r.update_enabled);
  EXPECT_EQ(c.check_enabled, r.check_enabled);
}
INSTANTIATE_TEST_SUITE_P(Cases, LanguageCheckBoxes, testing::ValuesIn(check_box_rules),
                         [](const testing::TestParamInfo<CheckBoxRule> &info) {
                           return std::string(info.param.internet ? "internet" : "no_internet") +
                                  (info.param.update ? "_update" : "_no_update");
                         });

TEST(LanguageList, QuestionPageCaptionAndCheckBoxRules) {
  TextTable t;
  Fill_English_Texts(t);
  EXPECT_EQ(language_question(t, "English", "Deutsch"),
            "Do you want to change the Language from English to Deutsch?");
  // An empty list still reports page 1 of 0 pages.
  EXPECT_EQ(page_caption(t, Update_Lang_Page({}, 1)), "Page 1 / 0");
}

} // namespace
} // namespace tessitor
