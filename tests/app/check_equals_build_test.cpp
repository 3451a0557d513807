// A configuration the check passes is what the device gets: each case is a
// hand-edited value that the window and the image builder once read apart,
// or that only the build refused. The check refuses it, and step 5 refuses
// it with the same message before anything is written.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/configuration_check.h"
#include "app/update_step.h"
#include "image/bank_files.h"
#include "support/case_names.h"
#include "support/english.h"

using namespace tessitor;
using namespace tessitor::test;

namespace {

// A configuration that passes, in parts a case can change.
struct Documents {
  Attrs par_gen = {{"NTP_Poll_Time", "60"}};
  Attrs publish = {{"Topic", "p"},          {"Retained", "N"},  {"QoS", "0"},
                   {"DataType", "Int"},     {"Dimension", "4"}, {"Position", "0"},
                   {"Template", "$VALUE$"}, {"Mnemonic", "m"}};
  Attrs subscribe = {{"Topic", "s"},     {"QoS", "1"},       {"DataType", "Int"},
                     {"Dimension", "2"}, {"Position", "10"}, {"Template", "$VALUE$"}};
  Attrs request = {{"Enable", "Y"},       {"IP_Address", "192.168.1.10"},
                   {"Version", "2"},      {"Community_String", "meadow"},
                   {"OID", "1.3.6.1"},    {"Type", "Int"},
                   {"Mode", "Get"},       {"Position", "10"},
                   {"Number_Bytes", "4"}, {"ConvertFrom", "None"}};
  std::vector<Attrs> more_publish, more_requests; // rows after the first
  std::string topic_document;                     // when set, written in place of the tables
};

void set(Attrs &attrs, const std::string &name, const std::string &value) {
  for (auto &[k, v] : attrs)
    if (k == name) {
      v = value;
      return;
    }
  attrs.emplace_back(name, value);
}

struct HoleCase {
  const char *what;
  std::function<void(Documents &)> edit;
  const char *message; // nullptr: the check passes and the build succeeds
};

// One topic row more than the window shows, carrying values no check saw.
void too_many_publish_rows(Documents &d) {
  for (int i = 2; i <= 1025; ++i) {
    Attrs row = d.publish;
    set(row, "Topic", "p" + std::to_string(i));
    d.more_publish.push_back(row);
  }
  set(d.more_publish.back(), "QoS", "7");
  set(d.more_publish.back(), "Position", "99999");
}

void too_many_requests(Documents &d) {
  for (int i = 2; i <= 513; ++i) {
    Attrs row = d.request;
    set(row, "Enable", "N");
    set(row, "OID", "1.3.6." + std::to_string(i));
    d.more_requests.push_back(row);
  }
  set(d.more_requests.back(), "OID", "1.3.abc");
}

const HoleCase hole_cases[] = {
    // Check boxes the image keeps as the number.
    {"Clean Session 257", [](Documents &d) { set(d.par_gen, "MQTT_Clean_Session", "257"); },
     "ParGen.xml: Error MQTT / Clean Session!! The check box can hold only 0 or 1"},
    {"Will Retained 01", [](Documents &d) { set(d.par_gen, "MQTT_Will_Retained", "01"); },
     "ParGen.xml: Error MQTT / Retained Will!! The check box can hold only 0 or 1"},
    {"Clean Session 1 and empty Will Flag pass",
     [](Documents &d) {
       set(d.par_gen, "MQTT_Clean_Session", "1");
       set(d.par_gen, "MQTT_WillFlag", "");
     },
     nullptr},
    {"DHCP server 257 with a lease of 0",
     [](Documents &d) {
       set(d.par_gen, "WiFi_EN_DHCP", "257");
       set(d.par_gen, "WiFi_Lease_Time", "0");
     },
     "ParGen.xml: Error Wi-Fi / Enable DHCP!! The check box can hold only a number equal to 0 "
     "or 1"},
    {"TLS 2", [](Documents &d) { set(d.par_gen, "TLS_Enable", "2"); },
     "ParGen.xml: Error TLS (Transport Layer Security) / Enable TLS!! The check box can hold only "
     "a number equal to 0 or 1"},
    {"TLS x", [](Documents &d) { set(d.par_gen, "TLS_En_Client_Auth", "x"); },
     "ParGen.xml: Error TLS (Transport Layer Security) / Client Authentication!! The check box "
     "can hold only a number equal to 0 or 1"},
    // The access point's keys are not stored for a station.
    {"DHCP server 257 of a station",
     [](Documents &d) {
       set(d.par_gen, "WiFi_Type", "1");
       set(d.par_gen, "WiFi_EN_DHCP", "257");
     },
     nullptr},
    // A list position that is not a number.
    {"Max Client x", [](Documents &d) { set(d.par_gen, "WiFi_Max_Client", "x"); },
     "ParGen.xml: Error WiFi!! Max Client must be between 1 and 10"},
    {"Will QoS blank 1", [](Documents &d) { set(d.par_gen, "MQTT_Will_QoS", " 1"); },
     "ParGen.xml: Error MQTT!! Will QoS must be 0, 1 or 2"},
    // Numbers the image keeps unsigned.
    {"Lease Time -1 with the DHCP server off",
     [](Documents &d) { set(d.par_gen, "WiFi_Lease_Time", "-1"); },
     "ParGen.xml: Error Wi-Fi / Lease Time (seconds)!! The value must not be negative"},
    {"Send Time -1", [](Documents &d) { set(d.par_gen, "MQTT_ASync_Send_Time", "-1"); },
     "ParGen.xml: Error MQTT / Send Time (seconds)!! The value must not be negative"},
    // Stored otherwise than the window shows: "sim 2" selects SIM 2 in the
    // window but is stored as SIM=1; a long SSID would be cut.
    {"Main SIM sim 2",
     [](Documents &d) {
       set(d.par_gen, "GSM_GPRS_ENABLE_SECOND_SIM", "1");
       set(d.par_gen, "GSM_GPRS_MAIN_SIM", "sim 2");
     },
     "ParGen.xml: Error GSM / GPRS / LTE / Main SIM!! The value must be one of the list's "
     "entries, written exactly as the list shows it"},
    {"SSID of 33 characters",
     [](Documents &d) { set(d.par_gen, "WiFi_SSID", std::string(33, 's')); },
     "ParGen.xml: Error Wi-Fi / SSID!! The text can hold at most 32 characters"},
    {"SSID of 32 characters",
     [](Documents &d) { set(d.par_gen, "WiFi_SSID", std::string(32, 's')); }, nullptr},
    // Tables longer than the window shows.
    {"1025 publish rows", too_many_publish_rows,
     "MQTT_Set_Topic.xml: !! [MQTT Publish] The document holds 1025 rows, more than the 1024 the "
     "table shows: delete the rows after row 1024"},
    {"513 requests", too_many_requests,
     "SNMP_Manager.xml: !! The document holds 513 requests, more than the 512 the table shows: "
     "delete the rows after row 512"},
    // What only the builder refused.
    {"topic document without MQTT_Publish",
     [](Documents &d) { d.topic_document = "<MQTT_Set_Topic><MQTT_Subscribe/></MQTT_Set_Topic>"; },
     "The configuration images were not built: MQTT_Set_Topic.xml: the element MQTT_Publish is "
     "missing"},
    {"publish row without Mnemonic",
     [](Documents &d) {
       std::erase_if(d.publish, [](auto &kv) { return kv.first == "Mnemonic"; });
     },
     "The configuration images were not built: MQTT_Set_Topic.xml: MQTT_Publish row 1: the "
     "attribute Mnemonic is missing"},
    {"publish QoS empty", [](Documents &d) { set(d.publish, "QoS", ""); },
     "MQTT_Set_Topic.xml: Error row 1!! [MQTT Publish] QoS must be 0, 1 or 2"},
    {"Num Bytes 300", [](Documents &d) { set(d.request, "Number_Bytes", "300"); },
     "SNMP_Manager.xml: Error row 1!! Number bytes must be at most 255"},
    // Rows that end past the data array, and lists kept as a code.
    {"publish Position 1436 Dimension 8",
     [](Documents &d) {
       set(d.publish, "Position", "1436");
       set(d.publish, "Dimension", "8");
     },
     "MQTT_Set_Topic.xml: Error row 1!! [MQTT Publish] Position + Dimension must be at most 1440"},
    {"publish Position 1432 Dimension 8",
     [](Documents &d) {
       set(d.publish, "Position", "1432");
       set(d.publish, "Dimension", "8");
     },
     nullptr},
    {"request Position 1436 Num Bytes 8",
     [](Documents &d) {
       set(d.request, "Position", "1436");
       set(d.request, "Number_Bytes", "8");
     },
     "SNMP_Manager.xml: Error row 1!! Position + Number bytes must be at most 1440"},
    {"request Mode empty", [](Documents &d) { set(d.request, "Mode", ""); },
     "SNMP_Manager.xml: Error row 1!! Mode must be Get, Set or Trap"},
    {"request Mode blank Set", [](Documents &d) { set(d.request, "Mode", " Set"); },
     "SNMP_Manager.xml: Error row 1!! Mode must be Get, Set or Trap"},
    {"request Type Float", [](Documents &d) { set(d.request, "Type", "Float"); },
     "SNMP_Manager.xml: Error row 1!! Type must be String or Int"},
    {"request Conversion Float x 10",
     [](Documents &d) { set(d.request, "ConvertFrom", "Float x 10"); },
     "SNMP_Manager.xml: Error row 1!! Conversion must be None, Float, Float * 10 or Float * 100"},
    {"subscribe QoS 3", [](Documents &d) { set(d.subscribe, "QoS", "3"); },
     "MQTT_Set_Topic.xml: Error row 1!! [MQTT Subscribe] QoS must be 0, 1 or 2"},
};

class CheckEqualsBuild : public ImageTest, public testing::WithParamInterface<HoleCase> {
protected:
  void write(const Documents &d) {
    par_gen(d.par_gen);
    if (d.topic_document.empty()) {
      std::vector<Attrs> publish_rows{d.publish};
      publish_rows.insert(publish_rows.end(), d.more_publish.begin(), d.more_publish.end());
      topics(publish_rows, {d.subscribe});
    } else {
      put("MQTT_Set_Topic.xml", d.topic_document);
    }
    std::vector<Attrs> request_rows{d.request};
    request_rows.insert(request_rows.end(), d.more_requests.begin(), d.more_requests.end());
    requests(request_rows);
  }
};

} // namespace

