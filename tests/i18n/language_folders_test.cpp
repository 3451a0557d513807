/*
 * Tests how language files and flag pictures are found across folders searched in order, the
 * user's folder before the shipped one. The fixture only names the two folders inside a temporary
 * directory, and each test writes the files it needs.
 */
#include <gtest/gtest.h>

#include "i18n/language_folders.h"
#include "support/temp_dir.h"

using namespace tessitor;
namespace fs = std::filesystem;

namespace {

struct LanguageFoldersTest : ::testing::Test {
  test::TempDir dir;
  fs::path user = dir / "user/LANGUAGE", shipped = dir / "share/LANGUAGE";
  // Search order: the user's folder first, so its files win over shipped ones of the same name.
  std::vector<fs::path> dirs{user, shipped};
};

std::vector<std::string> names(const std::vector<LanguageFile> &files) {
  std::vector<std::string> out;
  for (const auto &f : files)
    out.push_back(f.file_name);
  return out;
}

} // namespace

TEST_F(LanguageFoldersTest, ListJoinsBothFoldersAndTheUsersFileWins) {
  test::write_file(user / "Deutsch.lng", "STR0000 = Beginn (mine)\n");
  test::write_file(user / "italiano.lng", "");
  test::write_file(user / "notes.txt", "");
  test::write_file(shipped / "Deutsch.lng", "STR0000 = Beginn\n");
  test::write_file(shipped / "Francais.lng", "");
  test::write_file(shipped / "Deutsch.bmp", "BM");
  fs::create_directories(shipped / "Folder.lng");

  const auto files = list_language_files(dirs);
  // Only regular files ending in .lng appear, once per name and in this order; Folder.lng, the
  // .bmp picture and notes.txt are left out.
  EXPECT_EQ(names(files),
            (std::vector<std::string>{"Deutsch.lng", "Francais.lng", "italiano.lng"}));
  EXPECT_EQ(files[0].path, user / "Deutsch.lng");
  EXPECT_EQ(files[1].path, shipped / "Francais.lng");

  // Flag pictures are looked up the same way.
  EXPECT_EQ(find_language_resource(dirs, "Deutsch.bmp"), shipped / "Deutsch.bmp");
  // A picture found in no folder gives an empty path.
  EXPECT_EQ(find_language_resource(dirs, "DefaultFlag.bmp"), fs::path());
}

TEST_F(LanguageFoldersTest, MissingFoldersGiveAnEmptyList) {
  EXPECT_TRUE(list_language_files(dirs).empty());
}

TEST_F(LanguageFoldersTest, SelectLanguageSearchesTheUsersFolderFirst) {
  test::write_file(shipped / "Deutsch.lng", "STR0000 = Beginn\n");
  TextTable table;
  std::string language = "Deutsch";
  Select_Language(table, dirs, language);
  EXPECT_EQ(language, "Deutsch");
  EXPECT_EQ(table[0], "Beginn");

  test::write_file(user / "Deutsch.lng", "STR0000 = Anfang\n");
  Select_Language(table, dirs, language);
  // A file added to the user's folder takes over on the next selection, replacing the shipped
  // text.
  EXPECT_EQ(table[0], "Anfang");

  // An unknown language is reset to English, and the table gets the built-in texts.
  language = "Klingon";
  Select_Language(table, dirs, language);
  EXPECT_EQ(language, "English");
  EXPECT_EQ(table[0], "Begin");
}
