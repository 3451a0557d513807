/*
 * Tests how the settings file is read and saved. read_settings fills a Workspace from the XML file
 * in the workspace folder and reports whether the file was missing, malformed or read. When the
 * file is missing or malformed, it resets the fields to defaults. Save_Setting writes every field
 * back in a fixed element order and returns nullopt on success. It returns a value instead when
 * the file cannot be written. The parameterized rows pin down the reading rules one at a time.
 */
#include <gtest/gtest.h>

#include "app/settings.h"
#include "common/xml_document.h"
#include "support/case_names.h"
#include "support/temp_dir.h"

using namespace tessitor;

namespace {

// Each test gets its own temporary folder and a Workspace rooted in it, so no test sees another
// test's settings file; write() puts raw text where read_settings looks for the file.
struct SettingsTest : ::testing::Test {
  test::TempDir dir;
  Workspace ws{dir.path()};
  void write(const std::string &xml) { test::write_file(dir / "Tessitor.xml", xml); }
};

// Every container and value is set here and all four flags are "1", so one read is enough to check
// that each Workspace field is filled.
const char *full_file = "<Conf_Settings><lastproj><projectname>Line 1</projectname></lastproj>"
                        "<lastipadd><ipaddress>10.0.0.7</ipaddress></lastipadd>"
                        "<lastlang><language>Italiano</language></lastlang>"
                        "<lastinternet><enable_internet>1</enable_internet>"
                        "<enable_update>1</enable_update>"
                        "<enable_jump_field_tables>1</enable_jump_field_tables>"
                        "<Double_Click_Auto_Size>1</Double_Click_Auto_Size></lastinternet>"
                        "</Conf_Settings>";

} // namespace

TEST_F(SettingsTest, FoldersAreCreatedNextToTheExecutable) {
  create_workspace_folders(ws);
  for (const char *name : {"MASTER", "PROJECTS", "LANGUAGE"})
    EXPECT_TRUE(std::filesystem::is_directory(dir / name)) << name;
}

TEST_F(SettingsTest, NoFileGivesDefaultsAndSavingWritesThemAll) {
  // These fields are set away from their defaults first, so the checks below show that a missing
  // file resets them rather than leaving them as they were.
  ws.Project_Name = "x";
  ws.Enable_Update = true;
  EXPECT_EQ(read_settings(ws), SettingsRead::missing);
  EXPECT_EQ(ws.Project_Name, "");
  EXPECT_EQ(ws.Last_IP_Address, "192.168.2.205");
  EXPECT_EQ(ws.Language, "English");
  EXPECT_FALSE(ws.Enable_Update);

  ASSERT_EQ(Save_Setting(ws), std::nullopt);
  auto d = load_document(dir / "Tessitor.xml");
  ASSERT_TRUE(d.ok());
  pugi::xml_node r = d.root();
  EXPECT_STREQ(r.name(), "Conf_Settings");
  EXPECT_STREQ(r.child("lastproj").child("projectname").text().get(), "");
  EXPECT_STREQ(r.child("lastipadd").child("ipaddress").text().get(), "192.168.2.205");
  EXPECT_STREQ(r.child("lastlang").child("language").text().get(), "English");
  // Saving after a missing file still writes all four containers, in the order lastproj,
  // lastipadd, lastlang, lastinternet, with each flag written as "0".
  std::vector<std::string> order;
  for (pugi::xml_node c : r.children())
    order.push_back(c.name());
  EXPECT_EQ(order, (std::vector<std::string>{"lastproj", "lastipadd", "lastlang", "lastinternet"}));
  std::vector<std::string> flags;
  for (pugi::xml_node f : r.child("lastinternet").children())
    flags.push_back(std::string(f.name()) + "=" + f.text().get());
  EXPECT_EQ(flags,
            (std::vector<std::string>{"enable_internet=0", "enable_update=0",
                                      "enable_jump_field_tables=0", "Double_Click_Auto_Size=0"}));
}

TEST_F(SettingsTest, RoundTrip) {
  write(full_file);
  ASSERT_EQ(read_settings(ws), SettingsRead::read);
  EXPECT_EQ(ws.Project_Name, "Line 1");
  EXPECT_EQ(ws.Last_IP_Address, "10.0.0.7");
  EXPECT_EQ(ws.Language, "Italiano");
  EXPECT_TRUE(ws.Enable_Internet && ws.Enable_Update && ws.Jump_Field_Tables &&
              ws.Auto_Size_Columns);
  ASSERT_EQ(Save_Setting(ws), std::nullopt);
  // A fresh Workspace reads what was just saved, so equal values show that the file itself kept
  // them.
  Workspace again{dir.path()};
  read_settings(again);
  EXPECT_EQ(again.Project_Name, "Line 1");
  EXPECT_TRUE(again.Auto_Size_Columns);
}