TEST_P(CheckEqualsBuild, CheckAndBuildGiveOneAnswer) {
  const HoleCase &c = GetParam();
  const TextTable texts = english();
  Documents d;
  c.edit(d);
  write(d);

  auto refusal = check_before_build(dir, texts);
  UpdateStepOutcome step = build_and_write_images({dir, {}, true, false}, texts);
  if (!c.message) {
    EXPECT_FALSE(refusal) << refusal->message;
    EXPECT_TRUE(step.ok()) << step.message;
    return;
  }
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->message, c.message);
  EXPECT_EQ(step.exit_status, Step_Refused);
  EXPECT_EQ(step.message, c.message);
  EXPECT_FALSE(std::filesystem::exists(dir / "bin" / "bank1.bin"));

  // `check` lists the same message, and only that one.
  std::vector<std::string> listed;
  for (const DocumentCheckResult &r : check_configuration_documents(dir, texts))
    if (r.check.status != DocumentCheck::Status::passed)
      listed.push_back((r.file.empty() ? "" : r.file + ": ") + compose_english(r.check.message));
  EXPECT_EQ(listed, std::vector<std::string>{c.message});
}
INSTANTIATE_TEST_SUITE_P(Cases, CheckEqualsBuild, testing::ValuesIn(hole_cases),
                         named_by(&HoleCase::what));

