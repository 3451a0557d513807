/*
 * Tests the XML file that holds the request table. make_request_grid gives the blank 512-row,
 * 22-column grid. save_request_document writes the rows down to the first blank address as row
 * elements, each with all 22 attributes in a fixed order, followed by a version comment.
 * load_request_document reads the root's row children back into a grid, filling absent attributes
 * with defaults. Written files are read back with pugixml directly, so the writer is checked apart
 * from the loader.
 */
#include <gtest/gtest.h>

#include "snmp/request_document.h"
#include "support/english.h"
#include "support/temp_dir.h"

using namespace tessitor;

namespace {

// This is the order the writer gives the attributes, and also the grid's column order, with Enable
// as column 1.
const char *const attribute_order[] = {
    "Enable",    "IP_Address", "Version",      "Community_String", "OID",
    "Type",      "Mode",       "On_Change",    "On_Command",       "On_Timer",
    "Time",      "Position",   "Number_Bytes", "ConvertFrom",      "Cancel",
    "User",      "Auth_Pass",  "Priv_Pass",    "Security_Level",   "Auth_Mode",
    "Priv_Mode", "Mnemonic"};

// Parses what was written, independently of the loader under test.
pugi::xml_document read_back(const std::filesystem::path &path) {
  pugi::xml_document doc;
  // Comments are parsed so the trailing version comment can be found, and a whitespace-only body
  // is kept as a node so it would count among the root's children.
  EXPECT_TRUE(doc.load_file(path.c_str(), pugi::parse_default | pugi::parse_comments |
                                              pugi::parse_ws_pcdata_single));
  return doc;
}

} // namespace

TEST(RequestDocument, NewGridHas512EnabledEmptyRows) {
  Grid g = make_request_grid();
  ASSERT_EQ(g.row_count(), 512);
  ASSERT_EQ(g.column_count(), 22);
  for (int r : {1, 256, 512}) {
    EXPECT_EQ(g.cell(r, rq_enable), "Y");
    for (int c = 2; c <= 22; ++c)
      EXPECT_EQ(g.cell(r, c), "") << r << "," << c;
  }
  const GridColumn &pos = g.column(rq_position);
  // The Position list offers the 1440 values 0 to 1439, the same range the rules accept.
  ASSERT_EQ(pos.items.size(), 1440u);
  EXPECT_EQ(pos.items.front(), "0");
  EXPECT_EQ(pos.items.back(), "1439");
}

TEST(RequestDocument, RowWithOnlyAnAddressIsWrittenEnabledWith21EmptyAttributes) {
  test::TempDir dir;
  Grid g = make_request_grid();
  g.cell(1, rq_ip_address) = "192.168.1.10";
  // An empty optional from save means the write succeeded.
  ASSERT_FALSE(save_request_document({g}, dir / "SNMP_Manager.xml"));

  pugi::xml_document doc = read_back(dir / "SNMP_Manager.xml");
  pugi::xml_node root = doc.first_child();
  EXPECT_STREQ(root.name(), "SNMP_Manager_Access");
  EXPECT_EQ(root.next_sibling().type(), pugi::node_comment);
  EXPECT_STREQ(root.next_sibling().value(), "SW_VERSION = 1.004");
  // Only row 1 has an address, so one row is written and rows 2 to 512 are not.
  ASSERT_EQ(std::distance(root.children().begin(), root.children().end()), 1);
  pugi::xml_node row = root.child("row");
  int i = 0;
  for (pugi::xml_attribute a : row.attributes()) {
    ASSERT_LT(i, 22);
    EXPECT_STREQ(a.name(), attribute_order[i]);
    // Enable keeps its default Y, the address is as set, and the other 20 attributes are written
    // present and empty.
    const char *expected = i == 0 ? "Y" : i == 1 ? "192.168.1.10" : "";
    EXPECT_STREQ(a.value(), expected) << a.name();
    ++i;
  }
  EXPECT_EQ(i, 22);
}

