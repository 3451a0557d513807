/*
 * Checks the 2048-byte parameter block in bank 1 and the SNMP and topic areas of bank 2 that the
 * fixture's build() produces from a ParGen.xml document, SNMP request rows and certificate files.
 * Each test writes its inputs through the fixture, calls build(), then reads fields back by offset
 * through the readers of Banks. The cases cover start values with and without the document,
 * numbers that keep only their low bits, texts cut to width and stored one byte per UTF-16 code
 * unit, the mobile settings text, and certificate reading and placement.
 */
#include <gtest/gtest.h>

#include "image/bank_files.h"
#include "image/param_block.h"
#include "support/case_names.h"

using namespace tessitor;
using namespace tessitor::test;

namespace {

// Builds the string with an explicit length so embedded zero bytes stay in it; a plain literal
// would end at the first zero.
std::string raw(const char *bytes, std::size_t n) {
  return std::string(bytes, n);
}

// The mobile settings text when every first-SIM key is empty: five CRLF-ended lines, 46 bytes.
const std::string mobile_five_lines = "PIN=\r\nAPN=\r\nAUTHTYPE=0\r\nUSERNAME=\r\nPASSWORD=\r\n";

// With no input the block keeps fixed start values, and its last word is the byte sum 3475, stored
// low byte first as 93 0D 00 00.
TEST_F(ImageTest, NoDocumentsGiveTheInitialBlockWithItsChecksum) {
  Banks b = build();
  ASSERT_EQ(b.bank1.size(), 2048u);
  EXPECT_EQ(b.p32(0x000), 250000u);
  EXPECT_EQ(b.p32(0x004), 250000u);
  EXPECT_EQ(b.p32(0x00C), 9600u);
  EXPECT_EQ(b.quad(0x028), "192.168.2.205");
  EXPECT_EQ(b.quad(0x02C), "255.255.255.0");
  EXPECT_EQ(b.quad(0x030), "255.255.255.255");
  EXPECT_EQ(b.p16(0x034), 10000u);
  EXPECT_EQ(b.p16(0x036), 10001u);
  EXPECT_EQ(b.p16(0x038), 10001u);
  for (std::size_t i = 0x1B4; i <= 0x1BB; ++i)
    EXPECT_EQ(b.p8(i), 8u) << i;
  EXPECT_EQ(b.p32(0x1E4), 0u);
  // These bases match the addresses written elsewhere: SNMP text pointers are 0x80000 plus a
  // bank-2 offset (0x84800 = 0x80000 + 0x4800), and topic text pointers are 0x90000 plus a topic
  // offset, as the certificate test shows.
  EXPECT_EQ(b.p32(0x1E8), 0x80000u);
  EXPECT_EQ(b.p32(0x590), 0x90000u);
  EXPECT_EQ(b.p32(0x7FC), 3475u);
  EXPECT_EQ(b.bytes1(0x7FC, 4), raw("\x93\x0D\x00\x00", 4));
  // Without ParGen.xml every field the pass would write stays zero.
  EXPECT_EQ(b.p8(0x214), 0u);
  EXPECT_EQ(b.quad(0x184), "0.0.0.0");

  ASSERT_GE(b.bank2.size(), 0x10000u);
  // 512 records of 36 bytes fill bank 2 up to 0x47FF (512 * 36 = 0x4800); an empty record has
  // flags 0 and all four text pointers at 0x84800, the shared zero byte.
  for (std::size_t r = 0; r < 512; ++r) {
    EXPECT_EQ(b.s32(r * 36 + 8), 0u);
    for (std::size_t off : {12u, 16u, 20u, 32u})
      ASSERT_EQ(b.s32(r * 36 + off), 0x84800u) << r << " " << off;
  }
  // Nothing is written after that zero byte up to 0x10000, where the topic area begins.
  for (std::size_t i = 0x4800; i < 0x10000; ++i)
    ASSERT_EQ(b.s8(i), 0u) << i;
  // The topic area keeps Mode 0: the header, the shared zero byte, no texts.
  EXPECT_EQ(b.topic_length(), 221u);
  EXPECT_EQ(b.t32(0), 0u);
  EXPECT_EQ(b.t16(12), 0u);
}

TEST_F(ImageTest, RootWithoutChildrenGivesTheMissingElementValues) {
  put("ParGen.xml",
      "<?xml version=\"1.0\"?>\n<!-- before -->\n<Par_Gen/>\n<!--SW_VERSION = 1.004-->\n");
  Banks b = build();
  EXPECT_EQ(b.quad(0x028), "192.168.0.10");
  EXPECT_EQ(b.quad(0x02C), "255.255.255.255");
  EXPECT_EQ(b.quad(0x030), "255.255.255.255");
  EXPECT_EQ(b.bytes1(0x050, 16), raw("devicename1\0\0\0\0\0", 16));
  EXPECT_EQ(b.quad(0x184), "192.168.0.10");
  EXPECT_EQ(b.quad(0x188), "255.255.255.0");
  EXPECT_EQ(b.quad(0x18C), "255.255.255.255");
  EXPECT_EQ(b.quad(0x58C), "0.0.0.0");
  EXPECT_EQ(b.quad(0x53C), "0.0.0.0");
  EXPECT_EQ(b.p16(0x4E8), 0u);
  EXPECT_EQ(b.p8(0x4F9), 0u);
  EXPECT_EQ(b.quad(0x4FC), "192.168.0.100");
  EXPECT_EQ(b.quad(0x500), "255.255.255.0");
  EXPECT_EQ(b.quad(0x504), "0.0.0.0");
  EXPECT_EQ(b.quad(0x508), "0.0.0.0");
  EXPECT_EQ(b.bytes1(0x4EC, 4), raw("\xC0\xA8\x00\xC8", 4));
  EXPECT_EQ(b.bytes1(0x4F0, 4), raw("\xFF\xFF\xFF\x00", 4));
  EXPECT_EQ(b.p32(0x4F4), 86400u);
  EXPECT_EQ(b.p8(0x4F8), 10u);
  EXPECT_EQ(b.p8(0x4FA), 1u);
  EXPECT_EQ(b.p8(0x4FB), 0u);
  // Guards the width checked below: 46 bytes of text plus one terminator is 47, so the 48 bytes
  // read include one more zero.
  ASSERT_EQ(mobile_five_lines.size() + 1, 47u);
  EXPECT_EQ(b.bytes1(0x214, 48), mobile_five_lines + raw("\0\0", 2));
  // The MQTT model in the topic area: Mode, Time_Poll, Server_Port, NTP poll.
  EXPECT_EQ(b.t32(0), 2u);
  EXPECT_EQ(b.t32(4), 10u);
  EXPECT_EQ(b.t16(12), 1883u);
  EXPECT_EQ(b.t32(169), 1000u);
  // Checksum of what was written.
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < 0x7FC; ++i)
    sum += b.p8(i);
  EXPECT_EQ(b.p32(0x7FC), sum);
}

