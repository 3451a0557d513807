// What the checks accept is what the image holds: each case starts from a
// configuration that passes, changes one value as an engineer did, and looks
// at the check's answer and at the written bytes together.
#include <gtest/gtest.h>

#include "app/configuration_check.h"
#include "image/bank_files.h"
#include "snmp/request_document.h"
#include "support/case_names.h"
#include "support/examples.h"

using namespace tessitor;
using namespace tessitor::test;

namespace {

class ConfigurationCheckTest : public ImageTest {
protected:
  TextTable texts;
  Attrs par_gen_keys = {{"NTP_Poll_Time", "60"}};
  Attrs publish = {{"Topic", "p"},          {"Retained", "N"},  {"QoS", "0"},
                   {"DataType", "String"},  {"Dimension", "4"}, {"Position", "0"},
                   {"Template", "$VALUE$"}, {"Mnemonic", "m"}};
  Attrs subscribe = {{"Topic", "s"},     {"QoS", "1"},       {"DataType", "Int"},
                     {"Dimension", "2"}, {"Position", "10"}, {"Template", "$VALUE$"}};
  Attrs request = {{"Enable", "Y"},       {"IP_Address", "192.168.1.10"},
                   {"Version", "2"},      {"Community_String", "meadow"},
                   {"OID", "1.3.6.1"},    {"Type", "Int"},
                   {"Mode", "Get"},       {"On_Timer", "Y"},
                   {"Time", "5000"},      {"Position", "10"},
                   {"Number_Bytes", "4"}, {"ConvertFrom", "None"},
                   {"Cancel", "Y"}};

  void SetUp() override { Fill_English_Texts(texts); }

