/*
 * Tests creating, refusing, listing and preselecting configurations under the PROJECTS folder of a
 * temporary directory. The fixture tests share one Workspace, and SetUp creates its folders before
 * each test body. The refusal cases build their own Workspace instead, so an empty Project_Dir
 * after the call proves that nothing was activated.
 */
#include <gtest/gtest.h>

#include "app/configurations.h"
#include "app/settings.h"
#include "support/case_names.h"
#include "support/temp_dir.h"

using namespace tessitor;

namespace {
struct ConfigurationsTest : ::testing::Test {
  test::TempDir dir;
  // dir is declared before ws, so it is constructed first and its path is ready when ws is
  // initialised.
  Workspace ws{dir.path()};
  void SetUp() override { create_workspace_folders(ws); }
};

// Counts files and folders alike that sit directly inside p, without descending into subfolders.
std::size_t entries_in(const std::filesystem::path &p) {
  std::size_t n = 0;
  for ([[maybe_unused]] auto &e : std::filesystem::directory_iterator(p))
    ++n;
  return n;
}
} // namespace

TEST_F(ConfigurationsTest, NewConfigurationCreatesFoldersAndBecomesActive) {
  ASSERT_EQ(create_configuration(ws, "Line 1"), 0);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "PROJECTS" / "Line 1" / "bin"));
  EXPECT_EQ(entries_in(dir / "PROJECTS" / "Line 1"), 1u); // only bin: no file written
  EXPECT_EQ(ws.Project_Name, "Line 1");
  EXPECT_EQ(ws.Project_Dir, dir / "PROJECTS" / "Line 1");
  EXPECT_EQ(ws.ParGen_File, dir / "PROJECTS" / "Line 1" / "ParGen.xml");
  EXPECT_EQ(ws.SNMP_Manager_File, dir / "PROJECTS" / "Line 1" / "SNMP_Manager.xml");
}

TEST_F(ConfigurationsTest, NameIsUsedUntrimmed) {
  ASSERT_EQ(create_configuration(ws, " lead"), 0);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "PROJECTS" / " lead"));
  EXPECT_EQ(ws.Project_Name, " lead");
}

namespace {

struct RefusedName {
  std::string name;
  int text;
};
// The expected codes are 107 for the empty name and 106 when the folder already exists; beta is
// made in the test body for that case. Any name that is not one plain folder name gets 105. The
// NUL case uses the length constructor so the byte is kept.
const RefusedName refused_names[] = {
    {"", 107},
    {"beta", 106},
    {"a/b", 105},
    {"a\\b", 105},
    {".", 105},
    {"..", 105},
    {"../outside", 105},
    {"../evil", 105},
    {std::string("a\0b", 3), 105},
    // Longer than any file system allows for one name: refused by it.
    {std::string(300, 'x'), 105},
};
class ConfigurationsRefused : public ConfigurationsTest,
                              public testing::WithParamInterface<RefusedName> {};

} // namespace

TEST_P(ConfigurationsRefused, RefusedNames) {
  std::filesystem::create_directory(dir / "PROJECTS" / "beta");
  std::filesystem::create_directory(dir / "outside");
  const RefusedName &c = GetParam();
  Workspace w{dir.path()};
  EXPECT_EQ(create_configuration(w, c.name), c.text) << c.name;
  EXPECT_TRUE(w.Project_Dir.empty()) << c.name;
  // A refused name must leave nothing behind: no folder reached through .., and no folder for the
  // first part of a/b.
  EXPECT_FALSE(std::filesystem::exists(dir / "evil"));
  EXPECT_FALSE(std::filesystem::exists(dir / "PROJECTS" / "a"));
}
INSTANTIATE_TEST_SUITE_P(Cases, ConfigurationsRefused, testing::ValuesIn(refused_names),
                         test::numbered_by(&RefusedName::name));

TEST_F(ConfigurationsTest, PlainFileOfThatNameIsNoExistingConfiguration) {
  // Only a folder counts as an existing configuration; a file in the way
  // makes the folder impossible to create.
  test::write_file(dir / "PROJECTS" / "notes", "x");
  // A file in the way gives 105, not the 106 that an existing folder gives.
  EXPECT_EQ(create_configuration(ws, "notes"), 105);
  EXPECT_TRUE(ws.Project_Dir.empty());
}