TEST(RequestDocument, BlankAddressEndsTheTable) {
  test::TempDir dir;
  Grid g = make_request_grid();
  g.cell(1, rq_ip_address) = "10.0.0.1";
  g.cell(2, rq_ip_address) = "10.0.0.2";
  // Blanks and tabs alone count as a blank address, so the table ends at row 2 and row 4 is never
  // written.
  g.cell(3, rq_ip_address) = " \t ";
  g.cell(4, rq_ip_address) = "10.0.0.4";
  EXPECT_EQ(request_table_length(g), 2);
  ASSERT_FALSE(save_request_document({g}, dir / "r.xml"));
  pugi::xml_document doc = read_back(dir / "r.xml");
  std::vector<std::string> ips;
  for (pugi::xml_node row : doc.first_child().children("row"))
    ips.push_back(row.attribute("IP_Address").value());
  EXPECT_EQ(ips, (std::vector<std::string>{"10.0.0.1", "10.0.0.2"}));
}

TEST(RequestDocument, LoadTakesMissingValuesAndOnlyRowsUnderTheRoot) {
  test::TempDir dir;
  // The root's name is not checked and only its row children are read, so the other element, the
  // nested row and the Extra attribute are all ignored.
  test::write_file(dir / "r.xml",
                   "<?xml version=\"1.0\"?>\n"
                   "<Anything>\n"
                   "  <row IP_Address=\"1.2.3.4\" Enable=\"\" OID=\" 1.3 \" Extra=\"x\"/>\n"
                   "  <other IP_Address=\"9.9.9.9\"/>\n"
                   "  <group><row IP_Address=\"8.8.8.8\"/></group>\n"
                   "  <row IP_Address=\"5.6.7.8\"/>\n"
                   "</Anything>\n"
                   "<!-- SW_VERSION = 1.004 -->\n");
  DocumentLoad<RequestDocument> load = load_request_document(dir / "r.xml");
  ASSERT_EQ(load.status, LoadStatus::ok) << load.error;
  const Grid &g = load.document.requests;
  EXPECT_TRUE(load.warnings.empty());

  EXPECT_EQ(g.cell(1, rq_enable), ""); // present but empty stays empty
  // Values are taken untrimmed.
  EXPECT_EQ(g.cell(1, rq_oid), " 1.3 ");
  EXPECT_EQ(g.cell(2, rq_ip_address), "5.6.7.8");
  EXPECT_EQ(g.cell(2, rq_enable), "Y");
  // Absent attributes take the editor defaults: Enable is Y, ConvertFrom is None, the four check
  // boxes are N, and the rest are empty.
  EXPECT_EQ(g.cell(2, rq_conversion), "None");
  for (int c : {rq_on_change, rq_on_command, rq_on_timer, rq_cancel})
    EXPECT_EQ(g.cell(2, c), "N") << c;
  for (int c : {rq_version, rq_time, rq_position, rq_security_level, rq_mnemonic})
    EXPECT_EQ(g.cell(2, c), "") << c;
  // Rows past those read keep the blank-grid state.
  EXPECT_EQ(g.cell(3, rq_ip_address), "");
  EXPECT_EQ(g.cell(3, rq_enable), "Y");
  EXPECT_EQ(g.cell(7, rq_mnemonic), "");
}

TEST(RequestDocument, RoundTripKeepsEveryValueExactly) {
  test::TempDir dir;
  Grid g = make_request_grid();
  // A disabled row whose fields would not pass validation is kept as it is.
  const char *values[22] = {"N",         " 1.2.3 ",    "7",   "a&b<\"c\">", "1..x", "Int",
                            "Get",       "Y",          "",    "N",          "-5",   "1439",
                            "2000",      "Float * 10", "Y",   "ü user",     "p",    "  ",
                            "Auth Priv", "SHA",        "AES", "Mnémonic ✓"};
  // Markup characters in Community_String, untrimmed and all-blank values, and non-ASCII text must
  // all come back byte for byte.
  for (int c = 1; c <= 22; ++c)
    g.cell(1, c) = values[c - 1];
  g.cell(2, rq_ip_address) = "1.1.1.1";
  ASSERT_FALSE(save_request_document({g}, dir / "r.xml"));
  DocumentLoad<RequestDocument> loaded = load_request_document(dir / "r.xml");
  ASSERT_EQ(loaded.status, LoadStatus::ok);
  const Grid &back = loaded.document.requests;
  for (int c = 1; c <= 22; ++c)
    EXPECT_EQ(back.cell(1, c), values[c - 1]) << c;
  EXPECT_EQ(back.cell(2, rq_ip_address), "1.1.1.1");
  // Row 1 is disabled yet still counts, so the table runs to row 2.
  EXPECT_EQ(request_table_length(back), 2);
}

