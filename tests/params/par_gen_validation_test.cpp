/*
 * Checks Controllo_Dati, the check run on a whole parameter document, by the number of the text it
 * reports for the first failing field. Each table case starts from a new configuration made valid
 * by a poll time, applies its changes, and expects a text number, or -1 for a pass. A table whose
 * text n reads "text n" also lets the test confirm that the message belongs to that number. Other
 * tests cover the English message for a new configuration, the mobile settings text and
 * authentication codes, and the states par_gen_states derives from the connection choices.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "params/par_gen_validation.h"
#include "support/case_names.h"

using namespace tessitor;

namespace {

using Changes = std::vector<std::pair<const char *, std::string>>;

// The defaults of a new configuration with a poll time: every check passes.
ParGenDocument valid_document(const Changes &changes = {}) {
  ParGenDocument d = ParGenDocument::new_configuration();
  // 60 lies inside the poll range the cases pin down: 0 and 10000000 pass, while 10000001 and
  // 99999999999 fail. A value past 32 bits is therefore not cut down to a smaller one that would
  // pass.
  d.set("NTP_Poll_Time", "60");
  // Changes are applied after the poll time, so a case can still set NTP_Poll_Time, for example to
  // empty, to make that check fail.
  for (const auto &[key, value] : changes)
    d.set(key, value);
  return d;
}

// A table whose text n reads "text n", so a message names its number.
TextTable numbered_texts() {
  // Every index below text_table_size is filled, so any text number the check reports has an entry
  // to build its message from.
  TextTable t;
  t.entries().resize(text_table_size);
  for (int i = 0; i < text_table_size; ++i)
    t.entries()[static_cast<std::size_t>(i)] = "text " + std::to_string(i);
  return t;
}

// WiFi_Type 1 selects the station checks and 0 the access point ones. -1 passes through the
// station checks and is then rejected by the role check (4101). The default role is checked as an
// access point. An access point's lease time must lie in 1..99999999 only while WiFi_EN_DHCP is
// on. Yet -1 fails the unsigned check (4127) even with DHCP off, and is ignored for a station.
const std::string station = "1", access_point = "0";

struct Case {
  const char *what;
  Changes changes;
  int expected; // text number, -1 when the check passes
};

// Where several fields fail, the cases fix the order. DNS comes before Ethernet, then Wi-Fi, NTP,
// the SNMP manager and the mobile text. The mobile length (4155) beats the stored-number checks,
// such as the port at 4098. Those beat the one-byte text checks (4104 before 4113), and the
// unsigned check beats the field-length check (4127 before 4141). Station blocks under Wi-Fi DHCP
// (4105 to 4110) are checked after NTP, so an empty poll time still reports 618.
std::vector<Case> table_cases() {
  // With a one-digit AUTHTYPE code, the rest of the one-SIM mobile text is 46 characters. So 466 +
  // 46 = 512 passes and 467 gives 513, which fails. With two SIMs the fixed part is 104, so 408
  // passes (408 + 104 = 512) and 409 fails.
  const std::string apn466(466, 'a'), apn467(467, 'a');
  std::string smileys233, smileys234;
  // Each appended piece is one four-byte UTF-8 sequence, which is two UTF-16 units. 233 pieces
  // make 466 units and 234 make 468.
  for (int i = 0; i < 233; ++i)
    smileys233 += "\xF0\x9F\x98\x80";
  // At 466 units the length passes and the case fails on the one-byte-per-character check (4118).
  // At 468 units the length check reports first (4155), which shows that length is checked before
  // characters.
  smileys234 = smileys233 + "\xF0\x9F\x98\x80";
  // Within a field group the text numbers run byte by byte. Ethernet IP bytes 1 to 4 are 576 to
  // 579, the mask 580 to 583 and the gateway 584 to 587. The first bad byte is reported, so IP3
  // and IP2 both bad give 577. DNS and gateway bytes are checked only with their enable flag on.
  // "-0" and "000" pass, while a leading blank, an empty field or 256 fails.
  return {
      {"defaults with a poll time", {}, -1},
      {"DNS ignored while off", {{"Eth_Conn_Primary_DNS1", "300"}}, -1},
      {"DNS primary byte 1",
       {{"Eth_Conn_Enable_DNS", "1"}, {"Eth_Conn_Primary_DNS1", "300"}},
       5179},
      {"DNS primary byte 4", {{"Eth_Conn_Enable_DNS", "1"}, {"Eth_Conn_Primary_DNS4", "x"}}, 5182},
      {"DNS secondary byte 1",
       {{"Eth_Conn_Enable_DNS", "1"}, {"Eth_Conn_Secondary_DNS1", ""}},
       5183},
      {"DNS secondary byte 3",
       {{"Eth_Conn_Enable_DNS", "1"}, {"Eth_Conn_Secondary_DNS3", "256"}},
       5185},
      {"Ethernet IP byte 1", {{"Ethernet_IP1", "256"}}, 576},
      {"Ethernet IP -0 and 000", {{"Ethernet_IP1", "-0"}, {"Ethernet_IP2", "000"}}, -1},
      {"Ethernet IP blank around", {{"Ethernet_IP2", " 1"}}, 577},
      {"Ethernet IP byte 3 empty", {{"Ethernet_IP3", ""}}, 578},
      {"Ethernet mask byte 1", {{"Ethernet_SM1", "1000"}}, 580},
      {"Ethernet mask byte 4", {{"Ethernet_SM4", "-1"}}, 583},
      {"Ethernet gateway while off", {{"Ethernet_GAT1", "999"}}, -1},
      {"Ethernet gateway byte 1", {{"Ethernet_EN_GAT", "1"}, {"Ethernet_GAT1", "999"}}, 584},
      {"Ethernet gateway byte 2", {{"Ethernet_EN_GAT", "1"}, {"Ethernet_GAT2", "a"}}, 585},
      // Wi-Fi station, addresses typed in
      {"station IP1 byte 1", {{"WiFi_Type", station}, {"WiFi_IP1", "x"}}, 5208},
      {"station IP1 mask byte 2", {{"WiFi_Type", station}, {"WiFi_SM2", "256"}}, 5213},
      {"station IP1 gateway while off", {{"WiFi_Type", station}, {"WiFi_GAT1", "x"}}, -1},
      {"station IP1 gateway byte 1",
       {{"WiFi_Type", station}, {"WiFi_EN_Gateway", "1"}, {"WiFi_GAT1", "x"}},
       5216},
      {"station IP2 byte 1", {{"WiFi_Type", station}, {"WiFi_IP2_IP1", "x"}}, 5220},
      {"station IP2 mask byte 4", {{"WiFi_Type", station}, {"WiFi_IP2_SM4", "x"}}, 5227},
      {"station IP2 gateway while off", {{"WiFi_Type", station}, {"WiFi_IP2_GAT3", "x"}}, -1},
      {"station IP2 gateway byte 3",
       {{"WiFi_Type", station}, {"WiFi_IP2_EN_Gateway", "1"}, {"WiFi_IP2_GAT3", "x"}},
       5230},
      {"no role selected counts as station", {{"WiFi_Type", "-1"}, {"WiFi_IP2_IP1", "x"}}, 5220},
      // The image still stores both station blocks while the window disables
      // them for DHCP: they are checked after the window's own tests.
      {"station with DHCP: first block after the window's tests",
       {{"WiFi_Type", station},
        {"Eth_Conn_DHCP_WiFi", "1"},
        {"WiFi_IP1", "x"},
        {"WiFi_IP2_IP1", "x"},
        {"NTP_Poll_Time", ""}},
       618},
      {"station with DHCP: first block",
       {{"WiFi_Type", station}, {"Eth_Conn_DHCP_WiFi", "1"}, {"WiFi_IP1", "x"}},
       4105},
      {"station with DHCP: first mask",
       {{"WiFi_Type", station}, {"Eth_Conn_DHCP_WiFi", "1"}, {"WiFi_SM3", "256"}},
       4106},
      {"station with DHCP: first gateway",
       {{"WiFi_Type", station},
        {"Eth_Conn_DHCP_WiFi", "1"},
        {"WiFi_EN_Gateway", "1"},
        {"WiFi_GAT4", "x"}},
       4107},
      {"station with DHCP: second block",
       {{"WiFi_Type", station}, {"Eth_Conn_DHCP_WiFi", "1"}, {"WiFi_IP2_IP1", "x"}},
       4108},
      {"station with DHCP: second mask",
       {{"WiFi_Type", station}, {"Eth_Conn_DHCP_WiFi", "1"}, {"WiFi_IP2_SM1", "x"}},
       4109},
      {"station with DHCP: second gateway while off",
       {{"WiFi_Type", station}, {"Eth_Conn_DHCP_WiFi", "1"}, {"WiFi_IP2_GAT1", "x"}},
       -1},
      {"station with DHCP: second gateway",
       {{"WiFi_Type", station},
        {"Eth_Conn_DHCP_WiFi", "1"},
        {"WiFi_IP2_EN_Gateway", "1"},
        {"WiFi_IP2_GAT1", "x"}},
       4110},
      {"station skips the access point DHCP range",
       {{"WiFi_Type", station}, {"WiFi_EN_DHCP", "1"}, {"WiFi_Lease_Time", "0"}},
       -1},
      // Wi-Fi access point
      {"access point IP byte 1", {{"WiFi_Type", access_point}, {"WiFi_IP1", "x"}}, 5187},
      {"access point IP with DHCP for Wi-Fi",
       {{"WiFi_Type", access_point}, {"Eth_Conn_DHCP_WiFi", "1"}, {"WiFi_IP4", "x"}},
       5190},
      {"access point mask byte 1", {{"WiFi_Type", access_point}, {"WiFi_SM1", "x"}}, 5191},
      {"access point gateway while off", {{"WiFi_GAT2", "x"}}, -1},
      {"access point gateway byte 2", {{"WiFi_EN_Gateway", "1"}, {"WiFi_GAT2", "x"}}, 5196},
      {"access point ignores the second block", {{"WiFi_IP2_IP1", "x"}}, -1},
      {"DHCP lease time ignored while off", {{"WiFi_Lease_Time", "0"}}, -1},
      // The image stores the access point's range whether its DHCP is on or off.
      {"DHCP range while off", {{"WiFi_DHCP_First_IP1", "x"}, {"WiFi_Lease_Time", "0"}}, 4111},
      {"DHCP mask while off", {{"WiFi_DHCP_SM4", "256"}}, 4112},
      {"DHCP first byte 1", {{"WiFi_EN_DHCP", "1"}, {"WiFi_DHCP_First_IP1", "x"}}, 5199},
      {"DHCP mask byte 2", {{"WiFi_EN_DHCP", "1"}, {"WiFi_DHCP_SM2", "x"}}, 5204},
      {"lease time 0", {{"WiFi_EN_DHCP", "1"}, {"WiFi_Lease_Time", "0"}}, 5207},
      {"lease time 99999999", {{"WiFi_EN_DHCP", "1"}, {"WiFi_Lease_Time", "99999999"}}, -1},
      {"lease time 100000000", {{"WiFi_EN_DHCP", "1"}, {"WiFi_Lease_Time", "100000000"}}, 5207},
      // NTP
      {"poll time empty", {{"NTP_Poll_Time", ""}}, 618},
      {"poll time 0", {{"NTP_Poll_Time", "0"}}, -1},
      {"poll time 10000000", {{"NTP_Poll_Time", "10000000"}}, -1},
      {"poll time 10000001", {{"NTP_Poll_Time", "10000001"}}, 618},
      {"poll time beyond 32 bits", {{"NTP_Poll_Time", "99999999999"}}, 618},
      // SNMP manager
      {"SNMP manager IP byte 1", {{"SNMP_Manager_IP1", "256"}}, 2061},
      {"SNMP manager mask byte 3", {{"SNMP_Manager_SM3", "x"}}, 2067},
      {"SNMP manager gateway while off", {{"SNMP_Manager_GAT1", "x"}}, -1},
      {"SNMP manager gateway byte 1",
       {{"SNMP_Manager_EN_GAT", "1"}, {"SNMP_Manager_GAT1", "x"}},
       2069},
      {"SNMP manager gateway byte 4",
       {{"SNMP_Manager_EN_GAT", "1"}, {"SNMP_Manager_GAT4", "x"}},
       2072},
      // Mobile settings
      {"APN of 466 with one SIM", {{"GSM_GPRS_APN", apn466}}, -1},
      {"APN of 467 with one SIM", {{"GSM_GPRS_APN", apn467}}, 4155},
      {"APN of 466 with two SIMs",
       {{"GSM_GPRS_APN", apn466}, {"GSM_GPRS_ENABLE_SECOND_SIM", "1"}},
       4155},
      // With two SIMs the image also stores the "SIM=" line: 46 + 51 + 7 fixed.
      {"two SIMs at the limit",
       {{"GSM_GPRS_APN", std::string(408, 'a')}, {"GSM_GPRS_ENABLE_SECOND_SIM", "1"}},
       -1},
      {"two SIMs past the limit",
       {{"GSM_GPRS_APN_2", std::string(409, 'a')}, {"GSM_GPRS_ENABLE_SECOND_SIM", "1"}},
       4155},
      {"two SIMs, main SIM 2, past the limit",
       {{"GSM_GPRS_APN", std::string(409, 'a')},
        {"GSM_GPRS_ENABLE_SECOND_SIM", "1"},
        {"GSM_GPRS_MAIN_SIM", "SIM 2"}},
       4155},
      {"second SIM fields ignored with one SIM", {{"GSM_GPRS_APN_2", apn467}}, -1},
      // (The length passes; the characters do not fit one byte each.)
      {"length counts UTF-16 units", {{"GSM_GPRS_APN", smileys233}}, 4118},
      {"length counts UTF-16 units, one over", {{"GSM_GPRS_APN", smileys234}}, 4155},
      // First failure wins across groups
      {"DNS before Ethernet",
       {{"Eth_Conn_Enable_DNS", "1"}, {"Eth_Conn_Secondary_DNS2", "x"}, {"Ethernet_IP1", "x"}},
       5184},
      {"Ethernet gateway before Wi-Fi",
       {{"Ethernet_EN_GAT", "1"}, {"Ethernet_GAT4", "x"}, {"WiFi_IP1", "x"}},
       587},
      {"Wi-Fi before NTP", {{"WiFi_IP1", "x"}, {"NTP_Poll_Time", ""}}, 5187},
      {"NTP before SNMP manager", {{"NTP_Poll_Time", ""}, {"SNMP_Manager_IP1", "x"}}, 618},
      {"SNMP manager before mobile", {{"SNMP_Manager_SM1", "x"}, {"GSM_GPRS_APN", apn467}}, 2065},
      {"byte order within a group", {{"Ethernet_IP3", "x"}, {"Ethernet_IP2", "x"}}, 577},
      // Numbers the image keeps in 16 or 8 bits, after the window's tests
      {"port 70000", {{"MQTT_Server_Port", "70000"}}, 4098},
      {"port 70000 after the mobile text",
       {{"MQTT_Server_Port", "70000"}, {"GSM_GPRS_APN", apn467}},
       4155},
      {"port 0", {{"MQTT_Server_Port", "0"}}, 4098},
      {"port empty", {{"MQTT_Server_Port", ""}}, 4098},
      {"port 65535", {{"MQTT_Server_Port", "65535"}}, -1},
      {"keep-alive 65536", {{"MQTT_Keep_Alive", "65536"}}, 4099},
      {"keep-alive 65535", {{"MQTT_Keep_Alive", "65535"}}, -1},
      {"keep-alive not a number", {{"MQTT_Keep_Alive", "x"}}, 4099},
      {"will QoS not selected", {{"MQTT_Will_QoS", "-1"}}, 4100},
      {"Wi-Fi role not selected", {{"WiFi_Type", "-1"}}, 4101},
      {"security not selected", {{"WiFi_Secure_Type", "-1"}}, 4102},
      {"security not stored for a station",
       {{"WiFi_Type", station}, {"WiFi_Secure_Type", "-1"}},
       -1},
      {"clients not selected", {{"WiFi_Max_Client", "-1"}}, 4103},
      {"channel not selected", {{"WiFi_Channel", "-1"}}, 4104},
      // Texts the image stores one byte per character
      {"device name U+0100",
       {{"Eth_Conn_Device_Name", "\xC4\x80"
                                 "demo-gateway"}},
       4113},
      {"device name Latin-1", {{"Eth_Conn_Device_Name", "caf\xC3\xA9 \xC3\xBF"}}, -1},
      {"station name with a euro sign", {{"SNMP_Manager_Name_of_Station", "\xE2\x82\xAC"}}, 4114},
      {"SSID", {{"WiFi_SSID", "\xF0\x9F\x98\x80"}}, 4115},
      {"Wi-Fi password", {{"WiFi_PWD", "\xC4\x80"}}, 4116},
      {"PIN", {{"GSM_GPRS_PIN", "\xC4\x80"}}, 4117},
      {"APN", {{"GSM_GPRS_APN", "\xC4\x80"}}, 4118},
      {"user name", {{"GSM_GPRS_USERNAME", "\xC4\x80"}}, 4119},
      {"password", {{"GSM_GPRS_PASSWORD", "\xC4\x80"}}, 4120},
      {"second SIM texts ignored with one SIM", {{"GSM_GPRS_APN_2", "\xC4\x80"}}, -1},
      {"PIN 2", {{"GSM_GPRS_ENABLE_SECOND_SIM", "1"}, {"GSM_GPRS_PIN_2", "\xC4\x80"}}, 4121},
      {"APN 2", {{"GSM_GPRS_ENABLE_SECOND_SIM", "1"}, {"GSM_GPRS_APN_2", "\xC4\x80"}}, 4122},
      {"user name 2",
       {{"GSM_GPRS_ENABLE_SECOND_SIM", "1"}, {"GSM_GPRS_USERNAME_2", "\xC4\x80"}},
       4123},
      {"password 2",
       {{"GSM_GPRS_ENABLE_SECOND_SIM", "1"}, {"GSM_GPRS_PASSWORD_2", "\xC4\x80"}},
       4124},
      // Numbers the image keeps unsigned, where it keeps them.
      {"send time -1", {{"MQTT_ASync_Send_Time", "-1"}}, 4127},
      {"send time 0", {{"MQTT_ASync_Send_Time", "0"}}, -1},
      {"lease time -1 of an access point", {{"WiFi_Lease_Time", "-1"}}, 4127},
      {"lease time -1 not stored for a station",
       {{"WiFi_Type", station}, {"WiFi_Lease_Time", "-1"}},
       -1},
      // Texts longer than their field.
      {"device name of 31", {{"Eth_Conn_Device_Name", std::string(31, 'd')}}, -1},
      {"device name of 32", {{"Eth_Conn_Device_Name", std::string(32, 'd')}}, 4141},
      {"station name of 16", {{"SNMP_Manager_Name_of_Station", std::string(16, 's')}}, 4141},
      {"Wi-Fi password of 65", {{"WiFi_PWD", std::string(65, 'p')}}, 4141},
      {"negative before long",
       {{"MQTT_ASync_Send_Time", "-5"}, {"WiFi_SSID", std::string(40, 's')}},
       4127},
      {"numbers before texts",
       {{"WiFi_Channel", "-1"}, {"Eth_Conn_Device_Name", "\xC4\x80"}},
       4104},
  };
}

using ParGenValidationTable = testing::TestWithParam<Case>;

} // namespace

TEST_P(ParGenValidationTable, Table) {
  const Case &c = GetParam();
  TextTable texts = numbered_texts();
  // CheckResult is empty on a pass. On a failure it carries the text number and the message taken
  // from the table.
  CheckResult r = Controllo_Dati(valid_document(c.changes), texts);
  EXPECT_EQ(r ? r->text : -1, c.expected) << c.what;
  // With numbered_texts the message for text n is exactly "text n", so a message drawn from the
  // wrong entry fails here.
  EXPECT_EQ(r ? r->message : "", c.expected < 0 ? "" : "text " + std::to_string(c.expected))
      << c.what;
}
// Each case is named after its what string.
INSTANTIATE_TEST_SUITE_P(Cases, ParGenValidationTable, testing::ValuesIn(table_cases()),
                         test::named_by(&Case::what));

TEST(ParGenValidation, NewConfigurationFailsOnThePollTimeWithTheEnglishText) {
  TextTable texts;
  Fill_English_Texts(texts);
  // Every check before NTP passes on the defaults, so the poll time is the first failure, and its
  // message is the English entry unchanged.
  CheckResult r = Controllo_Dati(ParGenDocument::new_configuration(), texts);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->text, 618);
  EXPECT_EQ(r->message, "Error NTP!! Poll Time must be between 0 and 10000000 seconds");
}

TEST(ParGenValidation, MobileSettingsText) {
  // The second SIM's values are set but not enabled, so only the five first-SIM lines appear. "PAP
  // or CHAP" becomes AUTHTYPE=3, and the empty APN still writes its line.
  ParGenDocument d = valid_document({{"GSM_GPRS_PIN", "1234"},
                                     {"GSM_GPRS_AUTHTYPE", "PAP or CHAP"},
                                     {"GSM_GPRS_AUTHTYPE_2", "CHAP"},
                                     {"GSM_GPRS_APN_2", "b"}});
  EXPECT_EQ(mobile_settings_text(d),
            "PIN=1234\r\nAPN=\r\nAUTHTYPE=3\r\nUSERNAME=\r\nPASSWORD=\r\n");
  // With the second SIM on, its five lines follow ("CHAP" gives AUTHTYPE2=2), and SIM=1 closes the
  // text, naming the default main SIM.
  d.set_flag("GSM_GPRS_ENABLE_SECOND_SIM", true);
  EXPECT_EQ(mobile_settings_text(d),
            "PIN=1234\r\nAPN=\r\nAUTHTYPE=3\r\nUSERNAME=\r\nPASSWORD=\r\n"
            "PIN2=\r\nAPN2=b\r\nAUTHTYPE2=2\r\nUSERNAME2=\r\nPASSWORD2=\r\nSIM=1\r\n");
  d.set("GSM_GPRS_MAIN_SIM", "SIM 2");
  // The last seven characters are the SIM line, which reads SIM=2 once SIM 2 is the main one.
  EXPECT_EQ(mobile_settings_text(d).substr(mobile_settings_text(d).size() - 7), "SIM=2\r\n");
  // Names map to codes regardless of case ("pap" gives 1). "None" and unknown names both give 0.
  EXPECT_EQ(authentication_code("pap"), "1");
  EXPECT_EQ(authentication_code("None"), "0");
  EXPECT_EQ(authentication_code("other"), "0");
}

namespace {

// The inputs are the Select_Device and WiFi_Type values and the two DHCP flags. The six booleans
// after them are the expected states.
struct StateCase {
  const char *connection;
  const char *role;
  bool dhcp_cable, dhcp_wifi;
  bool cable, dhcp_box, wifi_panel, gsm_panel, ip1, ip2;
};
// Cable DHCP alone disables the cable addresses. Device 1 enables the Wi-Fi panel, device 2 the
// GSM panel, and no device (-1) the GSM panel but not the Wi-Fi one. The Wi-Fi DHCP box is usable
// with device 1 or none. A station edits both address blocks, unless Wi-Fi DHCP is on, when it
// edits neither. An access point edits only the first block.
const StateCase state_cases[] = {
    {"0", "0", false, false, true, false, false, false, true, false},
    {"1", "0", false, true, true, true, true, false, true, false},
    {"2", "1", true, false, false, false, false, true, true, true},
    {"1", "1", false, true, true, true, true, false, false, false},
    {"-1", "1", false, false, true, true, false, true, true, true},
};
using ParGenStatesChoice = testing::TestWithParam<StateCase>;

} // namespace

TEST_P(ParGenStatesChoice, StatesFollowTheChoices) {
  const StateCase &c = GetParam();
  // The connection and role go in as text through valid_document, and the two flags are set with
  // set_flag afterwards.
  ParGenDocument d = valid_document({{"Select_Device", c.connection}, {"WiFi_Type", c.role}});
  d.set_flag("Eth_Conn_DHCP_Cable", c.dhcp_cable);
  d.set_flag("Eth_Conn_DHCP_WiFi", c.dhcp_wifi);
  ParGenStates s = par_gen_states(d);
  std::string what = std::string(c.connection) + "/" + c.role;
  EXPECT_EQ(s.cable_addresses_enabled, c.cable) << what;
  EXPECT_EQ(s.dhcp_wifi_box_enabled, c.dhcp_box) << what;
  EXPECT_EQ(s.wifi_panel_enabled, c.wifi_panel) << what;
  EXPECT_EQ(s.gsm_panel_enabled, c.gsm_panel) << what;
  EXPECT_EQ(s.wifi_ip1_block_editable, c.ip1) << what;
  EXPECT_EQ(s.wifi_ip2_block_editable, c.ip2) << what;
}
// Names read like "device none role 1 cable DHCP": -1 is spelt "none", and only the DHCP flags
// that are on are named.
INSTANTIATE_TEST_SUITE_P(Cases, ParGenStatesChoice, testing::ValuesIn(state_cases),
                         [](const testing::TestParamInfo<StateCase> &info) {
                           const StateCase &c = info.param;
                           return test::case_name(
                               std::string("device ") +
                               (std::string_view(c.connection) == "-1" ? "none" : c.connection) +
                               " role " + c.role + (c.dhcp_cable ? " cable DHCP" : "") +
                               (c.dhcp_wifi ? " Wi-Fi DHCP" : ""));
                         });
