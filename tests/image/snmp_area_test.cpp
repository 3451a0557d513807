/*
 * Checks how build() turns SNMP request rows into 36-byte records at the start of bank 2 and
 * zero-terminated texts from 0x4800, with the enabled-row count at 0x1E4 in bank 1. request()
 * supplies a complete enabled row that a test overrides key by key, and without() removes
 * attributes so a test can tell absence from emptiness. The cases cover record fields and text
 * pointers, defaults, the version-3 flag word, mode and conversion codes, IP_To_Octets, and the
 * limits that make refused() return a message.
 */
#include <gtest/gtest.h>

#include "image/bank_files.h"
#include "image/snmp_area.h"
#include "support/case_names.h"

using namespace tessitor;
using namespace tessitor::test;

namespace {

std::string raw(const char *bytes, std::size_t n) {
  return std::string(bytes, n);
}

// Each given key replaces every default with the same name; keys not in the defaults are appended,
// so a row can also carry attributes the defaults lack.
Attrs request(Attrs values) {
  Attrs row = {{"Enable", "Y"},
               {"IP_Address", "192.168.1.10"},
               {"Version", "2"},
               {"Community_String", "meadow"},
               {"OID", "1.3.6.1.2.1.1.3.0"},
               {"Type", "Int"},
               {"Mode", "Get"},
               {"On_Change", "N"},
               {"On_Command", "N"},
               {"On_Timer", "Y"},
               {"Time", "5000"},
               {"Position", "10"},
               {"Number_Bytes", "4"},
               {"ConvertFrom", "None"},
               {"Cancel", "N"},
               {"User", ""},
               {"Auth_Pass", ""},
               {"Priv_Pass", ""},
               {"Security_Level", ""},
               {"Auth_Mode", ""},
               {"Priv_Mode", ""},
               {"Mnemonic", ""}};
  for (auto &[k, v] : values) {
    bool replaced = false;
    for (auto &a : row)
      if (a.first == k) {
        a.second = v;
        replaced = true;
      }
    if (!replaced)
      row.emplace_back(k, v);
  }
  return row;
}

// Drops every attribute with a listed name, so the build sees it as absent rather than empty.
Attrs without(Attrs row, const std::vector<std::string> &names) {
  for (const auto &n : names)
    std::erase_if(row, [&](const auto &a) { return a.first == n; });
  return row;
}

TEST_F(ImageTest, VersionTwoRequestRecord) {
  requests({request({})});
  Banks b = build();
  EXPECT_EQ(b.p32(0x1E4), 1u);
  EXPECT_EQ(b.s32(0), 5000u);
  EXPECT_EQ(b.bank2.substr(4, 4), raw("\x0A\x01\xA8\xC0", 4));
  EXPECT_EQ(b.s32(8), 0x2Cu);
  EXPECT_EQ(b.s32(12), 0x84813u);
  EXPECT_EQ(b.s32(16), 0x84800u);
  EXPECT_EQ(b.s32(20), 0x84800u);
  EXPECT_EQ(b.s16(24), 10u);
  EXPECT_EQ(b.s16(26), 0u);
  EXPECT_EQ(b.s8(28), 0u);
  EXPECT_EQ(b.s8(29), 0u);
  EXPECT_EQ(b.s8(30), 4u);
  EXPECT_EQ(b.s8(31), 0u);
  // Texts follow the zero byte at 0x4800: the 17-character OID at 0x4801 takes 18 bytes, so
  // "meadow" lands at 0x4813. The word at +32 is therefore the OID and the one at +12 the
  // community.
  EXPECT_EQ(b.s32(32), 0x84801u);
  EXPECT_EQ(b.bank2.substr(0x4800, 26), raw("\0"
                                            "1.3.6.1.2.1.1.3.0\0meadow\0",
                                            26));
  EXPECT_EQ(b.s32(36 + 12), 0x84800u); // the next entry is empty
  EXPECT_EQ(b.s32(36 + 8), 0u);
}

TEST_F(ImageTest, DisabledRowsAndSharedTexts) {
  // " n " and " y" are read after trimming blanks and regardless of case; the third row becomes
  // record 1 with Time 100 and reuses both texts.
  requests({request({}), request({{"Enable", " n "}, {"OID", "9.9"}, {"Community_String", "x"}}),
            request({{"Enable", " y"}, {"Time", "100"}})});
  Banks b = build();
  EXPECT_EQ(b.p32(0x1E4), 2u);
  EXPECT_EQ(b.s32(36), 100u);
  EXPECT_EQ(b.s32(36 + 32), 0x84801u);
  EXPECT_EQ(b.s32(36 + 12), 0x84813u);
  // Two texts, then zero bytes: the disabled row added nothing.
  EXPECT_EQ(b.s8(0x4801 + 25), 0u);
  EXPECT_EQ(b.s8(0x4801 + 26), 0u);
}

TEST_F(ImageTest, EmptyOidTakesAPositionOfItsOwn) {
  // An empty OID is a text of its own with its zero at 0x4801, not the shared byte at 0x4800,
  // which moves the community to 0x4802.
  requests({request({{"OID", ""}})});
  Banks b = build();
  EXPECT_EQ(b.s32(32), 0x84801u);
  EXPECT_EQ(b.s32(12), 0x84802u);
  EXPECT_EQ(b.bank2.substr(0x4800, 9), raw("\0\0meadow\0", 9));
}

TEST_F(ImageTest, MissingAttributesTakeTheirDefaults) {
  // Rows without an Enable attribute are still written, so both rows count.
  requests({Attrs{{"IP_Address", "10.0.0.1"}}, Attrs{{"Version", "3"}}});
  Banks b = build();
  EXPECT_EQ(b.p32(0x1E4), 2u);
  // Version 1, community "meadow", Time 1000, one byte, mode 2.
  EXPECT_EQ(b.s32(0), 1000u);
  EXPECT_EQ(b.s32(4), 0x0A000001u);
  EXPECT_EQ(b.s32(8), 0x10u);
  EXPECT_EQ(b.s8(29), 2u);
  EXPECT_EQ(b.s8(30), 1u);
  EXPECT_EQ(b.bank2.substr(0x4800, 9), raw("\0\0meadow\0", 9));
  // Version 3 without any text: the default user and passwords; no address.
  EXPECT_EQ(b.s32(36 + 4), 0u);
  // Row 1 interned "meadow" first, so the default user starts at 0x4809 and the two default
  // passwords at 0x480F and 0x481C.
  EXPECT_EQ(b.s32(36 + 8), 0x40u);
  EXPECT_EQ(b.s32(36 + 32), 0x84801u);
  EXPECT_EQ(b.s32(36 + 12), 0x84809u);
  EXPECT_EQ(b.s32(36 + 16), 0x8480Fu);
  EXPECT_EQ(b.s32(36 + 20), 0x8481Cu);
  EXPECT_EQ(b.bank2.substr(0x4809, 33), raw("admin\0Lumenbrisket\0Quarzotimbre\0", 33));
}

struct FlagsCase {
  const char *level, *auth, *priv;
  std::uint32_t flags;
};
// Level and mode names match regardless of case and surrounding blanks. "Auth NoPriv" ignores
// Priv_Mode, an empty Auth_Mode sets the same bit (0x8000) as SHA, and an empty or NoAuth level
// leaves only 0x40.
const FlagsCase flags_cases[] = {
    {"Auth Priv", "SHA", "AES", 0x40 | 0x1000 | 0x2000 | 0x8000 | 0x20000},
    {"auth priv", "md5", " des ", 0x40 | 0x1000 | 0x2000 | 0x4000 | 0x10000},
    {"Auth NoPriv", "MD5", "DES", 0x40 | 0x1000 | 0x4000},
    {"Auth NoPriv", "", "", 0x40 | 0x1000 | 0x8000},
    {"NoAuth NoPriv", "MD5", "DES", 0x40},
    {"", "MD5", "DES", 0x40},
};
class ImageVersionThreeFlags : public ImageTest, public testing::WithParamInterface<FlagsCase> {};

TEST_P(ImageVersionThreeFlags, VersionThreeFlags) {
  const FlagsCase &c = GetParam();
  requests({request({{"Version", "3"},
                     {"Security_Level", c.level},
                     {"Auth_Mode", c.auth},
                     {"Priv_Mode", c.priv},
                     {"On_Timer", "N"},
                     {"Type", "String"}})});
  Banks b = build();
  EXPECT_EQ(b.s32(8), c.flags) << c.level << "/" << c.auth << "/" << c.priv;
}
INSTANTIATE_TEST_SUITE_P(Cases, ImageVersionThreeFlags, testing::ValuesIn(flags_cases),
                         [](const testing::TestParamInfo<FlagsCase> &info) {
                           const FlagsCase &c = info.param;
                           return numbered(testing::TestParamInfo<std::string>(
                               std::string(c.level) + " " + c.auth + " " + c.priv, info.index));
                         });

TEST_F(ImageTest, VersionThreeFlags) {
  // Any version other than 1 and 2 is version 3.
  requests({request({{"Version", "7"}, {"On_Timer", "N"}, {"Type", "String"}})});
  EXPECT_EQ(build().s32(8), 0x40u);
}

TEST_F(ImageTest, VersionThreePasswords) {
  // The absent Auth_Pass takes the default text, while the empty Priv_Pass stays an empty text:
  // "u" at 0x4813, the default at 0x4815, and the empty text at 0x4822, right after the default's
  // zero.
  requests({without(request({{"Version", "3"}, {"User", "u"}}), {"Auth_Pass"})});
  Banks b = build();
  // OID, then user, auth password (absent: the default), priv password (empty).
  EXPECT_EQ(b.s32(12), 0x84813u);
  EXPECT_EQ(b.s32(16), 0x84815u);
  EXPECT_EQ(b.s32(20), 0x84822u);
  EXPECT_EQ(b.bank2.substr(0x4813, 16), raw("u\0Lumenbrisket\0\0", 16));
}

struct CodeCase {
  const char *mode, *convert;
  std::uint32_t mode_code, convert_code;
};
// Mode names match regardless of case but not with blanks, so " Get" falls to 2 like "".
// Conversion names also ignore surrounding blanks, and "" gives 0.
const CodeCase code_cases[] = {{"Get", "None", 0, 0},
                               {"set", "Float", 1, 1},
                               {"Trap", " float * 10 ", 2, 2},
                               {" Get", "Float * 100", 2, 3},
                               {"", "", 2, 0}};
class ImageModeAndConversion : public ImageTest, public testing::WithParamInterface<CodeCase> {};

TEST_P(ImageModeAndConversion, ModeAndConversionCodes) {
  const CodeCase &c = GetParam();
  requests({request({{"Mode", c.mode}, {"ConvertFrom", c.convert}})});
  Banks b = build();
  EXPECT_EQ(b.s8(29), c.mode_code) << c.mode;
  EXPECT_EQ(b.s8(28), c.convert_code) << c.convert;
}
INSTANTIATE_TEST_SUITE_P(Cases, ImageModeAndConversion, testing::ValuesIn(code_cases),
                         [](const testing::TestParamInfo<CodeCase> &info) {
                           return numbered(testing::TestParamInfo<std::string>(
                               std::string(info.param.mode) + " " + info.param.convert,
                               info.index));
                         });

TEST_F(ImageTest, RequestFlagBits) {
  // Each yes/no attribute and the type set their own bit; "y" and "INT" count regardless of case.
  requests({request({{"On_Change", "y"},
                     {"On_Command", "Y"},
                     {"On_Timer", "N"},
                     {"Type", "INT"},
                     {"Cancel", "y"},
                     {"Version", "1"}})});
  EXPECT_EQ(build().s32(8), 0x1u | 0x2 | 0x8 | 0x10 | 0x80);
}

struct OctetsCase {
  const char *text;
  std::uint32_t value;
};
const OctetsCase octets_cases[] = {{"192.168.1.10", 0xC0A8010A},
                                   {"1.2.3", 0x01020003},
                                   {"7", 0x00000007},
                                   {"", 0},
                                   {"256.1.1.1", 0x00010101},
                                   // An address Split_IP_Address accepts keeps the values it read.
                                   {" 1.2.3.4", 0x01020304},
                                   {"192.168.1.50 ", 0xC0A80132},
                                   {" 10 . 0 . 0 . 1 ", 0x0A000001},
                                   // Others are split part by part, a part with blanks giving 0.
                                   {" 1.2.3.4x", 0x00020300},
                                   {"1.2.3.4.5", 0x01020300},
                                   {"1..3.4", 0x01000304}};
using IPToOctets = testing::TestWithParam<OctetsCase>;

TEST_P(IPToOctets, Parts) {
  const OctetsCase &c = GetParam();
  EXPECT_EQ(IP_To_Octets(c.text), c.value) << c.text;
}
INSTANTIATE_TEST_SUITE_P(Cases, IPToOctets, testing::ValuesIn(octets_cases),
                         numbered_by(&OctetsCase::text));

class ImageNumberOfBytesRefused : public ImageTest,
                                  public testing::WithParamInterface<const char *> {};

TEST_P(ImageNumberOfBytesRefused, NumberOfBytesOutsideTheRecordRefusesTheBuild) {
  const char *n = GetParam();
  // The message names the offending row counted from 1 and the attribute; 256, -1 and 1024 each
  // refuse the build.
  requests({request({}), request({{"Number_Bytes", n}})});
  std::string message = refused();
  EXPECT_NE(message.find("row 2"), std::string::npos) << message;
  EXPECT_NE(message.find("Number_Bytes"), std::string::npos) << message;
}
INSTANTIATE_TEST_SUITE_P(Cases, ImageNumberOfBytesRefused, testing::Values("256", "-1", "1024"),
                         numbered<const char *>);

TEST_F(ImageTest, NumberOfBytesOutsideTheRecordRefusesTheBuild) {
  // 255 is accepted and stored in the one-byte field.
  requests({request({{"Number_Bytes", "255"}})});
  EXPECT_EQ(build().s8(30), 255u);
  // A disabled row is never sent, whatever it holds.
  requests({request({{"Enable", "N"}, {"Number_Bytes", "5000"}})});
  EXPECT_EQ(build().p32(0x1E4), 0u);
}

TEST_F(ImageTest, MoreThan512EnabledRequestsRefuseTheBuild) {
  // 512 enabled rows plus a disabled one fit, the last record sitting at 511 * 36; a 513th enabled
  // row refuses the build.
  std::vector<Attrs> rows(512, request({}));
  rows.push_back(request({{"Enable", "N"}}));
  requests(rows);
  Banks b = build();
  EXPECT_EQ(b.p32(0x1E4), 512u);
  EXPECT_EQ(b.s32(511 * 36 + 8), 0x2Cu);
  rows.push_back(request({}));
  requests(rows);
  EXPECT_NE(refused().find("512"), std::string::npos);
}

TEST_F(ImageTest, RequestTextsMustEndWithinTheArea) {
  // From 0x4801 to 0x10000 there are 0xB7FF bytes for texts and their zeros.
  const std::size_t room = 0x10000 - 0x4801;
  // room is 0xB7FF. room - 3 OID characters, a zero, "c" and a zero take exactly room bytes, so
  // the last zero lands at 0xFFFF; one more character overflows.
  requests({request({{"OID", std::string(room - 3, '1')}, {"Community_String", "c"}})});
  Banks b = build();
  EXPECT_EQ(b.s8(0xFFFF), 0u);
  EXPECT_EQ(b.s8(0xFFFE), 'c');
  EXPECT_EQ(b.t32(0), 0u); // the topic area still starts at 0x10000
  requests({request({{"OID", std::string(room - 2, '1')}, {"Community_String", "c"}})});
  EXPECT_NE(refused().find("SNMP request area"), std::string::npos);
}

} // namespace