TEST_F(ImageTest, EmptyAndAbsentKeysTakeTheirOwnDefaults) {
  par_gen({{"SNMP_Manager_IP4", ""}, {"SNMP_Manager_SM4", ""}});
  Banks b = build();
  EXPECT_EQ(b.quad(0x028), "192.168.0.192");
  EXPECT_EQ(b.quad(0x02C), "255.255.255.0");
}

struct GatewayCase {
  const char *value;
  const char *gateway;
};
const GatewayCase gateway_cases[] = {{"1", "10.0.0.254"},
                                     {"0", "255.255.255.255"},
                                     {"01", "255.255.255.255"},
                                     {" 1", "255.255.255.255"},
                                     {"", "255.255.255.255"}};
class ImageGatewaySwitch : public ImageTest, public testing::WithParamInterface<GatewayCase> {};

TEST_P(ImageGatewaySwitch, GatewaySwitchIsOnOnlyForExactlyOne) {
  const GatewayCase &c = GetParam();
  par_gen({{"SNMP_Manager_EN_GAT", c.value},
           {"SNMP_Manager_GAT1", "10"},
           {"SNMP_Manager_GAT2", "0"},
           {"SNMP_Manager_GAT3", "0"},
           {"SNMP_Manager_GAT4", "254"},
           {"Ethernet_EN_GAT", c.value},
           {"Ethernet_GAT1", "10"},
           {"Ethernet_GAT2", "0"},
           {"Ethernet_GAT3", "0"},
           {"Ethernet_GAT4", "254"}});
  Banks b = build();
  EXPECT_EQ(b.quad(0x030), c.gateway) << c.value;
  EXPECT_EQ(b.quad(0x18C), c.gateway) << c.value;
}
INSTANTIATE_TEST_SUITE_P(Cases, ImageGatewaySwitch, testing::ValuesIn(gateway_cases),
                         numbered_by(&GatewayCase::value));

