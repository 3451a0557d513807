/*
 * Tests reading and writing ParGen.xml. par_gen_keys fixes the 126 element names, their order and
 * their defaults. load_par_gen_document decodes each element by its key's kind, and
 * save_par_gen_document writes every key in table order followed by a version comment. The tests
 * write raw XML, load it, and compare single values, saved bytes, or whole documents with ==.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "params/par_gen_document.h"
#include "support/case_names.h"
#include "support/english.h"
#include "support/temp_dir.h"

using namespace tessitor;
using tessitor::test::read_file_bytes;
using tessitor::test::TempDir;
using tessitor::test::write_file;

namespace {

// A Par_Gen document with the given children, written as raw text.
std::string par_gen_xml(const std::string &children) {
  // Appends the same version comment the save writes, so the loaded text looks like a saved file.
  return "<Par_Gen>" + children + "</Par_Gen><!--SW_VERSION = 1.004-->";
}

// A load that is not ok is a non-fatal failure, so the test still gets the returned document to
// check.
ParGenDocument load_text(const TempDir &dir, const std::string &xml) {
  write_file(dir / "ParGen.xml", xml);
  DocumentLoad<ParGenDocument> l = load_par_gen_document(dir / "ParGen.xml");
  EXPECT_EQ(l.status, LoadStatus::ok) << l.error;
  return l.document;
}

} // namespace

TEST(ParGenKeys, TableShape) {
  const auto &keys = par_gen_keys();
  ASSERT_EQ(keys.size(), 126u);
  EXPECT_EQ(keys[0].name, "Select_Device");
  EXPECT_EQ(keys[35].name, "Ethernet_IP1");
  EXPECT_EQ(keys[35].control, "E_Ethernet_IP1");
  EXPECT_EQ(keys[49].control, "E_WiFi2_IP1_IP1");
  EXPECT_EQ(keys[49].default_new, "192");
  EXPECT_EQ(keys[52].default_new, "100");
  EXPECT_EQ(keys[89].name, "WiFi_Channel");
  EXPECT_EQ(keys[99].name, "NTP_Poll_Time");
  EXPECT_EQ(keys[113].name, "SNMP_Manager_Name_of_Station");
  EXPECT_EQ(keys[125].name, "GSM_GPRS_MAIN_SIM");
  // Each name must map back to its own index, which also requires every name to be distinct.
  for (std::size_t i = 0; i < keys.size(); ++i)
    EXPECT_EQ(par_gen_key_position(keys[i].name), static_cast<int>(i));
}

TEST(ParGenDocument, SaveWritesEveryKeyInOrderWithTheCommentLast) {
  TempDir dir;
  ParGenDocument d = ParGenDocument::new_configuration();
  d.set("Eth_Conn_Device_Name", " ");
  d.set("Select_Device", "7"); // no selection
  ASSERT_FALSE(save_par_gen_document(d, dir / "ParGen.xml"));

  std::string bytes = read_file_bytes(dir / "ParGen.xml");
  // The saved file has no XML declaration: the root starts at the first byte.
  EXPECT_EQ(bytes.find("<?xml"), std::string::npos);
  EXPECT_EQ(bytes.rfind("<Par_Gen>", 0), 0u);
  // The comment is 25 characters long. find_last_not_of skips any trailing line ends and lands on
  // its last '>', and stepping back 24 takes exactly the comment.
  std::string tail = bytes.substr(bytes.find_last_not_of("\r\n") - 24, 25);
  EXPECT_EQ(tail, "<!--SW_VERSION = 1.004-->");

  pugi::xml_document doc;
  // parse_comments keeps the trailing comment as a node, and parse_ws_pcdata_single keeps the lone
  // space of Eth_Conn_Device_Name as text.
  ASSERT_TRUE(doc.load_string(bytes.c_str(), pugi::parse_default | pugi::parse_comments |
                                                 pugi::parse_ws_pcdata_single));
  pugi::xml_node root = doc.first_child();
  EXPECT_STREQ(root.name(), "Par_Gen");
  EXPECT_EQ(root.next_sibling().type(), pugi::node_comment);
  EXPECT_STREQ(root.next_sibling().value(), "SW_VERSION = 1.004");
  EXPECT_FALSE(root.next_sibling().next_sibling());
  std::vector<std::string> names;
  for (pugi::xml_node c : root.children())
    names.push_back(c.name());
  ASSERT_EQ(names.size(), 126u);
  for (std::size_t i = 0; i < names.size(); ++i)
    EXPECT_EQ(names[i], par_gen_keys()[i].name) << i;
  EXPECT_STREQ(root.child("Select_Device").text().get(), "-1");
  EXPECT_STREQ(root.child("Eth_Conn_Device_Name").text().get(), " ");
  EXPECT_STREQ(root.child("MQTT_Server_Port").text().get(), "1883");
  EXPECT_STREQ(root.child("WiFi_Channel").text().get(), "1");
  EXPECT_STREQ(root.child("GSM_GPRS_MAIN_SIM").text().get(), "SIM 1");
  EXPECT_STREQ(root.child("SNMP_Manager_Name_of_Station").text().get(), "devicename1");
  // A new configuration saves NTP_Poll_Time with no text.
  EXPECT_FALSE(root.child("NTP_Poll_Time").first_child());
}

TEST(ParGenDocument, NewConfigurationAndMissingKeyDefaults) {
  TempDir dir;
  // A missing file loads as missing with the new-configuration value of 10 for the send time, and
  // loading does not create the file.
  DocumentLoad<ParGenDocument> none = load_par_gen_document(dir / "ParGen.xml");
  EXPECT_EQ(none.status, LoadStatus::missing);
  EXPECT_EQ(none.document.value("MQTT_ASync_Send_Time"), "10");
  EXPECT_FALSE(std::filesystem::exists(dir / "ParGen.xml"));

  // A file holding everything but the send time shows it empty.
  pugi::xml_document doc = encode_par_gen_document(ParGenDocument::new_configuration());
  pugi::xml_node root = doc.child("Par_Gen");
  // A file that lacks the key gives it an empty value, not the new-configuration 10.
  root.remove_child("MQTT_ASync_Send_Time");
  doc.save_file((dir / "ParGen.xml").c_str());
  DocumentLoad<ParGenDocument> l = load_par_gen_document(dir / "ParGen.xml");
  ASSERT_EQ(l.status, LoadStatus::ok) << l.error;
  EXPECT_EQ(l.document.value("MQTT_ASync_Send_Time"), "");
  EXPECT_EQ(l.document.value("MQTT_Server_Port"), "1883");
}

namespace {

struct ValueCase {
  const char *key;
  const char *xml_text; // nullptr: element holds a child element
  const char *expected;
};
// Values decode by kind. Select_Device turns 7 into -1 and text or an empty value into 0.
// TLS_Enable reads "01" as 1 but MQTT_WillFlag reads it as 0. The auth types match without case to
// a fixed spelling, and anything unknown becomes "None". IP octets keep "008" as text, and escapes
// are decoded. An element holding a child element gives a value per key: 168 for Ethernet_IP2 and
// 0 for Select_Device.
const ValueCase value_cases[] = {
    {"Select_Device", "7", "-1"},
    {"Select_Device", "abc", "0"},
    {"Select_Device", "", "0"},
    {"Select_Device", "+2", "2"},
    {"Select_Device", "-1", "-1"},
    {"WiFi_Channel", "abc", "1"},
    {"WiFi_Channel", "0", "0"},
    {"WiFi_Max_Client", "9", "9"},
    {"WiFi_Max_Client", "10", "-1"},
    {"TLS_Enable", "01", "1"},
    {"TLS_Enable", "2", "0"},
    {"TLS_Enable", "x", "0"},
    {"MQTT_WillFlag", "01", "0"},
    {"MQTT_WillFlag", "1", "1"},
    {"MQTT_WillFlag", "", "0"},
    {"GSM_GPRS_AUTHTYPE", "pap", "PAP"},
    {"GSM_GPRS_AUTHTYPE", "X", "None"},
    {"GSM_GPRS_AUTHTYPE", "", "None"},
    {"GSM_GPRS_AUTHTYPE_2", "pap OR chap", "PAP or CHAP"},
    {"GSM_GPRS_MAIN_SIM", "sim 2", "SIM 2"},
    {"Ethernet_IP1", "008", "008"},
    {"Ethernet_IP1", "", ""},
    {"Eth_Conn_Device_Name", " ", " "},
    {"MQTT_Password", "a&lt;b", "a<b"},
    {"Ethernet_IP2", nullptr, "168"},
    {"Select_Device", nullptr, "0"},
};
using ParGenValue = testing::TestWithParam<ValueCase>;

} // namespace

// Wraps the case's text in an element named after the key, or a child element when xml_text is
// nullptr.
TEST_P(ParGenValue, ValuesDecodeByKind) {
  const ValueCase &c = GetParam();
  TempDir dir;
  std::string inner = c.xml_text ? c.xml_text : "<x>1</x>";
  ParGenDocument d =
      load_text(dir, par_gen_xml("<" + std::string(c.key) + ">" + inner + "</" + c.key + ">"));
  EXPECT_EQ(d.value(c.key), c.expected) << c.key << " = " << inner;
}
INSTANTIATE_TEST_SUITE_P(Cases, ParGenValue, testing::ValuesIn(value_cases),
                         [](const testing::TestParamInfo<ValueCase> &info) {
                           const ValueCase &c = info.param;
                           return test::numbered(testing::TestParamInfo<std::string>(
                               std::string(c.key) + " " + (c.xml_text ? c.xml_text : "element"),
                               info.index));
                         });

// A declaration and a comment before the root are accepted. An unknown element is dropped, and of
// two Ethernet_IP4 elements the first is kept.
TEST(ParGenDocument, UnknownElementsAreDroppedAndTheRootMayFollowADeclaration) {
  TempDir dir;
  ParGenDocument d = load_text(dir, "<?xml version=\"1.0\" encoding=\"utf-8\"?><!-- old -->" +
                                        par_gen_xml("<Modbus_Speed>9600</Modbus_Speed>"
                                                    "<Ethernet_IP4>20</Ethernet_IP4>"
                                                    "<Ethernet_IP4>30</Ethernet_IP4>"
                                                    "<ethernet_ip3>5</ethernet_ip3>"));
  EXPECT_EQ(d.value("Ethernet_IP4"), "20"); // first of two counts
  // A missing Ethernet_IP3 reads as "0" while the missing send time reads empty, so the missing
  // default depends on the key.
  EXPECT_EQ(d.value("Ethernet_IP3"), "0");  // names are case-sensitive
  // A file that exists but lacks a key takes the missing default.
  EXPECT_EQ(d.value("MQTT_ASync_Send_Time"), "");

  ASSERT_FALSE(save_par_gen_document(d, dir / "ParGen.xml"));
  std::string bytes = read_file_bytes(dir / "ParGen.xml");
  EXPECT_EQ(bytes.find("Modbus_Speed"), std::string::npos);
  EXPECT_EQ(bytes.find("ethernet_ip3"), std::string::npos);
  EXPECT_NE(bytes.find("<Ethernet_IP4>20</Ethernet_IP4>"), std::string::npos);
  // Saving and reloading gives an equal document, so the dropped elements are gone for good.
  EXPECT_EQ(load_par_gen_document(dir / "ParGen.xml").document, d);
}

// Spaces at the ends, quotes, '&', angle brackets, leading zeros, a 40000-character value and
// multibyte UTF-8 all survive a save and reload unchanged.
TEST(ParGenDocument, RoundTripKeepsEveryValueExactly) {
  TempDir dir;
  ParGenDocument d = ParGenDocument::new_configuration();
  d.set("Eth_Conn_Device_Name", "  ");
  d.set("MQTT_Will_Message", " a \"b\" & <c> ");
  d.set("Ethernet_IP1", "008");
  d.set("GSM_GPRS_APN", std::string(40000, 'a'));
  d.set("WiFi_SSID", "Caf\xC3\xA9 \xF0\x9F\x98\x80");
  d.set_flag("TLS_Enable", true);
  d.set("GSM_GPRS_AUTHTYPE", "CHAP");
  ASSERT_FALSE(save_par_gen_document(d, dir / "ParGen.xml"));
  DocumentLoad<ParGenDocument> l = load_par_gen_document(dir / "ParGen.xml");
  ASSERT_EQ(l.status, LoadStatus::ok) << l.error;
  EXPECT_EQ(l.document, d);
}

using ParGenMalformed = testing::TestWithParam<const char *>;

// The three files are an unclosed element, a second root, and text that is not valid UTF-8. Each
// one leaves the new configuration with partial unset and a non-empty error.
TEST_P(ParGenMalformed, MalformedFileCarriesTheParserMessage) {
  const char *bad = GetParam();
  TempDir dir;
  write_file(dir / "ParGen.xml", bad);
  DocumentLoad<ParGenDocument> l = load_par_gen_document(dir / "ParGen.xml");
  EXPECT_EQ(l.status, LoadStatus::malformed) << bad;
  EXPECT_FALSE(l.error.empty());
  // Nothing read before the fault is taken: the window stays closed.
  EXPECT_FALSE(l.partial);
  EXPECT_EQ(l.document, ParGenDocument::new_configuration());
}
INSTANTIATE_TEST_SUITE_P(Cases, ParGenMalformed,
                         testing::Values("<Par_Gen><Select_Device>1</Par_Gen>",
                                         "<Par_Gen/><Other/>",
                                         "<Par_Gen><WiFi_SSID>\xE9</WiFi_SSID></Par_Gen>"),
                         test::numbered<const char *>);

TEST(ParGenDocument, SaveIntoAMissingFolderReportsTheFailure) {
  TempDir dir;
  // The missing folder is not created. The save returns a non-empty error message instead.
  auto error =
      save_par_gen_document(ParGenDocument::new_configuration(), dir / "gone" / "ParGen.xml");
  ASSERT_TRUE(error);
  EXPECT_FALSE(error->empty());
}