namespace {

// Each row gives the XML to read and the values expected afterwards; Jump_Field_Tables is expected
// false in every row.
struct ReadingCase {
  const char *name;
  std::string xml;
  std::string project, ip, language;
  bool internet, update;
};
// A missing container keeps its default. A flag counts only when its text is exactly "1", so
// "true" and " 1" stay off. The root's name is not checked. A declaration or comment before the
// root is skipped. Values are not trimmed, and an empty language stays empty instead of falling
// back. A value outside its container is ignored.
const ReadingCase reading_cases[] = {
    {"missing containers",
     "<Conf_Settings><lastlang><language>Deutsch</language></lastlang></Conf_Settings>", "",
     "192.168.2.205", "Deutsch", false, false},
    {"only update set",
     "<Conf_Settings><lastinternet><enable_update>1</enable_update></lastinternet></"
     "Conf_Settings>",
     "", "192.168.2.205", "English", false, true},
    {"flag texts other than 1",
     "<Conf_Settings><lastinternet><enable_internet>true</enable_internet><enable_update> "
     "1</enable_update></lastinternet></Conf_Settings>",
     "", "192.168.2.205", "English", false, false},
    {"another root name", "<Other><lastproj><projectname>p</projectname></lastproj></Other>", "p",
     "192.168.2.205", "English", false, false},
    {"declaration and comment first",
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!-- x "
     "--><Conf_Settings><lastipadd><ipaddress>1.2.3.4</ipaddress></lastipadd></Conf_Settings>",
     "", "1.2.3.4", "English", false, false},
    {"values are not trimmed",
     "<Conf_Settings><lastproj><projectname> a "
     "</projectname></lastproj><lastlang><language></language></lastlang></Conf_Settings>",
     " a ", "192.168.2.205", "", false, false},
    {"value element outside its container",
     "<Conf_Settings><projectname>p</projectname></Conf_Settings>", "", "192.168.2.205", "English",
     false, false},
};
// Deriving from SettingsTest gives every row its own temporary folder.
class SettingsReading : public SettingsTest, public testing::WithParamInterface<ReadingCase> {};

} // namespace

TEST_P(SettingsReading, ReadingRules) {
  const ReadingCase &c = GetParam();
  write(c.xml);
  // A new Workspace per row means no value is left over from the fixture's ws.
  Workspace w{dir.path()};
  EXPECT_EQ(read_settings(w), SettingsRead::read) << c.name;
  EXPECT_EQ(w.Project_Name, c.project) << c.name;
  EXPECT_EQ(w.Last_IP_Address, c.ip) << c.name;
  EXPECT_EQ(w.Language, c.language) << c.name;
  EXPECT_EQ(w.Enable_Internet, c.internet) << c.name;
  EXPECT_EQ(w.Enable_Update, c.update) << c.name;
  EXPECT_FALSE(w.Jump_Field_Tables) << c.name;
}
INSTANTIATE_TEST_SUITE_P(Cases, SettingsReading, testing::ValuesIn(reading_cases),
                         test::named_by(&ReadingCase::name));

TEST_F(SettingsTest, MalformedFileGivesDefaults) {
  // The root is never closed, so the file cannot be parsed.
  write("<Conf_Settings><lastproj><projectname>p</projectname></lastproj>");
  // The Language set before reading must come back as "English", which shows that a malformed file
  // resets values instead of keeping them.
  ws.Language = "Italiano";
  EXPECT_EQ(read_settings(ws), SettingsRead::malformed);
  EXPECT_EQ(ws.Project_Name, "");
  EXPECT_EQ(ws.Language, "English");
  // Saving replaces the broken file with a well-formed one, so the next read succeeds.
  ASSERT_EQ(Save_Setting(ws), std::nullopt);
  EXPECT_EQ(read_settings(ws), SettingsRead::read);
}

TEST_F(SettingsTest, UnwritableFolderIsReported) {
  // The root user ignores file permissions, so the test cannot make the folder unwritable and is
  // skipped.
  if (geteuid() == 0)
    GTEST_SKIP() << "permissions do not stop root";
  // The owner keeps read and search rights but loses write, so the settings file cannot be created
  // and Save_Setting must return an error.
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read |
                                               std::filesystem::perms::owner_exec);
  EXPECT_NE(Save_Setting(ws), std::nullopt);
}

TEST_F(SettingsTest, SettingsFileThatIsAFolderIsReported) {
  // A folder stands where the settings file belongs, so writing the file fails.
  std::filesystem::create_directories(dir / "Tessitor.xml" / "inside");
  EXPECT_NE(Save_Setting(ws), std::nullopt);
}