TEST_F(ImageTest, IntegersKeepTheLowBitsOfTheirField) {
  par_gen({{"Ethernet_IP1", "256"},
           {"Ethernet_IP2", "300"},
           {"Ethernet_IP3", "-1"},
           {"Ethernet_IP4", "008"},
           {"MQTT_Server_Port", "70000"},
           {"WiFi_Lease_Time", "-1"},
           {"Eth_Conn_Enable_DNS", "1"},
           {"Eth_Conn_Primary_DNS1", "1"},
           {"Eth_Conn_Primary_DNS2", " 1"},
           {"Eth_Conn_Primary_DNS3", "0x1"},
           {"Eth_Conn_Primary_DNS4", "99999999999"}});
  Banks b = build();
  EXPECT_EQ(b.quad(0x184), "0.44.255.8");
  EXPECT_EQ(b.t16(12), 4464u);
  EXPECT_EQ(b.p32(0x4F4), 0xFFFFFFFFu);
  // Text that is not a number takes the text default.
  EXPECT_EQ(b.quad(0x58C), "1.8.8.8");
  EXPECT_EQ(b.quad(0x53C), "8.8.4.4");
}

TEST_F(ImageTest, DhcpFlags) {
  // Cable sets bit 0 and WiFi bit 1 of the word at 0x4E8, so both give 3 and WiFi alone gives 2;
  // each build() uses the most recent par_gen.
  par_gen({{"Eth_Conn_DHCP_Cable", "1"}, {"Eth_Conn_DHCP_WiFi", "1"}});
  EXPECT_EQ(build().p16(0x4E8), 3u);
  par_gen({{"Eth_Conn_DHCP_Cable", "0"}, {"Eth_Conn_DHCP_WiFi", "1"}});
  EXPECT_EQ(build().p16(0x4E8), 2u);
}

class ImageWiFiStation : public ImageTest, public testing::WithParamInterface<const char *> {};

TEST_P(ImageWiFiStation, WiFiStationWritesTheSecondAddressAndNoAccessPointFields) {
  const char *type = GetParam();
  // "257" keeps the low byte 1, so it also selects station mode; the channel and security type
  // given here must not reach the access point bytes.
  par_gen({{"WiFi_Type", type},
           {"WiFi_EN_Gateway", "1"},
           {"WiFi_IP2_EN_Gateway", "1"},
           {"WiFi_IP2_IP4", "111"},
           {"WiFi_Channel", "0"},
           {"WiFi_Secure_Type", "2"}});
  Banks b = build();
  EXPECT_EQ(b.p8(0x4F9), 1u) << type;
  EXPECT_EQ(b.quad(0x504), "192.168.0.1");
  // The second address takes its first three parts from the defaults and its last from
  // WiFi_IP2_IP4: 192.168.0.111.
  EXPECT_EQ(b.quad(0x508), "192.168.0.111");
  EXPECT_EQ(b.quad(0x50C), "255.255.255.0");
  EXPECT_EQ(b.quad(0x510), "192.168.0.1");
  // Every byte from 0x4EA to 0x4FB stays zero, except the type byte at 0x4F9.
  for (std::size_t off = 0x4EA; off <= 0x4FB; ++off)
    if (off != 0x4F9) {
      EXPECT_EQ(b.p8(off), 0u) << off;
    }
}
INSTANTIATE_TEST_SUITE_P(Cases, ImageWiFiStation, testing::Values("1", "257"),
                         [](const testing::TestParamInfo<const char *> &info) {
                           return case_name(std::string("type ") + info.param);
                         });

// Without the gateway switches, both station gateways read 255.255.255.255.
TEST_F(ImageTest, WiFiStationWritesTheSecondAddressAndNoAccessPointFields) {
  par_gen({{"WiFi_Type", "1"}});
  Banks b = build();
  EXPECT_EQ(b.quad(0x504), "255.255.255.255");
  EXPECT_EQ(b.quad(0x510), "255.255.255.255");
}