TEST(RequestDocument, MissingAndMalformedDocuments) {
  test::TempDir dir;
  DocumentLoad<RequestDocument> none = load_request_document(dir / "none.xml");
  // A missing file has its own status and still gives a blank grid.
  EXPECT_EQ(none.status, LoadStatus::missing);
  EXPECT_EQ(none.document.requests.cell(1, rq_ip_address), "");
  EXPECT_EQ(none.document.requests.cell(1, rq_enable), "Y");

  test::write_file(dir / "bad.xml", "<SNMP_Manager_Access><row IP_Address=\"1.1.1.1\"/>\n"
                                    "<row IP_Address=\"2.2.2.2\"/><row IP_Address=\"3.3.3.3\" <");
  DocumentLoad<RequestDocument> load = load_request_document(dir / "bad.xml");
  EXPECT_EQ(load.status, LoadStatus::malformed);
  EXPECT_NE(compose_english(load.error).find("line 2"), std::string::npos) << load.error;
  // partial is set because the parse stopped part way, and line and column locate the break.
  EXPECT_TRUE(load.partial);
  EXPECT_EQ(load.line, 2);
  EXPECT_GT(load.column, 0);
  const Grid &g = load.document.requests;
  // The rows read before the fault stay in the grid.
  EXPECT_EQ(g.cell(1, rq_ip_address), "1.1.1.1");
  EXPECT_EQ(g.cell(2, rq_ip_address), "2.2.2.2");
  EXPECT_EQ(g.cell(4, rq_ip_address), "");
}

TEST(RequestDocument, RowsBeyond512AreCutWithAWarning) {
  test::TempDir dir;
  std::string xml = "<SNMP_Manager_Access>";
  for (int i = 1; i <= 515; ++i)
    xml += "<row IP_Address=\"10.0." + std::to_string(i / 256) + "." + std::to_string(i % 256) +
           "\"/>";
  xml += "</SNMP_Manager_Access>";
  test::write_file(dir / "r.xml", xml);
  DocumentLoad<RequestDocument> load = load_request_document(dir / "r.xml");
  ASSERT_EQ(load.status, LoadStatus::ok);
  const Grid &g = load.document.requests;
  ASSERT_EQ(load.warnings.size(), 1u);
  // The warning names both the document's count and the limit.
  EXPECT_NE(compose_english(load.warnings[0]).find("515"), std::string::npos) << load.warnings[0];
  EXPECT_NE(compose_english(load.warnings[0]).find("512"), std::string::npos) << load.warnings[0];
  EXPECT_EQ(g.cell(512, rq_ip_address), "10.0.2.0");
  EXPECT_EQ(request_table_length(g), 512);

  // Exactly 512 rows fit without a warning.
  xml = "<SNMP_Manager_Access>";
  for (int i = 1; i <= 512; ++i)
    xml += "<row IP_Address=\"10.0.0.1\"/>";
  xml += "</SNMP_Manager_Access>";
  test::write_file(dir / "r.xml", xml);
  EXPECT_TRUE(load_request_document(dir / "r.xml").warnings.empty());
}

TEST(RequestDocument, FailedWriteIsReported) {
  test::TempDir dir;
  // A folder in the way of the file cannot be replaced, not even by root.
  test::write_file(dir / "SNMP_Manager.xml" / "keep", "x");
  Grid g = make_request_grid();
  g.cell(1, rq_ip_address) = "1.1.1.1";
  auto error = save_request_document({g}, dir / "SNMP_Manager.xml");
  ASSERT_TRUE(error);
  // save returns the error rather than throwing, and its text names the target file.
  EXPECT_NE(compose_english(*error).find("SNMP_Manager.xml"), std::string::npos) << *error;
  // The save leaves the folder's content as it was.
  EXPECT_EQ(test::read_file_bytes(dir / "SNMP_Manager.xml" / "keep"), "x");
  int entries = 0;
  for ([[maybe_unused]] const auto &e : std::filesystem::directory_iterator(dir.path()))
    ++entries;
  EXPECT_EQ(entries, 1); // no temporary file left behind
}
