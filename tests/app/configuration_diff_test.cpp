/*
 * Tests that the configuration diff reports what a maintainer would see change between two copies
 * of the example configuration. Each fixture copies the example into folders A and B of a
 * temporary directory, and each test edits only B. The tests compare the formatted text or JSON of
 * diff_configurations against exact expected output. The command-line tests run the tool's diff
 * and build commands and expect diff's exit codes: 0 when alike, 1 when different, 2 when the call
 * cannot be answered.
 */
#include "app/configuration_diff.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/case_names.h"
#include "support/cli_runner.h"
#include "support/examples.h"
#include "support/temp_dir.h"

using namespace tessitor;
using namespace tessitor::test;
namespace fs = std::filesystem;

namespace {

// Read once at namespace scope and shared by every test; tests never edit it, since each fixture
// works on its own copies.
const fs::path demo = demo_configuration();

// Two copies of the example configuration; B is edited by each test.
class ConfigDiffTest : public ::testing::Test {
protected:
  TempDir tmp;
  // a and b are built from tmp, so tmp must stay declared above them, because members are
  // initialized in declaration order.
  fs::path a = tmp / "A", b = tmp / "B";
  TextTable texts;

  void SetUp() override {
    Fill_English_Texts(texts);
    // The copies are made fresh for each test, so one test's edits to B never reach another test.
    fs::copy(demo, a, fs::copy_options::recursive);
    fs::copy(demo, b, fs::copy_options::recursive);
  }
  // Replaces the first occurrence of `from` in B's file.
  void edit(const std::string &file, const std::string &from, const std::string &to) {
    std::string s = read_file_bytes(b / file);
    const auto at = s.find(from);
    // ASSERT inside a void helper returns only from edit, not from the test, so a missing `from`
    // is reported and the test then goes on with B unchanged.
    ASSERT_NE(at, std::string::npos) << from;
    write_file(b / file, s.replace(at, from.size(), to));
  }
  std::string diff_text() {
    ConfigDiffOutcome d = diff_configurations(a, b, texts);
    // EXPECT rather than ASSERT, so a failed comparison is reported and the formatted text of
    // whatever came back is still returned for the caller's check.
    EXPECT_TRUE(d.ok) << d.error;
    return format_config_diff_text(d.diff, a, b, texts);
  }
};

// The two lines differ only in their last character, so the certificate case shows that a
// one-character change is reported with the file name and line number on both sides.
const std::string old_line = "MIIDJzCCAg+gAwIBAgIUM+AtrbWA331xRoBqqw2nTCeHtQ0wDQYJKoZIhvcNAQEL";
const std::string new_line = "MIIDJzCCAg+gAwIBAgIUM+AtrbWA331xRoBqqw2nTCeHtQ0wDQYJKoZIhvcNAQEX";
struct EditCase {
  std::string file, from, to, expected;
};
// Each `from` must occur in the example's file; only its first occurrence is replaced. The
// expected text is the whole output, one line ending in a newline. The SNMP case inserts a row
// before the closing tag, and its line expects the columns the row omits to be listed with the
// values shown.
const EditCase edit_cases[] = {
    {"ParGen.xml", "<MQTT_Server_Port>8883<", "<MQTT_Server_Port>1883<",
     "ParGen.xml: MQTT_Server_Port (MQTT / Server Port): \"8883\" -> \"1883\"\n"},
    {"ParGen.xml", "<WiFi_IP2_IP4>110<", "<WiFi_IP2_IP4>111<",
     "ParGen.xml: WiFi_IP2_IP4 (Wi-Fi / IP Address 2 / IP Address): \"110\" -> \"111\"\n"},
    {"MQTT_Set_Topic.xml", "QoS=\"0\" DataType=\"Int\" Dimension=\"2\" Position=\"2\"",
     "QoS=\"2\" DataType=\"Int\" Dimension=\"2\" Position=\"2\"",
     "MQTT_Set_Topic.xml: MQTT Publish, Row 2, QoS: \"0\" -> \"2\"\n"},
    {"MQTT_Set_Topic.xml", "Mnemonic=\"Switch port state\"", "Mnemonic=\"Port state\"",
     "MQTT_Set_Topic.xml: MQTT Subscribe, Row 2, Mnemonic: \"Switch port state\" -> \"Port "
     "state\"\n"},
    {"SNMP_Manager.xml", "</SNMP_Manager_Access>",
     "<row Enable=\"Y\" IP_Address=\"10.0.0.7\" Version=\"2\" OID=\"1.3.6.1.2.1.1.1.0\" "
     "Community_String=\"Meadow\"/></SNMP_Manager_Access>",
     "SNMP_Manager.xml: Row 7 added: Enable \"Y\", IP Address \"10.0.0.7\", Version \"2\", "
     "Community Name \"Meadow\", OID \"1.3.6.1.2.1.1.1.0\", OnChange \"N\", OnCMD \"N\", OnTimer "
     "\"N\", Conversion \"None\", Cancel \"N\"\n"},
    {"Certificates/broker.pem", old_line, new_line,
     "Certificates: TLS_Server_Auth_Certificate (TLS (Transport Layer Security) / Server "
     "Certificate): \"broker.pem, line 2: " +
         old_line + "\" -> \"broker.pem, line 2: " + new_line + "\"\n"},
    {"MQTT_Set_Topic.xml", "<Option_Allow_CR_LF>N<", "<Option_Allow_CR_LF>Y<",
     "MQTT_Set_Topic.xml: Option_Allow_CR_LF (Allow CR and LF in Template): \"N\" -> \"Y\"\n"},
};
class ConfigDiffEdit : public ConfigDiffTest, public testing::WithParamInterface<EditCase> {};

TEST_P(ConfigDiffEdit, OneEditGivesOneLineInTheWindowsWords) {
  const EditCase &c = GetParam();
  // Shows the expected line in any failure message, since the case name alone does not show which
  // edit failed.
  SCOPED_TRACE(c.expected);
  edit(c.file, c.from, c.to);
  EXPECT_EQ(diff_text(), c.expected);
}
INSTANTIATE_TEST_SUITE_P(Cases, ConfigDiffEdit, testing::ValuesIn(edit_cases),
                         [](const testing::TestParamInfo<EditCase> &info) {
                           // The name joins the file and the searched text, and the case index is
                           // passed with it to numbered.
                           return numbered(testing::TestParamInfo<std::string>(
                               info.param.file + " " + info.param.from, info.index));
                         });

TEST_F(ConfigDiffTest, WritingDifferentlyIsNotAChange) {
  // The same meaning written another way: a declaration, no indentation,
  // keys in another order, a number with a leading zero, a never-touched
  // check box for "N", CR LF line ends in a certificate.
  std::string pg = read_file_bytes(b / "ParGen.xml");
  // Dropping every newline removes the indentation's line breaks, so B's ParGen.xml is one line.
  std::string flat;
  for (char c : pg)
    if (c != '\n')
      flat += c;
  const auto first = flat.find("<Select_Device>0</Select_Device>");
  flat.erase(first, std::string("<Select_Device>0</Select_Device>").size());
  // Moves Select_Device to just before the closing tag; 10 is the length of "</Par_Gen>", which
  // the replacement keeps.
  flat.replace(flat.find("</Par_Gen>"), 10, "<Select_Device>0</Select_Device></Par_Gen>");
  write_file(b / "ParGen.xml", "<?xml version=\"1.0\"?>\n" + flat);
  // 060 must compare equal to 60 because the diff reads the value as a number.
  edit("ParGen.xml", "<MQTT_Keep_Alive>60<", "<MQTT_Keep_Alive>060<");
  // An empty OnCMD is written where the example has "N", and the test expects the two to read
  // alike.
  edit("MQTT_Set_Topic.xml", "OnCMD=\"N\" OnTimer=\"N\" Time=\"\" Mnemonic=\"UPS battery charge\"",
       "OnCMD=\"\" OnTimer=\"N\" Time=\"\" Mnemonic=\"UPS battery charge\"");
  std::string pem = read_file_bytes(b / "Certificates/ca.pem"), crlf;
  for (char c : pem)
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  write_file(b / "Certificates/ca.pem", crlf);

  ConfigDiffOutcome d = diff_configurations(a, b, texts);
  ASSERT_TRUE(d.ok) << d.error;
  // On failure the formatted diff is printed, showing which rewriting was taken for a change.
  EXPECT_TRUE(d.diff.same()) << format_config_diff_text(d.diff, a, b, texts);
}

// The window reads "x" in a list key as its first item, the builder as its
// own default: the documents agree in the window's eyes, the images do not,
// and diff says so with the image fields that differ.
TEST_F(ConfigDiffTest, ImagesThatDifferAreNeverTheSame) {
  // Per the comment above, the window reads "x" as the list's first item and the builder as its
  // own default, so only the images differ.
  edit("ParGen.xml", "<WiFi_Max_Client>0<", "<WiFi_Max_Client>x<");
  ConfigDiffOutcome d = diff_configurations(a, b, texts);
  ASSERT_TRUE(d.ok) << d.error;
  EXPECT_FALSE(d.diff.same());
  // The expected text names the field, its bank and offset, and the checksum field that changes
  // with it.
  EXPECT_EQ(format_config_diff_text(d.diff, a, b, texts),
            "The documents read alike in the windows, but the image builder reads them "
            "differently; these fields of the images differ:\n"
            "bank1.bin: 0x004F8  AP_Max_Clients: \"1\" -> \"10\"\n"
            "bank1.bin: 0x007FC  Checksum: \"12146\" -> \"12155\"\n");
  EXPECT_NE(format_config_diff_json(d.diff).find(
                "{\"change\": \"image_field\", \"document\": \"bank1.bin\", \"field\": "
                "\"AP_Max_Clients\", \"offset\": \"0x004F8\", \"old\": \"1\", \"new\": "
                "\"10\"}"),
            std::string::npos)
      << format_config_diff_json(d.diff);
  // The command line is checked only where the tool is built; a difference found only in the
  // images must still exit with 1.
  if (cli_path()) {
    CliRun r = run_cli("diff " + shell_quote(a) + " " + shell_quote(b));
    EXPECT_EQ(r.status, 1) << r.out << r.err;
  }
}

TEST_F(ConfigDiffTest, RowsRemovedAtTheEndAndDocumentsOnOneSide) {
  // Deletes the subscribe table's last row, then removes a document from each side, so one diff
  // shows a removed row and both "only in" cases.
  edit("MQTT_Set_Topic.xml",
       "<row Topic=\"demo/switch/cmd/contact\" Retained=\"\" QoS=\"1\" DataType=\"String\" "
       "Dimension=\"16\" Position=\"48\" IPAddress=\"\" Port=\"\" EthType=\"\" InputTemplate=\"\" "
       "FormatHex=\"N\" Template=\"$VALUE$\" Mnemonic=\"Switch contact text\" />",
       "");
  fs::remove(b / "SNMP_Manager.xml");
  fs::remove(a / "ParGen.xml");
  // ParGen.xml is missing from A, so it is reported as only in B; SNMP_Manager.xml is the reverse.
  // The lines come in the order ParGen, topics, SNMP.
  EXPECT_EQ(diff_text(),
            "ParGen.xml: only in " + b.string() +
                "\n"
                "MQTT_Set_Topic.xml: MQTT Subscribe, Row 3 removed: Topic "
                "\"demo/switch/cmd/contact\", QoS \"1\", Data Type \"String\", Dimension \"16\", "
                "Position \"48\", FormatHex \"N\", Template \"$VALUE$\", Mnemonic \"Switch "
                "contact text\"\n"
                "SNMP_Manager.xml: only in " +
                a.string() + "\n");

  ConfigDiffOutcome d = diff_configurations(a, b, texts);
  const std::string json = format_config_diff_json(d.diff);
  EXPECT_NE(json.find("{\"change\": \"only_new\", \"document\": \"ParGen.xml\"}"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find("\"change\": \"row_removed\", \"document\": \"MQTT_Set_Topic.xml\", "
                      "\"table\": \"MQTT_Subscribe\", \"row\": 3, \"cells\": [{\"name\": "
                      "\"Topic\", \"title\": \"Topic\", \"value\": \"demo/switch/cmd/contact\"}"),
            std::string::npos)
      << json;
}

TEST_F(ConfigDiffTest, AMalformedDocumentCannotBeCompared) {
  // The document is cut off mid-tag, so it cannot be read; the error must name the file.
  write_file(b / "SNMP_Manager.xml", "<SNMP_Manager_Access><row IP_Address=\"1\"></SNMP");
  ConfigDiffOutcome d = diff_configurations(a, b, texts);
  EXPECT_FALSE(d.ok);
  EXPECT_NE(d.error.find("Error! Cannot read "), std::string::npos) << d.error;
  EXPECT_NE(d.error.find("SNMP_Manager.xml"), std::string::npos) << d.error;
}

// The command line: diff(1)'s exit codes for folders and images alike.
TEST_F(ConfigDiffTest, CommandLineExitCodes) {
  SKIP_WITHOUT_CLI();
  const std::string qa = shell_quote(a), qb = shell_quote(b);
  CliRun r = run_cli("diff " + qa + " " + qb);
  // The untouched copies are alike: status 0 and no output.
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");

  edit("ParGen.xml", "<MQTT_Server_Port>8883<", "<MQTT_Server_Port>1883<");
  r = run_cli("diff " + qa + " " + qb);
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.out, "ParGen.xml: MQTT_Server_Port (MQTT / Server Port): \"8883\" -> \"1883\"\n");
  r = run_cli("diff --json " + qa + " " + qb);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("\"same\": false"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"name\": \"MQTT_Server_Port\", \"caption\": \"MQTT / Server Port\", "
                       "\"old\": \"8883\", \"new\": \"1883\""),
            std::string::npos)
      << r.out;