TEST_F(ImageTest, WiFiAccessPointZeroesTheStationFields) {
  par_gen({{"WiFi_Type", "0"},
           {"WiFi_EN_Gateway", "1"},
           {"WiFi_IP2_EN_Gateway", "1"},
           {"WiFi_Secure_Type", "2"},
           {"WiFi_EN_DHCP", "1"},
           {"WiFi_Max_Client", "4"},
           {"WiFi_DHCP_First_IP1", "10"},
           {"WiFi_DHCP_First_IP2", "1"},
           {"WiFi_DHCP_First_IP3", "2"},
           {"WiFi_DHCP_First_IP4", "3"}});
  Banks b = build();
  EXPECT_EQ(b.quad(0x504), "0.0.0.0");
  EXPECT_EQ(b.quad(0x508), "0.0.0.0");
  EXPECT_EQ(b.quad(0x510), "0.0.0.0");
  EXPECT_EQ(b.p8(0x4EB), 2u);
  EXPECT_EQ(b.p8(0x4EA), 1u);
  EXPECT_EQ(b.p8(0x4F8), 5u);
  // The first DHCP address is stored in the order given: 10, 1, 2, 3.
  EXPECT_EQ(b.bytes1(0x4EC, 4), raw("\x0A\x01\x02\x03", 4));
}

struct ChannelCase {
  const char *channel;
  std::uint32_t stored, automatic;
};
// In these cases the automatic flag is 1 exactly when the stored channel is 0: "0", and "256",
// whose low byte is 0. "6" is stored as given, and "abc" takes the default 1.
const ChannelCase channel_cases[] = {{"0", 0, 1}, {"6", 6, 0}, {"256", 0, 1}, {"abc", 1, 0}};
class ImageWiFiChannel : public ImageTest, public testing::WithParamInterface<ChannelCase> {};

TEST_P(ImageWiFiChannel, WiFiAccessPointZeroesTheStationFields) {
  const ChannelCase &c = GetParam();
  par_gen({{"WiFi_Type", "0"}, {"WiFi_Channel", c.channel}});
  Banks bc = build();
  EXPECT_EQ(bc.p8(0x4FA), c.stored) << c.channel;
  EXPECT_EQ(bc.p8(0x4FB), c.automatic) << c.channel;
}
INSTANTIATE_TEST_SUITE_P(Cases, ImageWiFiChannel, testing::ValuesIn(channel_cases),
                         [](const testing::TestParamInfo<ChannelCase> &info) {
                           return case_name(std::string("channel ") + info.param.channel);
                         });

TEST_F(ImageTest, TextFieldsAreCutToTheirWidth) {
  // The device name field is 32 bytes and keeps 31 characters plus a zero, with the 8 bytes after
  // it left at zero; the station name fills all 16 bytes with no zero; SSID fills 32 and password
  // 64.
  const std::string forty(40, 'd');
  par_gen({{"Eth_Conn_Device_Name", forty},
           {"SNMP_Manager_Name_of_Station", std::string(20, 's')},
           {"WiFi_SSID", std::string(32, 'i')},
           {"WiFi_PWD", std::string(70, 'p')}});
  Banks b = build();
  EXPECT_EQ(b.bytes1(0x514, 32), std::string(31, 'd') + raw("\0", 1));
  EXPECT_EQ(b.bytes1(0x534, 8), std::string(8, '\0'));
  EXPECT_EQ(b.bytes1(0x050, 16), std::string(16, 's'));
  EXPECT_EQ(b.p8(0x060), 0u);
  EXPECT_EQ(b.bytes1(0x47C, 32), std::string(32, 'i'));
  EXPECT_EQ(b.bytes1(0x49C, 64), std::string(64, 'p'));
  EXPECT_EQ(b.p8(0x4DC), 0u);
}

