/*
 * Copies the demo configuration into a temporary folder and builds it once as the earlier images.
 * Each test then edits document text in place, rebuilds and compares the two pairs with
 * diff_images. The tests check which named fields change, their offsets, their old and new values,
 * and the text and JSON formats. They also cover rows added and removed, length changes, bytes
 * outside any decoded field, and pairs that cannot be compared.
 */
#include "image/image_diff.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "image/image_builder.h"
#include "support/english.h"
#include "support/examples.h"
#include "support/temp_dir.h"

using namespace tessitor;
using namespace tessitor::test;
namespace fs = std::filesystem;

namespace {

// Computed once for all tests; each test works on its own copy, so edits never touch the shared
// example.
const fs::path demo = demo_configuration();

struct Images {
  std::string bank1, bank2;
};

class ImageDiffTest : public ::testing::Test {
protected:
  TempDir tmp;
  fs::path b = tmp / "B";
  TextTable texts;
  Images before;

  void SetUp() override {
    Fill_English_Texts(texts);
    // The texts are filled before any diff uses them, and the copy is built at once as the earlier
    // pair.
    fs::copy(demo, b, fs::copy_options::recursive);
    before = build();
  }
  Images build() {
    BuildOutcome out = Build_Images(b);
    EXPECT_TRUE(out.ok) << out.message;
    // The byte vectors become strings so they can be compared and altered as text.
    return {std::string(out.images.bank1.begin(), out.images.bank1.end()),
            std::string(out.images.bank2.begin(), out.images.bank2.end())};
  }
  // Replaces only the first match. A failed ASSERT returns only from this helper, so the test
  // carries on with the file unedited.
  void edit(const std::string &file, const std::string &from, const std::string &to) {
    std::string s = read_file_bytes(b / file);
    const auto at = s.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    write_file(b / file, s.replace(at, from.size(), to));
  }
  // Returns the diff even when the comparison failed; that failure is reported through the
  // expectation.
  ImageDiff diff(const std::string &x, const std::string &y) {
    ImageDiffOutcome d = diff_images(x, y, texts);
    EXPECT_TRUE(d.ok) << d.error;
    return d.diff;
  }
};

TEST_F(ImageDiffTest, OneEditGivesTheFieldsItChanges) {
  edit("ParGen.xml", "<MQTT_Server_Port>8883<", "<MQTT_Server_Port>1883<");
  Images after = build();
  EXPECT_TRUE(diff(before.bank1, after.bank1).same());
  // Only the port changes: its decoded value sits at 0x1000C of bank2, and bank1 stays the same.
  EXPECT_EQ(format_image_diff_text(diff(before.bank2, after.bank2), texts),
            "0x1000C  topic.Server_Port                    8883 -> 1883\n");
  // From here each diff sees only the next edit.
  before = after;

  // The whole attribute run is matched so that only the row at Position 2 is hit, and it shows as
  // publish[1].
  edit("MQTT_Set_Topic.xml", "QoS=\"0\" DataType=\"Int\" Dimension=\"2\" Position=\"2\"",
       "QoS=\"2\" DataType=\"Int\" Dimension=\"2\" Position=\"2\"");
  after = build();
  EXPECT_TRUE(diff(before.bank1, after.bank1).same());
  ImageDiff d = diff(before.bank2, after.bank2);
  ASSERT_EQ(d.changes.size(), 1u) << format_image_diff_text(d, texts);
  EXPECT_EQ(d.changes[0].name, "publish[1].QoS");
  EXPECT_EQ(d.changes[0].old_value, "0");
  EXPECT_EQ(d.changes[0].new_value, "2");

  // A certificate edited in place: the text sent changes, nothing moves.
  const std::string line = "MIIDJzCCAg+gAwIBAgIUM+AtrbWA331xRoBqqw2nTCeHtQ0wDQYJKoZIhvcNAQEL";
  // before still holds the port edit only; rebuilding takes in the QoS edit, so the certificate
  // diff shows nothing but itself.
  before.bank2 = build().bank2;
  // The 64th character becomes X, so the length is kept and nothing after it moves.
  edit("Certificates/broker.pem", line, line.substr(0, 63) + "X");
  d = diff(before.bank2, build().bank2);
  ASSERT_EQ(d.changes.size(), 1u) << format_image_diff_text(d, texts);
  EXPECT_EQ(d.changes[0].name, "topic.TLS_Server_Cert");
  EXPECT_EQ(d.changes[0].offset(), 0x10000u + 129);
  // The text sent holds the edited line ended by CR LF.
  EXPECT_NE(d.changes[0].new_value->find(line.substr(0, 63) + "X\r\n"), std::string::npos);

  // The device name: its text and the checksum, one more than before.
  edit("ParGen.xml", "<Eth_Conn_Device_Name>demo-gateway<", "<Eth_Conn_Device_Name>demo-gatewaz<");
  // bank1 did not change through the bank2 edits, so before.bank1 is still the right base.
  d = diff(before.bank1, build().bank1);
  ASSERT_EQ(d.changes.size(), 2u) << format_image_diff_text(d, texts);
  EXPECT_EQ(d.changes[0].offset(), 0x514u);
  EXPECT_EQ(d.changes[0].name, "Device_Name");
  EXPECT_EQ(d.changes[0].new_value, "demo-gatewaz");
  EXPECT_EQ(d.changes[1].offset(), 0x7FCu);
  EXPECT_EQ(d.changes[1].name, "Checksum");
  // 'z' is one above 'y', and the checksum rises by exactly that one.
  EXPECT_EQ(std::stoul(*d.changes[1].new_value), std::stoul(*d.changes[1].old_value) + 1);
}

TEST_F(ImageDiffTest, ARequestRowAddedAppearsAsNewFields) {
  // The row is appended after the demo's five rows, so it becomes request[5].
  edit("SNMP_Manager.xml", "</SNMP_Manager_Access>",
       "<row Enable=\"Y\" IP_Address=\"10.0.0.7\" Version=\"2\" Community_String=\"Meadow\" "
       "OID=\"1.3.6.1.2.1.1.1.0\" Type=\"Int\" Mode=\"Get\" On_Timer=\"Y\" Time=\"1000\" "
       "Position=\"100\" Number_Bytes=\"2\"/></SNMP_Manager_Access>");
  const Images after = build();
  ImageDiff d = diff(before.bank2, after.bank2);
  ASSERT_FALSE(d.changes.empty());
  for (const auto &c : d.changes) {
    EXPECT_EQ(c.name.rfind("request[5].", 0), 0u) << c.name;
    EXPECT_FALSE(c.old_value) << c.name;
    // Added fields have no earlier value or offset.
    EXPECT_FALSE(c.old_offset);
  }
  // Record 5 starts at 5 * 36 = 180.
  EXPECT_EQ(d.changes[0].offset(), 5u * 36);
  const std::string text = format_image_diff_text(d, texts);
  EXPECT_NE(text.find("request[5].IP_Address                (absent) -> \"10.0.0.7\""),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("request[5].OID                       (absent) -> \"1.3.6.1.2.1.1.1.0\""),
            std::string::npos)
      << text;

  d = diff(before.bank1, after.bank1);
  ASSERT_EQ(d.changes.size(), 2u) << format_image_diff_text(d, texts);
  // The request count goes from 5 to 6.
  EXPECT_EQ(d.changes[0].name, "SNMP_Request_Count");
  EXPECT_EQ(d.changes[0].old_value, "5");
  EXPECT_EQ(d.changes[0].new_value, "6");

  // The other way round the same fields are removed, where they stood.
  d = diff(after.bank2, before.bank2);
  ASSERT_FALSE(d.changes.empty());
  EXPECT_FALSE(d.changes[0].new_value);
  // Removed fields keep the offset where they stood and have no new value.
  EXPECT_EQ(d.changes[0].old_offset, 5u * 36);
}

TEST_F(ImageDiffTest, LengthsUndecodedBytesAndWrongPairs) {
  edit("MQTT_Set_Topic.xml", "demo/ups/load", "demo/ups/load/longer");
  const Images after = build();
  ImageDiff d = diff(before.bank2, after.bank2);
  // "/longer" adds seven bytes to the topic.
  EXPECT_EQ(d.new_length, d.old_length + 7);
  const std::string text = format_image_diff_text(d, texts);
  // rfind at position 0 checks that the text begins with the length line.
  EXPECT_EQ(text.rfind("Length in bytes: " + std::to_string(d.old_length) + " -> " +
                           std::to_string(d.new_length) + "\n",
                       0),
            0u)
      << text;
  EXPECT_NE(text.find("publish[1].Topic                     \"demo/ups/load\" -> "
                      "\"demo/ups/load/longer\""),
            std::string::npos)
      << text;
  const std::string json = format_image_diff_json(d);
  EXPECT_NE(json.find("\"field\": \"publish[1].Topic\", \"old\": \"demo/ups/load\", \"new\": "
                      "\"demo/ups/load/longer\"}"),
            std::string::npos)
      << json;

  // A byte no field shows (bank1 offset 8 is not decoded) still differs.
  std::string touched = before.bank1;
  // XOR with 0x5A changes any byte, so the file is sure to differ at offset 8.
  touched[8] = static_cast<char>(touched[8] ^ 0x5A);
  d = diff(before.bank1, touched);
  ASSERT_EQ(d.changes.size(), 1u);
  EXPECT_EQ(d.changes[0].offset(), 8u);
  EXPECT_EQ(d.changes[0].name, "Bytes outside the decoded fields");
  EXPECT_FALSE(d.same());
  // A file compared with itself is the same.
  EXPECT_TRUE(diff(before.bank2, before.bank2).same());

  // A bank1 against a bank2, and a bank2 against five bytes: neither pair can be compared.
  for (const auto &[x, y] :
       {std::pair{before.bank1, before.bank2}, std::pair{before.bank2, std::string("short")}}) {
    ImageDiffOutcome o = diff_images(x, y, texts);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.error.rfind("Error! ", 0), 0u) << o.error;
  }
}

} // namespace