  // Both folders are built after the edit, so the port change is expected to show only in
  // bank2.bin at the field's offset, and bank1.bin compares alike.
  ASSERT_EQ(run_cli("build " + qa).status, 0);
  ASSERT_EQ(run_cli("build " + qb).status, 0);
  const std::string a1 = shell_quote(a / "bin" / "bank1.bin"),
                    a2 = shell_quote(a / "bin" / "bank2.bin"),
                    b2 = shell_quote(b / "bin" / "bank2.bin");
  r = run_cli("diff " + a1 + " " + shell_quote(b / "bin" / "bank1.bin"));
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  r = run_cli("diff " + a2 + " " + b2);
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.out, "0x1000C  topic.Server_Port                    8883 -> 1883\n");
}

// Calls diff cannot answer: 2, with a reason.
const char *const wrong_calls[] = {"bank1 against bank2",     "not an image",
                                   "a folder against a file", "nothing there",
                                   "a malformed document",    "one argument"};
class ConfigDiffWrongCall : public ConfigDiffTest, public testing::WithParamInterface<int> {};

TEST_P(ConfigDiffWrongCall, CommandLineExitCodes) {
  SKIP_WITHOUT_CLI();
  const std::string qa = shell_quote(a), qb = shell_quote(b);
  // The builds run before B's ParGen.xml is overwritten below, so both folders hold images built
  // from readable documents.
  ASSERT_EQ(run_cli("build " + qa).status, 0);
  ASSERT_EQ(run_cli("build " + qb).status, 0);
  const std::string a1 = shell_quote(a / "bin" / "bank1.bin"),
                    b2 = shell_quote(b / "bin" / "bank2.bin");
  write_file(tmp / "short.bin", "not an image");
  // This empties B's ParGen.xml into a document with an unclosed element; only the
  // folder-against-folder case reads it.
  write_file(b / "ParGen.xml", "<Par_Gen><Eth_Conn_Device_Name></Par_Gen>");
  // The order must match wrong_calls, because the test parameter indexes both arrays and the names
  // come from wrong_calls.
  const std::string wrong[] = {
      a1 + " " + b2,                             // bank1 against bank2
      a1 + " " + shell_quote(tmp / "short.bin"), // not an image
      qa + " " + a1,                             // a folder against a file
      qa + " " + shell_quote(tmp / "absent"),    // nothing there
      qa + " " + qb,                             // a malformed document
      qa,                                        // one argument
  };
  const std::string &args = wrong[GetParam()];
  CliRun r = run_cli("diff " + args);
  EXPECT_EQ(r.status, 2) << args << "\n" << r.out;
  EXPECT_FALSE(r.err.empty()) << args;
}
// The range covers one case per name in wrong_calls, so adding a call means adding it to both
// arrays.
INSTANTIATE_TEST_SUITE_P(Cases, ConfigDiffWrongCall,
                         testing::Range(0, static_cast<int>(std::size(wrong_calls))),
                         [](const testing::TestParamInfo<int> &info) {
                           return case_name(wrong_calls[info.param]);
                         });

} // namespace