TEST_F(ImageTest, TextsStoreTheLowByteOfEachUtf16CodeUnit) {
  // e-acute, the euro sign and a character outside the BMP (two code units).
  par_gen({{"Eth_Conn_Device_Name", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z"},
           {"SNMP_Manager_Name_of_Station", std::string(15, 'a') + "\xF0\x9F\x98\x80"}});
  Banks b = build();
  // U+00E9 gives E9, U+20AC gives AC, U+1F600 is the surrogate pair D83D DE00 and gives 3D then
  // 00, then z and the terminator.
  EXPECT_EQ(b.bytes1(0x514, 6), raw("\xE9\xAC\x3D\x00z\0", 6));
  // 15 'a' plus 3D fill the 16-byte field; the byte after it, at 0x060, reads zero.
  EXPECT_EQ(b.bytes1(0x050, 17), std::string(15, 'a') + raw("\x3D\x00", 2));
}

TEST_F(ImageTest, MobileSettingsText) {
  // "pap or chap" becomes 3 and "Chap" becomes 2 through Auth_Type_Code. Enabling the second SIM
  // adds the PIN2 to PASSWORD2 lines and a SIM line, and lowercase "sim 2" gives SIM=1.
  par_gen({{"GSM_GPRS_PIN", "1234"},
           {"GSM_GPRS_APN", "web.example"},
           {"GSM_GPRS_AUTHTYPE", "pap or chap"},
           {"GSM_GPRS_USERNAME", "u"},
           {"GSM_GPRS_PASSWORD", "p"},
           {"GSM_GPRS_ENABLE_SECOND_SIM", "1"},
           {"GSM_GPRS_AUTHTYPE_2", "Chap"},
           {"GSM_GPRS_MAIN_SIM", "sim 2"}});
  Banks b = build();
  const std::string expected = "PIN=1234\r\nAPN=web.example\r\nAUTHTYPE=3\r\nUSERNAME=u\r\n"
                               "PASSWORD=p\r\nPIN2=\r\nAPN2=\r\nAUTHTYPE2=2\r\nUSERNAME2=\r\n"
                               "PASSWORD2=\r\nSIM=1\r\n";
  EXPECT_EQ(b.bytes1(0x214, expected.size() + 2), expected + raw("\0\0", 2));

  // This document replaces the previous one, so the first-SIM texts are empty again; "SIM 2" gives
  // SIM=2 and the unknown "X" gives AUTHTYPE 0.
  par_gen({{"GSM_GPRS_ENABLE_SECOND_SIM", "1"},
           {"GSM_GPRS_MAIN_SIM", "SIM 2"},
           {"GSM_GPRS_AUTHTYPE", "X"}});
  Banks b2 = build();
  const std::string second = "PIN=\r\nAPN=\r\nAUTHTYPE=0\r\nUSERNAME=\r\nPASSWORD=\r\nPIN2=\r\n"
                             "APN2=\r\nAUTHTYPE2=0\r\nUSERNAME2=\r\nPASSWORD2=\r\nSIM=2\r\n";
  EXPECT_EQ(b2.bytes1(0x214, second.size() + 1), second + raw("\0", 1));
}

TEST_F(ImageTest, MobileSettingsAreCutAt512Bytes) {
  // "PIN=\r\nAPN=" is 10 bytes, so 502 'a' fill the 512-byte field with no terminator; the rest is
  // dropped, and 0x414 to 0x47B stay zero up to the SSID at 0x47C.
  par_gen({{"GSM_GPRS_APN", std::string(600, 'a')}});
  Banks b = build();
  EXPECT_EQ(b.bytes1(0x214, 512), "PIN=\r\nAPN=" + std::string(502, 'a'));
  EXPECT_EQ(b.bytes1(0x414, 104), std::string(104, '\0'));
}

TEST(AuthTypeCode, Names) {
  // Names match regardless of letter case but not with extra blanks; unknown or empty text gives
  // "0".
  EXPECT_EQ(Auth_Type_Code("None"), "0");
  EXPECT_EQ(Auth_Type_Code("pap"), "1");
  EXPECT_EQ(Auth_Type_Code("CHAP"), "2");
  EXPECT_EQ(Auth_Type_Code("pap or chap"), "3");
  EXPECT_EQ(Auth_Type_Code(" PAP"), "0");
  EXPECT_EQ(Auth_Type_Code(""), "0");
}

class CertificateTest : public ImageTest {
protected:
  // The certificate folder lies inside the fixture's dir; read() passes the folder and a name to
  // Read_Certificate.
  std::filesystem::path certs = dir / "Certificates";
  std::string read(const std::string &name) { return Read_Certificate(certs, name); }
};

TEST_F(CertificateTest, FileLinesEndInCrLf) {
  // Every line break becomes CRLF, a lone CR included, and a missing final break is added; an
  // empty file stays empty.
  write_file(certs / "lf.pem", "-----BEGIN-----\nabc\n-----END-----");
  write_file(certs / "mixed.pem", "a\r\nb\rc\n");
  write_file(certs / "empty.pem", "");
  EXPECT_EQ(read("lf.pem"), "-----BEGIN-----\r\nabc\r\n-----END-----\r\n");
  EXPECT_EQ(read("mixed.pem"), "a\r\nb\r\nc\r\n");
  EXPECT_EQ(read("empty.pem"), "");
}

TEST_F(CertificateTest, EncodingFollowsTheByteOrderMark) {
  // Without a byte order mark the bytes are read in a single-byte encoding and returned as UTF-8
  // (0x80 becomes the euro sign); a UTF-8 mark is dropped, and FF FE makes the rest be read as
  // UTF-16LE. Each result ends in CRLF.
  write_file(certs / "ansi.pem", "\x80\x81\xE9");
  write_file(certs / "utf8.pem", "\xEF\xBB\xBF\xE2\x82\xAC");
  write_file(certs / "utf16.pem", raw("\xFF\xFE\xAC\x20\x0A\x00", 6));
  EXPECT_EQ(read("ansi.pem"), "\xE2\x82\xAC\xC2\x81\xC3\xA9\r\n");
  EXPECT_EQ(read("utf8.pem"), "\xE2\x82\xAC\r\n");
  EXPECT_EQ(read("utf16.pem"), "\xE2\x82\xAC\r\n");
}

TEST_F(CertificateTest, NamesThatAreNoFileInsideTheFolderAreUsedAsText) {
  // A name is read as a file only if it names a file inside the folder, with either slash; absent
  // names, empty names, folders, paths that climb out through .., and absolute paths come back
  // unchanged as the text itself.
  write_file(certs / "sub" / "ca.pem", "CA");
  write_file(dir / "outside.pem", "SECRET");
  write_file(tmp / "abs.pem", "SECRET");
  EXPECT_EQ(read("sub/ca.pem"), "CA\r\n");
  EXPECT_EQ(read("sub\\ca.pem"), "CA\r\n");
  EXPECT_EQ(read("absent.pem"), "absent.pem");
  EXPECT_EQ(read(""), "");
  EXPECT_EQ(read("sub"), "sub");
  EXPECT_EQ(read("../outside.pem"), "../outside.pem");
  EXPECT_EQ(read("sub\\..\\..\\outside.pem"), "sub\\..\\..\\outside.pem");
  const std::string absolute = (tmp / "abs.pem").string();
  EXPECT_EQ(read(absolute), absolute);
  EXPECT_EQ(read("C:\\abs.pem"), "C:\\abs.pem");
}

TEST_F(CertificateTest, CertificatesGoIntoTheTopicArea) {
  // Worked layout: the server text "server-missing.pem" (18 bytes plus a zero) goes at topic
  // offset 221, address 0x90000 + 221 = 0x900DD; the CA text "CA\r\n" goes at 221 + 19 = 240 with
  // length 4; the area ends at 240 + 5 = 245.
  write_file(certs / "ca.pem", "CA\n");
  par_gen({{"TLS_Enable", "1"},
           {"TLS_Client_CA_Certificate", "ca.pem"},
           {"TLS_Server_Auth_Certificate", "server-missing.pem"}});
  Banks b = build();
  EXPECT_EQ(b.t32(121), 1u);
  // Server certificate text first (the name itself), the CA certificate last.
  EXPECT_EQ(b.t32(129), 0x900DDu);
  EXPECT_EQ(b.t32(133), 18u);
  EXPECT_EQ(b.tbytes(221, 19), raw("server-missing.pem\0", 19));
  EXPECT_EQ(b.t32(212), 0x90000u + 240);
  EXPECT_EQ(b.t32(216), 4u);
  EXPECT_EQ(b.tbytes(240, 5), raw("CA\r\n\0", 5));
  EXPECT_EQ(b.topic_length(), 245u);
}

} // namespace
