/*
 * Checks the topic area that build() writes into bank2: a 221-byte header of connection settings,
 * then the subscribe filter table, filter texts, QoS table, 27-byte subscribe records and their
 * templates, then 49-byte publish records with their texts. Stored pointers are area offsets plus
 * 0x90000, and empty single-pointer texts point at 0x900DC, the zero byte at offset 220. Each test
 * writes ParGen.xml and MQTT_Set_Topic.xml through the ImageTest fixture, builds, and reads fields
 * back with t8, t16, t32 and tbytes at area offsets. Template_Byte_Range, Data_Type_Code and
 * Strip_CR_LF are tested directly, as is the refusal of rows the device cannot take.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "image/bank_files.h"
#include "image/topic_area.h"
#include "support/case_names.h"

using namespace tessitor;
using namespace tessitor::test;

namespace {

// Builds a string of exactly n bytes, so embedded zero bytes stay part of the expected text; the
// const char * constructor alone would stop at the first one.
std::string raw(const char *bytes, std::size_t n) {
  return std::string(bytes, n);
}

// Returns a publish row with Topic, Retained N, QoS 0 and an empty Mnemonic; each extra pair
// replaces the attribute of the same name or is appended, so pub_row("t", {{"QoS", "2"}}) keeps
// four attributes and pub_row("t", {{"Time", "5"}}) has five.
Attrs pub_row(const std::string &topic, Attrs extra = {}) {
  Attrs row = {{"Topic", topic}, {"Retained", "N"}, {"QoS", "0"}, {"Mnemonic", ""}};
  // Not a structured binding: clang 14 cannot capture one in a lambda.
  for (auto &kv : extra) {
    auto it =
        std::find_if(row.begin(), row.end(), [&](const auto &a) { return a.first == kv.first; });
    if (it != row.end())
      it->second = kv.second;
    else
      row.push_back(kv);
  }
  return row;
}

// With an empty Par_Gen and no rows the area is only its header: bank2 is 0x10000 bytes plus those
// 221.
TEST_F(ImageTest, EmptyConnectionTextsGiveThe221ByteArea) {
  put("ParGen.xml", "<Par_Gen/>");
  topics({}, {});
  Banks b = build();
  ASSERT_EQ(b.bank2.size(), 0x10000u + 221);
  // Single-pointer texts left empty point at 0x900DC, that is 0x90000 + 220, the shared zero byte
  // checked at offset 220 below.
  for (std::size_t off : {8u, 129u, 141u, 149u, 161u, 165u, 212u})
    EXPECT_EQ(b.t32(off), 0x900DCu) << off;
  // With both tables empty the four table pointers fall back to the area start 0x90000, and the
  // subscribe and publish counts at 97 and 113 are zero.
  for (std::size_t off : {101u, 105u, 109u, 117u})
    EXPECT_EQ(b.t32(off), 0x90000u) << off;
  EXPECT_EQ(b.t32(97), 0u);
  EXPECT_EQ(b.t32(113), 0u);
  // The MQTC and MQTW tags and the byte 4 at 22 are the same here and with the full configuration
  // of the next test.
  EXPECT_EQ(b.tbytes(14, 4), "MQTC");
  EXPECT_EQ(b.t8(22), 4u);
  EXPECT_EQ(b.tbytes(39, 4), "MQTW");
  // Empty string references are all zero.
  for (std::size_t off : {23u, 47u, 59u, 73u, 85u, 174u, 186u, 200u})
    for (std::size_t i = 0; i < 12; i += 4)
      EXPECT_EQ(b.t32(off + i), 0u) << off;
  EXPECT_EQ(b.t8(220), 0u);
}

// Every header field from ParGen.xml at its offset, and the fifteen header
// texts in their order, each text of its own length so a swap shows.
TEST_F(ImageTest, HeaderFieldsAndTextsInOrder) {
  par_gen({{"MQTT_Server_URL", "s"},
           {"MQTT_Server_Port", "1884"},
           {"MQTT_Client_ID", "cc"},
           {"MQTT_Keep_Alive", "300"},
           {"MQTT_Clean_Session", "3"},
           {"MQTT_WillFlag", "4"},
           {"MQTT_Will_Topic_Name", "ttt"},
           {"MQTT_Will_Message", "mmmm"},
           {"MQTT_Will_Retained", "5"},
           {"MQTT_Will_QoS", "6"},
           {"MQTT_PublishTopicConnection", "7"},
           {"MQTT_Connection_Topic_Name", "on/t"},
           {"MQTT_Connection_Message", "hello"},
           {"MQTT_Connection_Retained", "8"},
           {"MQTT_Username", "uuuuu"},
           {"MQTT_Password", "pppppp"},
           {"MQTT_ASync_Send_Time", "25"},
           {"TLS_Enable", "9"},
           {"TLS_En_Server_Auth", "10"},
           {"TLS_Server_Auth_Certificate", "S.pem"},
           {"TLS_En_Client_Auth", "11"},
           {"TLS_Client_CA_Certificate", "CA.pem"},
           {"TLS_Client_Auth_Certificate", "CC.pem"},
           {"TLS_Client_Auth_Key", "KKK.pem"},
           {"TLS_Client_Auth_Key_Password", "kp"},
           {"NTP_Server_URL", "ntp"},
           {"NTP_Poll_Time", "77"}});
  Banks b = build();
  // A string reference takes 12 bytes: the text's address, its length without the closing zero,
  // and the address again; ref(23, 223, 2) is the Client ID "cc" at offset 223.
  auto ref = [&](std::size_t off, std::uint32_t text, std::uint32_t len) {
    EXPECT_EQ(b.t32(off), 0x90000u + text) << off;
    EXPECT_EQ(b.t32(off + 4), len) << off;
    EXPECT_EQ(b.t32(off + 8), 0x90000u + text) << off;
  };
  // With a ParGen present the word at 0 is 2; single-subscribe mode adds 0x100, and without ParGen
  // it is 0.
  EXPECT_EQ(b.t32(0), 2u);
  EXPECT_EQ(b.t32(4), 25u);
  // Texts start at 221 in a fixed order, not the XML order: the server URL "s" takes 221 and 222,
  // so the Client ID starts at 223.
  EXPECT_EQ(b.t32(8), 0x90000u + 221);
  EXPECT_EQ(b.t16(12), 1884u);
  EXPECT_EQ(b.tbytes(14, 4), "MQTC");
  EXPECT_EQ(b.t32(18), 0u);
  EXPECT_EQ(b.t8(22), 4u);
  ref(23, 223, 2);
  EXPECT_EQ(b.t16(35), 300u);
  EXPECT_EQ(b.t8(37), 3u);
  EXPECT_EQ(b.t8(38), 4u);
  EXPECT_EQ(b.tbytes(39, 4), "MQTW");
  EXPECT_EQ(b.t32(43), 0u);
  ref(47, 226, 3);
  ref(59, 230, 4);
  EXPECT_EQ(b.t8(71), 5u);
  EXPECT_EQ(b.t8(72), 6u);
  ref(73, 235, 5);
  ref(85, 241, 6);
  // The TLS switches at 121, 125 and 137 are 32-bit values; each certificate or key is an address
  // followed by its length.
  EXPECT_EQ(b.t32(121), 9u);
  EXPECT_EQ(b.t32(125), 10u);
  EXPECT_EQ(b.t32(129), 0x90000u + 248);
  EXPECT_EQ(b.t32(133), 5u);
  EXPECT_EQ(b.t32(137), 11u);
  EXPECT_EQ(b.t32(141), 0x90000u + 254);
  EXPECT_EQ(b.t32(145), 6u);
  EXPECT_EQ(b.t32(149), 0x90000u + 261);
  EXPECT_EQ(b.t32(153), 7u);
  EXPECT_EQ(b.t32(157), 0u);
  EXPECT_EQ(b.t32(161), 0x90000u + 269);
  EXPECT_EQ(b.t32(165), 0x90000u + 272);
  EXPECT_EQ(b.t32(169), 77u);
  EXPECT_EQ(b.t8(173), 7u);
  ref(174, 276, 4);
  ref(186, 281, 5);
  EXPECT_EQ(b.t8(198), 8u);
  EXPECT_EQ(b.t8(199), 0u);
  EXPECT_EQ(b.tbytes(200, 12), std::string(12, '\0'));
  EXPECT_EQ(b.t32(212), 0x90000u + 287);
  EXPECT_EQ(b.t32(216), 6u);
  // From the shared zero at 220 the 74 bytes run to 294, the area length; CA.pem comes last
  // although its field at 212 follows the connection texts.
  EXPECT_EQ(b.tbytes(220, 74), raw("\0s\0cc\0ttt\0mmmm\0uuuuu\0pppppp\0S.pem\0CC.pem\0KKK.pem\0kp\0"
                                   "ntp\0on/t\0hello\0CA.pem\0",
                                   74));
  EXPECT_EQ(b.topic_length(), 294u);
}

// The first text goes right after the header: "broker" plus its zero is 7 bytes, so 221 + 7 = 228.
TEST_F(ImageTest, ServerAddressAloneGivesThe228ByteArea) {
  par_gen({{"MQTT_Server_URL", "broker"}});
  Banks b = build();
  EXPECT_EQ(b.t32(8), 0x900DDu);
  EXPECT_EQ(b.tbytes(221, 7), raw("broker\0", 7));
  EXPECT_EQ(b.topic_length(), 228u);
}

// One subscribe row lays out, from 221: the 12-byte filter reference, "a/b\0" at 233, the 4-byte
// QoS table at 237, the 27-byte record at 241 and its template at 268; 268 + 8 = 276.
TEST_F(ImageTest, OneSubscribeTopicGivesThe276ByteArea) {
  par_gen({});
  topics({}, {{{"Topic", "a/b"},
               {"QoS", "1"},
               {"DataType", "Int"},
               {"Dimension", "2"},
               {"Position", "10"},
               {"Template", "$VALUE$"}}});
  Banks b = build();
  EXPECT_EQ(b.t32(97), 1u);
  EXPECT_EQ(b.t32(101), 0x900DDu);
  // Filter reference: address, length, address.
  EXPECT_EQ(b.t32(221), 0x90000u + 233);
  EXPECT_EQ(b.t32(225), 3u);
  EXPECT_EQ(b.t32(229), 0x90000u + 233);
  EXPECT_EQ(b.tbytes(233, 4), raw("a/b\0", 4));
  EXPECT_EQ(b.t32(105), 0x90000u + 237);
  EXPECT_EQ(b.t32(237), 1u);
  EXPECT_EQ(b.t32(109), 0x90000u + 241);
  // Record fields: Position 10 at +0, Dimension 2 at +4, data type at +8 (Int is 1), input
  // template at +12, output template at +16 at the shared zero, then zeros up to +27.
  EXPECT_EQ(b.t32(241), 10u);
  EXPECT_EQ(b.t32(245), 2u);
  EXPECT_EQ(b.t32(249), 1u);
  EXPECT_EQ(b.t32(253), 0x90000u + 268);
  EXPECT_EQ(b.t32(257), 0x900DCu);
  EXPECT_EQ(b.t32(261), 0u);
  EXPECT_EQ(b.t16(265), 0u);
  EXPECT_EQ(b.t8(267), 0u);
  EXPECT_EQ(b.tbytes(268, 8), raw("$VALUE$\0", 8));
  EXPECT_EQ(b.topic_length(), 276u);
}

// A publish record is 49 bytes at 221, and its texts follow at 270 in the order description,
// topic, output template.
TEST_F(ImageTest, PublishRecord) {
  par_gen({});
  topics({pub_row("t", {{"Retained", "y"},
                        {"QoS", "2"},
                        {"DataType", " float "},
                        {"Dimension", "4"},
                        {"Position", "7"},
                        {"Template", "v=$VALUE$"},
                        {"OnChange", "Y"},
                        {"OnTimer", "Y"},
                        {"Time", " 500 "},
                        {"Mnemonic", "desc"}})},
         {});
  Banks b = build();
  EXPECT_EQ(b.t32(113), 1u);
  const std::size_t rec = 221;
  EXPECT_EQ(b.t32(117), 0x90000u + rec);
  const std::size_t texts = rec + 49;
  EXPECT_EQ(b.t32(rec), 0x90000u + texts); // Description
  EXPECT_EQ(b.tbytes(texts, 5), raw("desc\0", 5));
  EXPECT_EQ(b.t32(rec + 4), 0x90000u + texts + 5); // topic reference
  // The topic reference starts at +4; its length 1 counts "t" without the zero.
  EXPECT_EQ(b.t32(rec + 8), 1u);
  EXPECT_EQ(b.t32(rec + 12), 0x90000u + texts + 5);
  // Retained "y" is stored as the byte 1, and QoS 2 as a 32-bit value from +17.
  EXPECT_EQ(b.t8(rec + 16), 1u);
  EXPECT_EQ(b.t32(rec + 17), 2u);
  EXPECT_EQ(b.t32(rec + 21), 0x900DCu); // input template, always empty
  EXPECT_EQ(b.t32(rec + 25), 0x90000u + texts + 7);
  EXPECT_EQ(b.tbytes(texts + 7, 10), raw("v=$VALUE$\0", 10));
  EXPECT_EQ(b.t32(rec + 29), 0u);
  // Position 7 at +33, Dimension 4 at +37, data type 2 at +39; " float " is trimmed and matched
  // without regard to case.
  EXPECT_EQ(b.t32(rec + 33), 7u);
  EXPECT_EQ(b.t16(rec + 37), 4u);
  EXPECT_EQ(b.t16(rec + 39), 2u);
  // The trimmed Time 500 is the timer; the flags at +45 are 5 = 1 for OnChange + 4 for OnTimer,
  // and OnCMD gives 2.
  EXPECT_EQ(b.t32(rec + 41), 500u);
  EXPECT_EQ(b.t32(rec + 45), 5u);
  // texts + 17: 5 bytes for "desc", 2 for "t", 10 for the template.
  EXPECT_EQ(b.topic_length(), texts + 17);
}

// With two rows on each side: the filter texts follow the whole filter
// table, the templates follow the whole record table, and each publish
// record's texts come together in record order. Texts of different lengths
// make any swap or wrong stride show.
TEST_F(ImageTest, TwoRowsPerTableKeepTheBodyOrder) {
  par_gen({});
  topics({pub_row("p", {{"Mnemonic", "d"}, {"Template", "o"}}),
          pub_row("pp", {{"Mnemonic", "dd"}, {"Template", "oo"}})},
         {{{"Topic", "a"}, {"QoS", "1"}, {"Template", "x"}},
          {{"Topic", "bb"}, {"QoS", "2"}, {"Template", "yy"}}});
  Banks b = build();
  // Expected words by offset: filter references at 221 and 233, filter texts at 245, QoS table at
  // 250, subscribe records at 258 and 285 (27 apart), templates at 312, publish records at 317 and
  // 366 (49 apart), publish texts at 415.
  const struct {
    std::size_t offset;
    std::uint32_t value;
  } fields[] = {
      {97, 2},
      {101, 0x90000 + 221},
      {105, 0x90000 + 250},
      {109, 0x90000 + 258},
      {113, 2},
      {117, 0x90000 + 317},
      // Filter references, then the two QoS values.
      {221, 0x90000 + 245},
      {225, 1},
      {229, 0x90000 + 245},
      {233, 0x90000 + 247},
      {237, 2},
      {241, 0x90000 + 247},
      {250, 1},
      {254, 2},
      // Subscribe records at 258 and 285: input and output template.
      {270, 0x90000 + 312},
      {274, 0x900DC},
      {297, 0x90000 + 314},
      {301, 0x900DC},
      // Publish records at 317 and 366: description, topic, output template.
      {317, 0x90000 + 415},
      {321, 0x90000 + 417},
      {325, 1},
      {342, 0x90000 + 419},
      {366, 0x90000 + 421},
      {370, 0x90000 + 424},
      {374, 2},
      {391, 0x90000 + 427},
  };
  for (const auto &f : fields)
    EXPECT_EQ(b.t32(f.offset), f.value) << f.offset;
  EXPECT_EQ(b.tbytes(245, 5), raw("a\0bb\0", 5));
  EXPECT_EQ(b.tbytes(312, 5), raw("x\0yy\0", 5));
  // Publish texts go per record: description, topic and template of the first row, then the same
  // for the second; 415 + 15 = 430.
  EXPECT_EQ(b.tbytes(415, 15), raw("d\0p\0o\0dd\0pp\0oo\0", 15));
  EXPECT_EQ(b.topic_length(), 430u);
}

// Row a: OnTimer N leaves the timer 0 despite Time 500, and OnCMD alone gives flags 2. Row b: no
// OnTimer, so no timer, and Dimension "x" falls back to 4. Row c: OnTimer Y with Time "abc" gives
// timer 0 and flags 4.
TEST_F(ImageTest, PublishTimerOnlyWithOnTimer) {
  par_gen({});
  topics({pub_row("a", {{"OnTimer", "N"}, {"Time", "500"}, {"OnCMD", "y"}}),
          pub_row("b", {{"Time", "500"}, {"Dimension", "x"}}),
          pub_row("c", {{"OnTimer", "Y"}, {"Time", "abc"}})},
         {});
  Banks b = build();
  const std::size_t rec = 221;
  EXPECT_EQ(b.t32(rec + 41), 0u);
  EXPECT_EQ(b.t32(rec + 45), 2u);
  EXPECT_EQ(b.t32(rec + 49 + 41), 0u);
  EXPECT_EQ(b.t16(rec + 49 + 37), 4u); // Dimension not a number: 4
  EXPECT_EQ(b.t32(rec + 98 + 41), 0u);
  EXPECT_EQ(b.t32(rec + 98 + 45), 4u);
}

class ImageLineBreaks : public ImageTest, public testing::WithParamInterface<const char *> {};

// Only the publish template follows the allow flag passed to topics(): topics lose CR and LF in
// both tables, and the subscribe template keeps them either way.
TEST_P(ImageLineBreaks, LineBreaksInTemplatesAndTopics) {
  const char *allow = GetParam();
  par_gen({});
  topics({pub_row("p\r\nq", {{"Template", "x\r\ny"}})},
         {{{"Topic", "s\nt"}, {"QoS", "0"}, {"Template", "u\r\nv"}}}, allow);
  Banks b = build();
  const bool keep = std::string(allow) == "Y";
  // Subscribe: reference, filter text, QoS, record, input template.
  std::size_t p = 221 + 12;
  EXPECT_EQ(b.tbytes(p, 3), raw("st\0", 3));
  // Past the filter text come the 4-byte QoS table and the 27-byte record, then the subscribe
  // template.
  p += 3 + 4 + 27;
  EXPECT_EQ(b.tbytes(p, 5), raw("u\r\nv\0", 5));
  // Past the template and the 49-byte publish record; the empty Mnemonic gets no text, so the
  // topic comes first.
  p += 5 + 49;
  EXPECT_EQ(b.tbytes(p, 3), raw("pq\0", 3));
  p += 3;
  EXPECT_EQ(b.tbytes(p, keep ? 5 : 3), keep ? raw("x\r\ny\0", 5) : raw("xy\0", 3));
  EXPECT_EQ(b.topic_length(), p + (keep ? 5 : 3)) << allow;
}
// Runs the test once with "N" and once with "Y"; only "Y" keeps the publish template's line
// breaks.
INSTANTIATE_TEST_SUITE_P(Cases, ImageLineBreaks, testing::Values("N", "Y"),
                         [](const testing::TestParamInfo<const char *> &info) {
                           return case_name(std::string("allow ") + info.param);
                         });

TEST_F(ImageTest, MissingTemplateGivesValueAndEmptyGivesTheSharedZero) {
  par_gen({});
  topics({pub_row("a"), pub_row("a", {{"Template", ""}})}, {});
  Banks b = build();
  // Two 49-byte records, so the texts start at 221 + 98 = 319.
  const std::size_t rec = 221, texts = 221 + 98;
  // Two rows with the same topic store it twice.
  EXPECT_EQ(b.t32(rec + 4), 0x90000u + texts);
  // A row with no Template attribute gets "$VALUE$", 8 bytes with its zero.
  EXPECT_EQ(b.t32(rec + 25), 0x90000u + texts + 2);
  EXPECT_EQ(b.tbytes(texts + 2, 8), raw("$VALUE$\0", 8));
  EXPECT_EQ(b.t32(rec + 49 + 4), 0x90000u + texts + 10);
  // An empty Template gets no text and points at the shared zero, so the second "a" at texts + 10
  // ends the area at texts + 12.
  EXPECT_EQ(b.t32(rec + 49 + 25), 0x900DCu);
  EXPECT_EQ(b.t32(rec), 0x900DCu); // empty Mnemonic
  EXPECT_EQ(b.topic_length(), texts + 12);
}

TEST_F(ImageTest, SubscribeTemplateReferencesSetPositionAndLength) {
  par_gen({});
  topics({}, {{{"Topic", "a"},
               {"QoS", "0"},
               {"Dimension", "9"},
               {"Position", "5"},
               {"Template", "{\"x\":@I16.8@,\"y\":@I40.16@}"}},
              {{"Topic", "b"},
               {"QoS", "0"},
               {"Dimension", "9"},
               {"Position", "5"},
               {"Template", "@I16.0@"}}});
  Banks b = build();
  // rec skips two filter references (24), the texts "a\0b\0" (4) and two QoS values (8).
  const std::size_t rec = 221 + 24 + 4 + 8;
  EXPECT_EQ(b.t32(109), 0x90000u + rec);
  // A template with a byte range puts its first byte 2 and count 6 in place of Position 5 and
  // Dimension 9; the second record, whose @I16.0@ gives no range, keeps 5 and 9.
  EXPECT_EQ(b.t32(rec), 2u);
  EXPECT_EQ(b.t32(rec + 4), 6u);
  EXPECT_EQ(b.t32(rec + 27), 5u);
  EXPECT_EQ(b.t32(rec + 27 + 4), 9u);
}

// One Template_Byte_Range case: the template, whether a range comes back, and its first byte and
// count.
struct RangeCase {
  const char *text;
  bool found;
  std::uint32_t first, count;
};
// In these cases @Ia.b@ starts at byte a / 8 and the range ends at byte (a + b) / 8 of the
// reference that starts last: "@I16.8@ @I40.16@" gives first 16 / 8 = 2 and end 56 / 8 = 7, so
// count 7 - 2 + 1 = 6.
const RangeCase range_cases[] = {
    {"@I16.8@ @I40.16@", true, 2, 6},
    {"@I16.0@", false, 0, 0},
    {"no reference", false, 0, 0},
    {"@I8.8@", true, 1, 2},
    {"@I 8 . 16 @", true, 1, 3},
    {"@I8.1.2@", false, 0, 0},       // the second number "1.2" is not a number
    {"@I8.8@ @I0.8", true, 1, 2},    // an unclosed at sign opens nothing
    {"@@I0.8@", false, 0, 0},        // the closing at sign follows the opening one
    {"@I24@", true, 0, 4},           // no full stop: first 0, second 24
    {"@I40.8@@I40.16@", true, 5, 2}, // a tie keeps the first reference
    {"@I8.8@x@I0.8@", true, 0, 3},
    // The skipped character is one UTF-16 code unit: "é" goes whole; of
    // a character outside the BMP the second half stays and is no digit.
    {"@\303\25116.8@", true, 2, 2},         // "é", two UTF-8 bytes
    {"@\342\202\25416.8@", true, 2, 2},     // the euro sign, three
    {"@\360\237\230\20016.8@", true, 0, 2}, // outside the BMP, four
    {"@\360\237\230\20024@", false, 0, 0},
};
using TemplateByteRangeCase = testing::TestWithParam<RangeCase>;

TEST_P(TemplateByteRangeCase, References) {
  const RangeCase &c = GetParam();
  auto r = Template_Byte_Range(c.text);
  ASSERT_EQ(r.has_value(), c.found) << c.text;
  if (r) {
    EXPECT_EQ(r->first, c.first) << c.text;
    EXPECT_EQ(r->count, c.count) << c.text;
  }
}
INSTANTIATE_TEST_SUITE_P(Cases, TemplateByteRangeCase, testing::ValuesIn(range_cases),
                         numbered_by(&RangeCase::text));

// 300 references @I0.8@ to @I2392.8@: first byte 0, and the last starts at byte 299 and ends at
// (2392 + 8) / 8 = 300, so count 301.
TEST(TemplateByteRange, References) {
  // Every reference counts, however many there are.
  std::string many;
  for (int i = 0; i < 300; ++i)
    many += "@I" + std::to_string(i * 8) + ".8@,";
  auto r = Template_Byte_Range(many);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->first, 0u);
  EXPECT_EQ(r->count, 301u);
}

// Names are trimmed and matched without regard to case; a name not listed, such as UInt, gives 0
// like String.
TEST(DataTypeCode, Names) {
  EXPECT_EQ(Data_Type_Code("String"), 0u);
  EXPECT_EQ(Data_Type_Code(" int "), 1u);
  EXPECT_EQ(Data_Type_Code("Float"), 2u);
  EXPECT_EQ(Data_Type_Code("base64"), 3u);
  EXPECT_EQ(Data_Type_Code("SInt"), 4u);
  EXPECT_EQ(Data_Type_Code("UInt"), 0u);
}

// Without ParGen.xml the mode word is 0, only the first subscribe row is read, and Position,
// Dimension and data type stay 0 in both tables.
TEST_F(ImageTest, WithoutParGenOnlyTheFirstSubscribeRowIsRead) {
  topics({pub_row("p", {{"DataType", "Int"}, {"Dimension", "2"}, {"Position", "3"}})},
         {{{"Topic", "a"}, {"QoS", "1"}, {"DataType", "Int"}, {"Position", "9"}},
          {{"Topic", "b"}}}); // lacks QoS, yet is never read
  Banks b = build();
  EXPECT_EQ(b.t32(0), 0u);
  EXPECT_EQ(b.t32(97), 1u);
  // One reference (12), the text "a\0" (2) and one QoS value (4).
  const std::size_t sub = 221 + 12 + 2 + 4;
  EXPECT_EQ(b.t32(sub), 0u);
  EXPECT_EQ(b.t32(sub + 4), 0u);
  EXPECT_EQ(b.t32(sub + 8), 0u);
  // The subscribe record (27) and its default "$VALUE$" template (8).
  const std::size_t pub = sub + 27 + 8;
  EXPECT_EQ(b.t32(117), 0x90000u + pub);
  EXPECT_EQ(b.t32(pub + 33), 0u);
  EXPECT_EQ(b.t16(pub + 37), 0u);
  EXPECT_EQ(b.t16(pub + 39), 0u);
}

// MQTT_Enable_Single_Subscribe 1 sets 0x100 over the usual 2.
TEST_F(ImageTest, SingleSubscribeSetsTheModeBit) {
  par_gen({{"MQTT_Enable_Single_Subscribe", "1"}});
  EXPECT_EQ(build().t32(0), 0x102u);
}

// The rows of one refused build and a part of the message it must give; row numbers count from 1
// within each table.
struct RefusedRowCase {
  std::vector<Attrs> publish, subscribe;
  const char *message;
};
// A missing Topic, Retained or Mnemonic, or a QoS that is empty or has a leading space, refuses
// the row; QoS is not trimmed the way Time and DataType are.
std::vector<RefusedRowCase> refused_row_cases() {
  return {
      {{{{"Retained", "N"}, {"QoS", "0"}, {"Mnemonic", ""}}},
       {},
       "MQTT_Publish row 1: the attribute Topic"},
      {{pub_row("a"), {{"Topic", "b"}, {"QoS", "0"}, {"Mnemonic", ""}}},
       {},
       "MQTT_Publish row 2: the attribute Retained"},
      {{{{"Topic", "b"}, {"Retained", "N"}, {"QoS", "0"}}},
       {},
       "MQTT_Publish row 1: the attribute Mnemonic"},
      {{pub_row("a", {{"QoS", ""}})}, {}, "MQTT_Publish row 1: the QoS \"\" is not a number"},
      {{},
       {{{"Topic", "a"}, {"QoS", "0"}}, {{"Topic", "b"}, {"QoS", " 1"}}},
       "MQTT_Subscribe row 2: the QoS \" 1\" is not a number"},
      {{}, {{{"QoS", "0"}}}, "MQTT_Subscribe row 1: the attribute Topic"},
      {{}, {{{"Topic", "a"}}}, "MQTT_Subscribe row 1: the attribute QoS"},
  };
}
class ImageRefusedTopicRow : public ImageTest,
                             public testing::WithParamInterface<RefusedRowCase> {};

// The refusal must name the file the rows came from as well as the row and the attribute.
TEST_P(ImageRefusedTopicRow, TopicRowsTheDeviceCannotTakeRefuseTheBuild) {
  const RefusedRowCase &c = GetParam();
  par_gen({});
  topics(c.publish, c.subscribe);
  std::string message = refused();
  EXPECT_NE(message.find("MQTT_Set_Topic.xml"), std::string::npos) << message;
  EXPECT_NE(message.find(c.message), std::string::npos) << message;
}
INSTANTIATE_TEST_SUITE_P(Cases, ImageRefusedTopicRow, testing::ValuesIn(refused_row_cases()),
                         numbered_by(&RefusedRowCase::message));

// A missing MQTT_Publish or MQTT_Subscribe element refuses the build, even when the other one is
// present.
TEST_F(ImageTest, TopicRowsTheDeviceCannotTakeRefuseTheBuild) {
  par_gen({});
  put("MQTT_Set_Topic.xml", "<MQTT_Set_Topic><MQTT_Subscribe/></MQTT_Set_Topic>");
  EXPECT_NE(refused().find("MQTT_Publish"), std::string::npos);
  put("MQTT_Set_Topic.xml", "<MQTT_Set_Topic><MQTT_Publish/></MQTT_Set_Topic>");
  EXPECT_NE(refused().find("MQTT_Subscribe"), std::string::npos);
}

// Text, a comment and elements other than row elements are skipped: the publish table counts 1
// row, and the subscribe table, holding only <x/>, counts 0.
TEST_F(ImageTest, OnlyRowElementsCount) {
  par_gen({});
  put("MQTT_Set_Topic.xml",
      "<MQTT_Set_Topic><MQTT_Publish> text <!-- c --><other/>" + rows_xml({pub_row("a")}) +
          "</MQTT_Publish><MQTT_Subscribe><x/></MQTT_Subscribe></MQTT_Set_Topic>");
  Banks b = build();
  EXPECT_EQ(b.t32(113), 1u);
  EXPECT_EQ(b.t32(97), 0u);
}

// what names the case; text is the input and stripped the result expected without keep.
struct StripCase {
  const char *what;
  std::string text, stripped;
};

class StripLineBreaks : public testing::TestWithParam<StripCase> {};

// Every CR and every LF goes, wherever it stands; the rest stays as it was,
// and with `keep` the text is returned whole.
TEST_P(StripLineBreaks, RemovesEveryCRAndLF) {
  const StripCase &c = GetParam();
  EXPECT_EQ(Strip_CR_LF(c.text), c.stripped);
  EXPECT_EQ(Strip_CR_LF(c.text, true), c.text);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, StripLineBreaks,
    testing::Values(StripCase{"empty", "", ""}, StripCase{"no line break", "a/b c", "a/b c"},
                    StripCase{"a lone CR", "a\rb", "ab"}, StripCase{"a lone LF", "a\nb", "ab"},
                    StripCase{"only line breaks", "\r\n\n\r", ""},
                    StripCase{"at both ends of a long text", "\r\n" + std::string(40, 'x') + "\n",
                              std::string(40, 'x')},
                    StripCase{"a zero byte stays", std::string("a\0\rb", 4),
                              std::string("a\0b", 3)}),
    named_by(&StripCase::what));

} // namespace