// Values the window reads as a number reach the image as it shows them.
TEST_F(ImageTest, NumberCheckBoxesAreStoredAsTheWindowTicksThem) {
  const TextTable texts = english();
  // A station's gateway switch of "01" is ticked: its gateway is stored.
  par_gen({{"NTP_Poll_Time", "60"},
           {"WiFi_Type", "1"},
           {"WiFi_EN_Gateway", "01"},
           {"WiFi_GAT1", "10"},
           {"WiFi_GAT2", "1"},
           {"WiFi_GAT3", "2"},
           {"WiFi_GAT4", "3"},
           {"WiFi_IP2_EN_Gateway", "0"}});
  EXPECT_FALSE(check_before_build(dir, texts));
  Banks b = build();
  EXPECT_EQ(b.quad(0x504), "10.1.2.3");
  EXPECT_EQ(b.quad(0x510), "255.255.255.255");

  // An access point's DHCP server of "01" is on.
  par_gen({{"NTP_Poll_Time", "60"}, {"WiFi_EN_DHCP", "01"}, {"WiFi_Lease_Time", "600"}});
  EXPECT_FALSE(check_before_build(dir, texts));
  b = build();
  EXPECT_EQ(b.p8(0x4EA), 1u);
  EXPECT_EQ(b.p32(0x4F4), 600u);
}
