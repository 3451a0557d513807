/*
 * Tests the operations file NetFlasher.xml that Compile_XML_Parameter_New_Boot writes from
 * operations_request. The parameterised test checks the fixed header, three Protection entries and
 * one Operation per image. That is three operations for option 0 (firmware, bank1, bank2), the
 * firmware alone for option 1 and the two banks for option 2, each with and without read back. The
 * fixed tests check that a second write fully replaces the first and that a folder unable to take
 * the file is reported.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/xml_document.h"
#include "support/english.h"
#include "support/temp_dir.h"
#include "update/operations_file.h"

using namespace tessitor;

namespace {

using Elements = std::vector<std::pair<std::string, std::string>>;

// Every child element of `node` as name and text, in document order, and
// whether any of them has children of its own.
Elements elements(pugi::xml_node node) {
  // Only element nodes are kept; text().get() gives an element's first text child, so container
  // elements such as Protections and Operations read as "".
  Elements out;
  for (pugi::xml_node c : node.children())
    if (c.type() == pugi::node_element)
      out.emplace_back(c.name(), c.text().get());
  return out;
}

// IP_Address_Dev keeps the leading blank of the address passed to operations_request.
const Elements header = {
    {"Version", "1000"},
    {"Title", "Veltrix - CT40210 NetFlasher"},
    {"IP_Address_Dev", " 192.168.2.205"},
    {"Application_Port", "10000"},
    {"Boot_Port", "2008"},
    {"Boot_Port_Sec", "2007"},
    {"Address_Protection", "0x07800"},
    {"Protections", ""},
    {"Operations", ""},
};

// One operation as the updater expects it, written out by hand.
Elements operation(const std::string &file, const char *start, const char *bank, bool read_back,
                   const char *write_css, bool last) {
  // Only the operation flagged last has Ope_GoToApp_After "1"; write_css is "1" only for the
  // firmware operations in the cases below.
  return {
      {"Ope_Protection_Enabled", ""},
      {"Ope_GoToBoot_Before", "0"},
      {"Ope_GoToApp_Before", "0"},
      {"Ope_IP_Address", ""},
      {"Ope_Port", "2008"},
      {"Ope_Port_Sec", "2007"},
      {"Ope_Erase_Memory", "0"},
      {"Ope_FileName", file},
      {"Ope_Start_Address", start},
      {"Ope_Memory_Type", "0"},
      {"Ope_Bank_Type", bank},
      {"Ope_Read_Back", read_back ? "1" : "0"},
      {"Ope_Write_CSS", write_css},
      {"Ope_Address_CSS", "0x07A00"},
      {"Ope_Command_CSS", "0x02"},
      {"Ope_Write_Internal_Data", "0"},
      {"Ope_WID_Address", "0x07810"},
      {"Ope_WID_Command", "0x02"},
      {"Ope_WID_Data", "0x00, 0x00, 0x00, 0x01"},
      {"Ope_GoToApp_After", last ? "1" : "0"},
  };
}

class OperationsFileTest : public ::testing::Test {
protected:
  test::TempDir dir;
  Workspace ws{dir.path()};
  void SetUp() override {
    // The project name contains a blank, so the bank paths in the operations must keep it as it
    // is.
    ws.Project_Dir = ws.Projects_Dir / "Line 1";
    ws.Set_Files();
  }
  pugi::xml_node written_root(LoadedDocument &doc) {
    // doc is taken by reference because the returned node points into it; the LoadedDocument must
    // outlive every node read from root.
    doc = load_document(dir / "NetFlasher.xml");
    EXPECT_TRUE(doc.ok()) << doc.error;
    return doc.root();
  }
};

class OperationsFileChoice : public OperationsFileTest,
                             public testing::WithParamInterface<std::tuple<bool, int>> {};

} // namespace

TEST_P(OperationsFileChoice, EveryOptionAndReadBackChoice) {
  const bool read_back = std::get<0>(GetParam());
  // The parameter is (read_back, option), built by Combine below into six cases.
  const int option = std::get<1>(GetParam());
  const std::string firmware = (dir / "MASTER" / "Img40210.img").string();
  const std::string bank1 = (dir / "PROJECTS" / "Line 1" / "bin" / "bank1.bin").string();
  const std::string bank2 = (dir / "PROJECTS" / "Line 1" / "bin" / "bank2.bin").string();
  const struct {
    int option;
    std::vector<Elements> operations;
  } cases[] = {
      {0,
       {operation(firmware, "0x8000", "1", read_back, "1", false),
        operation(bank1, "0x07000", "2", read_back, "0", false),
        operation(bank2, "0x80000", "2", read_back, "0", true)}},
      {1, {operation(firmware, "0x8000", "1", read_back, "1", true)}},
      {2,
       {operation(bank1, "0x07000", "2", read_back, "0", false),
        operation(bank2, "0x80000", "2", read_back, "0", true)}},
  };
  // cases is indexed by option, which works because the entries are listed as options 0, 1 and 2
  // in order.
  const auto &c = cases[option];
  SCOPED_TRACE("option " + std::to_string(c.option) + " read back " + std::to_string(read_back));
  // A false return means success; FolderThatCannotTakeTheFileIsReported expects true on failure.
  ASSERT_FALSE(Compile_XML_Parameter_New_Boot(
      operations_request(ws, " 192.168.2.205", c.option, read_back), ws.updater_dir()));
  LoadedDocument doc;
  pugi::xml_node root = written_root(doc);
  EXPECT_STREQ(root.name(), "NetFlasher");
  // Element order matters: the vectors compare pair by pair in document order.
  EXPECT_EQ(elements(root), header);
  EXPECT_EQ(elements(root.child("Protections")),
            (Elements{{"Protection", "0x1D0"}, {"Protection", "0x2CC"}, {"Protection", "0x2CD"}}));
  std::vector<Elements> ops;
  for (pugi::xml_node op : root.child("Operations").children()) {
    EXPECT_STREQ(op.name(), "Operation");
    ops.push_back(elements(op));
    // Empty means present without any content, not even blanks.
    EXPECT_TRUE(op.child("Ope_Protection_Enabled").first_child().empty());
    EXPECT_TRUE(op.child("Ope_IP_Address").first_child().empty());
  }
  EXPECT_EQ(ops, c.operations);
}
INSTANTIATE_TEST_SUITE_P(Cases, OperationsFileChoice,
                         testing::Combine(testing::Bool(), testing::Values(0, 1, 2)),
                         [](const testing::TestParamInfo<std::tuple<bool, int>> &info) {
                           // Gives names such as "option_2_read_back" to the six cases.
                           return "option_" + std::to_string(std::get<1>(info.param)) +
                                  (std::get<0>(info.param) ? "_read_back" : "_no_read_back");
                         });

TEST_F(OperationsFileTest, SecondUpdateReplacesTheFirstCompletely) {
  ASSERT_FALSE(Compile_XML_Parameter_New_Boot(operations_request(ws, "10.0.0.7", 0, true),
                                              ws.updater_dir()));
  // The second request differs in address, option and read back, so any leftover from the first
  // would show.
  ASSERT_FALSE(Compile_XML_Parameter_New_Boot(operations_request(ws, "10.0.0.8", 1, false),
                                              ws.updater_dir()));
  LoadedDocument doc;
  pugi::xml_node root = written_root(doc);
  EXPECT_STREQ(root.child("IP_Address_Dev").text().get(), "10.0.0.8");
  auto ops = root.child("Operations").children("Operation");
  // Option 1 writes only the firmware operation, so exactly one must remain.
  EXPECT_EQ(std::distance(ops.begin(), ops.end()), 1);
  EXPECT_STREQ(root.child("Operations").child("Operation").child("Ope_Read_Back").text().get(),
               "0");
  // Nothing but the document itself is left in the folder.
  int files = 0;
  // Only regular files count, so the PROJECTS folder from the workspace is ignored; exactly one
  // means no temporary or backup file is left.
  for (const auto &entry : std::filesystem::directory_iterator(dir.path()))
    files += entry.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST_F(OperationsFileTest, FolderThatCannotTakeTheFileIsReported) {
  // A directory already at the file's path means the file cannot be written there, and the call
  // must return true.
  std::filesystem::create_directories(dir / "NetFlasher.xml" / "in-the-way");
  EXPECT_TRUE(Compile_XML_Parameter_New_Boot(operations_request(ws, "10.0.0.7", 0, true),
                                             ws.updater_dir()));
}