using ConfigurationFolderName = testing::TestWithParam<const char *>;
using NotConfigurationFolderName = testing::TestWithParam<const char *>;

// Names that merely contain dots or start with them pass. Only the exact names . and .., names
// with either kind of slash, and the empty name fail.
TEST_P(ConfigurationFolderName, OnlyNamesOfOneFolderDirectlyUnderProjects) {
  const char *name = GetParam();
  EXPECT_TRUE(is_configuration_folder_name(name)) << name;
}
INSTANTIATE_TEST_SUITE_P(Cases, ConfigurationFolderName,
                         testing::Values("Line 1", " lead", "a.b", "..x"),
                         test::numbered<const char *>);

TEST_P(NotConfigurationFolderName, OnlyNamesOfOneFolderDirectlyUnderProjects) {
  const char *name = GetParam();
  EXPECT_FALSE(is_configuration_folder_name(name)) << name;
}
INSTANTIATE_TEST_SUITE_P(Cases, NotConfigurationFolderName,
                         testing::Values("", ".", "..", "../x", "a/b", "a\\b", "/abs"),
                         test::numbered<const char *>);

TEST_F(ConfigurationsTest, ListHoldsFoldersOnly) {
  std::filesystem::create_directory(dir / "PROJECTS" / "alpha");
  std::filesystem::create_directory(dir / "PROJECTS" / "BETA");
  test::write_file(dir / "PROJECTS" / "notes.txt", "x");
  // Files are skipped, and the returned order is not relied on. After sorting, BETA comes before
  // alpha because ASCII upper case sorts first. A missing folder yields an empty list rather than
  // an error.
  auto list = Load_Existing_Configuration(ws.Projects_Dir);
  std::sort(list.begin(), list.end());
  EXPECT_EQ(list, (std::vector<std::string>{"BETA", "alpha"}));
  EXPECT_TRUE(Load_Existing_Configuration(dir / "missing").empty());
}

TEST_F(ConfigurationsTest, OpenDialogPreselection) {
  std::filesystem::create_directory(dir / "PROJECTS" / "BETA");
  std::filesystem::create_directory(dir / "PROJECTS" / "alpha");
  OpenConfState open;
  // beta active, folder spelled BETA on disk: the disk's spelling is taken.
  activate_configuration(ws, "beta");
  // show reloads the folder list and returns the index to preselect. The active name beta matches
  // BETA without regard to case, and Name_Conf takes the spelling found on disk.
  int i = open.show(ws);
  ASSERT_GE(i, 0);
  EXPECT_EQ(open.SL[static_cast<std::size_t>(i)], "BETA");
  EXPECT_EQ(open.Name_Conf, "BETA");
  activate_configuration(ws, open.Name_Conf);
  EXPECT_EQ(ws.Project_Dir, dir / "PROJECTS" / "BETA");

  // Nothing active: the first entry.
  activate_configuration(ws, "");
  EXPECT_EQ(open.show(ws), 0);
  EXPECT_EQ(open.Name_Conf, open.SL[0]);

  // Empty list: the earlier choice stays.
  std::filesystem::remove(dir / "PROJECTS" / "BETA");
  std::filesystem::remove(dir / "PROJECTS" / "alpha");
  std::string before = open.Name_Conf;
  // show returns -1 for an empty list, so a caller must check for it before indexing SL.
  EXPECT_EQ(open.show(ws), -1);
  EXPECT_EQ(open.Name_Conf, before);
}

// Only ASCII letters are folded. The non-ASCII bytes of a key must equal the entry's bytes
// exactly, and an empty key matches no entry.
TEST(SearchOpenConf, FoldsAsciiOnly) {
  std::vector<std::string> list{"one", "Caf\xC3\xA9", "TWO"};
  EXPECT_EQ(Search_Open_Conf(list, "two"), 2);
  EXPECT_EQ(Search_Open_Conf(list, "CAF\xC3\xA9"), 1);
  EXPECT_EQ(Search_Open_Conf(list, "caf\xC3\x89"), -1);
  EXPECT_EQ(Search_Open_Conf(list, ""), -1);
}