  static void set(Attrs &attrs, const std::string &name, const std::string &value) {
    for (auto &[k, v] : attrs)
      if (k == name) {
        v = value;
        return;
      }
    attrs.emplace_back(name, value);
  }
  void write_documents() {
    par_gen(par_gen_keys);
    topics({publish}, {subscribe});
    requests({request});
  }
  // The check's message, empty when the configuration passes.
  std::string check() {
    write_documents();
    auto refusal = check_before_build(dir, texts);
    return refusal ? refusal->message : "";
  }
};

TEST_F(ConfigurationCheckTest, TheStartingConfigurationPassesAndBuilds) {
  EXPECT_EQ(check(), "");
  Banks b = build();
  EXPECT_EQ(b.s32(8), 0xACu); // timer, Int, version 2, Cancel
}

TEST_F(ConfigurationCheckTest, CheckBoxesReadAsTheBuilderSendsThem) {
  // " Y" is not ticked: its Time is not checked and no timer bit is sent.
  set(request, "On_Timer", " Y");
  set(request, "Time", "0");
  EXPECT_EQ(check(), "");
  EXPECT_EQ(build().s32(8), 0xA8u);
  EXPECT_FALSE(is_ticked(" Y", request_columns()[rq_on_timer - 1].tick));

  // "y" is ticked, so its Time is checked.
  set(request, "On_Timer", "y");
  EXPECT_EQ(check(), "SNMP_Manager.xml: Error row 1!! Time must be between 1 and 100000000 ms");

  // Enable alone is trimmed: " y " sends the request, so it is checked.
  set(request, "On_Timer", "N");
  set(request, "Enable", " y ");
  set(request, "OID", "");
  EXPECT_EQ(check(), "SNMP_Manager.xml: Error row 1!! OID string can not be empty");
  EXPECT_TRUE(is_ticked(" y ", request_columns()[rq_enable - 1].tick));
}

namespace {

struct AddressCase {
  const char *typed;
  std::uint32_t stored;
};
const AddressCase address_cases[] = {
    {"192.168.1.50 ", 0xC0A80132u},
    {" 192.168.1.50", 0xC0A80132u},
    {" 10 . 0 . 0 . 1 ", 0x0A000001u},
    {"010.000.000.001", 0x0A000001u},
};
class ConfigurationCheckAddress : public ConfigurationCheckTest,
                                  public testing::WithParamInterface<AddressCase> {};

} // namespace

TEST_P(ConfigurationCheckAddress, AnAddressTheCheckAcceptsReachesTheImageAsRead) {
  const AddressCase &c = GetParam();
  set(request, "IP_Address", c.typed);
  EXPECT_EQ(check(), "") << c.typed;
  EXPECT_EQ(build().s32(4), c.stored) << c.typed;
}
INSTANTIATE_TEST_SUITE_P(Cases, ConfigurationCheckAddress, testing::ValuesIn(address_cases),
                         numbered_by(&AddressCase::typed));

TEST_F(ConfigurationCheckTest, NoValueTheCheckAcceptsWrapsInTheImage) {
  // A reference before the data array would be stored as Position 4294967295.
  set(subscribe, "Template", "@I-8.1@");
  EXPECT_EQ(check(), "MQTT_Set_Topic.xml: Error row 1!! [MQTT Subscribe] Template refers to "
                     "bytes outside 0 and 1439");
  set(subscribe, "Template", "@I11504.8@");
  EXPECT_EQ(check(), "");
  Banks b = build();
  const std::uint32_t sub_record = b.t32(109) - 0x90000;
  EXPECT_EQ(b.t32(sub_record), 1438u);  // Position
  EXPECT_EQ(b.t32(sub_record + 4), 2u); // Length

  // Length 65536 would be stored as 0.
  set(publish, "Dimension", "65536");
  EXPECT_EQ(check(),
            "MQTT_Set_Topic.xml: Error row 1!! [MQTT Publish] Dimension must be at most 65535");
  // 65535 fits the field but not the data array after Position 0.
  set(publish, "Dimension", "65535");
  EXPECT_EQ(check(), "MQTT_Set_Topic.xml: Error row 1!! [MQTT Publish] Position + Dimension "
                     "must be at most 1440");
  set(publish, "Dimension", "1440");
  EXPECT_EQ(check(), "");
  b = build();
  EXPECT_EQ(b.t16(b.t32(117) - 0x90000 + 37), 1440u);

  // Port 70000 would be stored as 4464.
  set(par_gen_keys, "MQTT_Server_Port", "70000");
  EXPECT_EQ(check(), "ParGen.xml: Error MQTT!! Server Port must be between 1 and 65535");
  set(par_gen_keys, "MQTT_Server_Port", "65535");
  EXPECT_EQ(check(), "");
  EXPECT_EQ(build().t16(12), 65535u);
}

TEST_F(ConfigurationCheckTest, TextsStoredOneBytePerCharacterHoldOnlyLatin1) {
  set(request, "Community_String", "\xC4\x80Harbour"); // U+0100 would be stored as 0x00
  EXPECT_EQ(check(),
            "SNMP_Manager.xml: Error row 1!! Community String can contain only Latin-1 characters");
  // A version 3 request sends no community.
  set(request, "Version", "3");
  set(request, "User", "admin");
  set(request, "Auth_Pass", "abcdefgh");
  set(request, "Priv_Pass", "abcdefgh");
  set(request, "Security_Level", "NoAuth NoPriv");
  EXPECT_EQ(check(), "");
  set(request, "Version", "2");
  set(request, "Community_String",
      "H\xC3\xA9"
      "bour"); // U+00E9 fits its byte
  EXPECT_EQ(check(), "");
  Banks b = build();
  const std::uint32_t community = b.s32(12) - 0x80000;
  EXPECT_EQ(b.bank2.substr(community, 7), std::string("H\xE9"
                                                      "bour\0",
                                                      7));

  set(par_gen_keys, "Eth_Conn_Device_Name",
      "\xC4\x80"
      "demo-gateway");
  EXPECT_EQ(check(), "ParGen.xml: Error Device Name!! Device Name can contain only Latin-1 "
                     "characters");
  set(par_gen_keys, "Eth_Conn_Device_Name", "\xE2\x82\xAC"); // the euro sign would be 0xAC
  EXPECT_NE(check(), "");
}

TEST_F(ConfigurationCheckTest, TheMobileLimitCountsTheSimLine) {
  // Fixed parts: 46 for the first SIM, 51 for the second, 7 for "SIM=1\r\n".
  set(par_gen_keys, "GSM_GPRS_ENABLE_SECOND_SIM", "1");
  set(par_gen_keys, "GSM_GPRS_APN", std::string(409, 'a'));
  EXPECT_EQ(check(), "ParGen.xml: Error GSM / GPRS!! Length of PIN and APN must be lower or "
                     "equal to 512 characters");
  set(par_gen_keys, "GSM_GPRS_APN", std::string(408, 'a'));
  EXPECT_EQ(check(), "");
  Banks b = build();
  EXPECT_EQ(b.bytes1(0x214 + 512 - 7, 7), "SIM=1\r\n");
}

TEST_F(ConfigurationCheckTest, StopsAtTheFirstDocumentInOrder) {
  set(par_gen_keys, "NTP_Poll_Time", "");
  set(publish, "DataType", "");
  write_documents();
  auto refusal = check_before_build(dir, texts);
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->status, DocumentCheck::Status::failed);
  EXPECT_EQ(refusal->message.rfind("ParGen.xml: Error NTP!!", 0), 0u) << refusal->message;

  put("MQTT_Set_Topic.xml", "<MQTT_Set_Topic>");
  set(par_gen_keys, "NTP_Poll_Time", "60");
  par_gen(par_gen_keys);
  refusal = check_before_build(dir, texts);
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->status, DocumentCheck::Status::unreadable);
  EXPECT_EQ(refusal->message.rfind("MQTT_Set_Topic.xml: ", 0), 0u);

  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  EXPECT_FALSE(check_before_build(dir, texts)); // no documents: nothing to refuse
}

TEST(ExampleConfiguration, PassesEveryCheckAndBuilds) {
  TextTable texts;
  Fill_English_Texts(texts);
  const std::filesystem::path demo = test::demo_configuration();
  auto refusal = check_before_build(demo, texts);
  EXPECT_FALSE(refusal) << refusal->message;
  BuildOutcome built = Build_Images(demo);
  EXPECT_TRUE(built.ok) << built.message;
}

} // namespace
