// Random configurations, hand-edited the way engineers edit files: every key
// of ParGen.xml and every column of the two tables meets odd texts ("01",
// " 1", "257", "-1", "x", missing and empty elements, long and non-Latin-1
// texts). Whatever `check` passes must build, and every bank1 field the
// communication window shows must hold what the window shows for that
// document, read here at its fixed offset.
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/configuration_check.h"
#include "common/text.h"
#include "common/xml_document.h"
#include "image/bank_files.h"
#include "params/par_gen_document.h"
#include "params/par_gen_keys.h"
#include "support/english.h"

using namespace tessitor;
using namespace tessitor::test;

namespace {

// Texts an engineer leaves in a file by hand. nullopt stands for a missing
// element or attribute.
const std::vector<std::optional<std::string>> &odd_values() {
  static const std::vector<std::optional<std::string>> v = {
      std::nullopt,
      "",
      " ",
      "0",
      "1",
      "01",
      " 1",
      "1 ",
      "+1",
      "2",
      "3",
      "9",
      "10",
      "11",
      "12",
      "255",
      "256",
      "257",
      "-1",
      "x",
      "1.5",
      "65536",
      "99999999",
      "2147483648",
      "4294967295",
      "-2147483649",
      "Y",
      "sim 2",
      "SIM 2",
      "pap or chap",
      "\xE2\x82\xAC", // the euro sign, beyond Latin-1
      "Stra\xC3\x9F"  // Latin-1
      "e",
      std::string(16, 'n'),
      std::string(33, 's'),
      std::string(65, 'p'),
      std::string(600, 'a'),
  };
  return v;
}

class Random {
public:
  explicit Random(std::uint32_t seed) : engine_(seed) {}
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine_); }
  bool chance(int percent) { return below(100) < percent; }
  std::string number(int low, int high) {
    return std::to_string(std::uniform_int_distribution<int>(low, high)(engine_));
  }
  std::string word(int max_length) {
    static const std::string letters = "abcXYZ019-_./\xC3\xA9";
    std::string s;
    const int n = below(max_length + 1);
    for (int i = 0; i < n; ++i) {
      const char c = letters[static_cast<std::size_t>(below(static_cast<int>(letters.size())))];
      if (static_cast<unsigned char>(c) >= 0x80) // the two bytes of é together
        s += "\xC3\xA9";
      else
        s += c;
    }
    return s;
  }

private:
  std::mt19937 engine_;
};

// A value the window would accept for the key.
std::string plausible(const ParGenKey &k, Random &r) {
  switch (k.kind) {
  case ParGenKind::flag:
  case ParGenKind::flag_integer:
    return r.chance(50) ? "1" : "0";
  case ParGenKind::index:
    return std::to_string(r.below(k.list_size));
  case ParGenKind::list_text:
    return k.entries[static_cast<std::size_t>(r.below(static_cast<int>(k.entries.size())))];
  case ParGenKind::octet:
    return r.number(0, 255);
  case ParGenKind::number:
    if (k.name == "MQTT_Server_Port")
      return r.number(1, 65535);
    if (k.name == "MQTT_Keep_Alive")
      return r.chance(20) ? "" : r.number(0, 65535);
    if (k.name == "WiFi_Lease_Time")
      return r.number(1, 99999999);
    return r.number(0, 10000000);
  case ParGenKind::text:
    return r.word(12);
  }
  return {};
}

std::string element(const std::string &name, const std::optional<std::string> &value) {
  return value ? "<" + name + ">" + xml_escape(*value) + "</" + name + ">" : std::string();
}

// Rows of a table from a passing start, with some cells hand-edited.
Attrs edited_row(Attrs row, Random &r, int edits) {
  for (int i = 0; i < edits && !row.empty(); ++i) {
    const auto at = row.begin() + r.below(static_cast<int>(row.size()));
    const auto &odd =
        odd_values()[static_cast<std::size_t>(r.below(static_cast<int>(odd_values().size())))];
    if (odd)
      at->second = *odd;
    else
      row.erase(at);
  }
  return row;
}

// The window's value of a key read as the number its control shows.
std::int64_t shown_number(const ParGenDocument &d, const char *key) {
  return parse_int64(d.value(key)).value_or(-1);
}

std::string quad_bytes(const ParGenDocument &d, const std::string &prefix) {
  std::string s;
  for (int i = 1; i <= 4; ++i)
    s += static_cast<char>(shown_number(d, (prefix + std::to_string(i)).c_str()));
  return s;
}

std::string le_bytes(std::uint64_t v, int width) {
  std::string s;
  for (int i = 0; i < width; ++i)
    s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

// A text as the field holds it: one byte per character, zero-filled.
std::string field_text(const std::string &text, std::size_t size) {
  std::string s;
  for (char16_t u : utf8_to_utf16(text))
    s += static_cast<char>(u & 0xFF);
  s.resize(size, '\0');
  return s.substr(0, size);
}

std::string auth_code(const std::string &entry) {
  const std::string u = to_upper_ascii(entry);
  return u == "PAP" ? "1" : u == "CHAP" ? "2" : u == "PAP OR CHAP" ? "3" : "0";
}

std::string mobile_text(const ParGenDocument &d) {
  const std::string crlf = "\r\n";
  std::string s = "PIN=" + d.value("GSM_GPRS_PIN") + crlf + "APN=" + d.value("GSM_GPRS_APN") +
                  crlf + "AUTHTYPE=" + auth_code(d.value("GSM_GPRS_AUTHTYPE")) + crlf +
                  "USERNAME=" + d.value("GSM_GPRS_USERNAME") + crlf +
                  "PASSWORD=" + d.value("GSM_GPRS_PASSWORD") + crlf;
  if (d.value("GSM_GPRS_ENABLE_SECOND_SIM") == "1")
    s += "PIN2=" + d.value("GSM_GPRS_PIN_2") + crlf + "APN2=" + d.value("GSM_GPRS_APN_2") + crlf +
         "AUTHTYPE2=" + auth_code(d.value("GSM_GPRS_AUTHTYPE_2")) + crlf +
         "USERNAME2=" + d.value("GSM_GPRS_USERNAME_2") + crlf +
         "PASSWORD2=" + d.value("GSM_GPRS_PASSWORD_2") + crlf +
         "SIM=" + (d.value("GSM_GPRS_MAIN_SIM") == "SIM 2" ? "2" : "1") + crlf;
  return s + '\0';
}

struct Field {
  const char *name;
  std::size_t offset;
  std::string bytes;             // what the window shows, as the field holds it
  std::vector<std::string> keys; // the keys it is made of ("WiFi_IP" stands for WiFi_IP1..4)
};

// Every bank1 field the window shows, from the window's reading of the
// document (its model), laid out by the field table of the image.
std::vector<Field> shown_fields(const ParGenDocument &d) {
  const std::string no_gateway(4, '\xFF');
  const std::string zero4(4, '\0');
  auto on = [&](const char *key) { return d.value(key) == "1"; };
  std::vector<Field> f = {
      {"Manager_IP", 0x028, quad_bytes(d, "SNMP_Manager_IP"), {"SNMP_Manager_IP"}},
      {"Manager_Mask", 0x02C, quad_bytes(d, "SNMP_Manager_SM"), {"SNMP_Manager_SM"}},
      {"Manager_Gateway",
       0x030,
       on("SNMP_Manager_EN_GAT") ? quad_bytes(d, "SNMP_Manager_GAT") : no_gateway,
       {"SNMP_Manager_GAT", "SNMP_Manager_EN_GAT"}},
      {"Manager_Station_Name",
       0x050,
       field_text(d.value("SNMP_Manager_Name_of_Station"), 16),
       {"SNMP_Manager_Name_of_Station"}},
      {"Eth_IP", 0x184, quad_bytes(d, "Ethernet_IP"), {"Ethernet_IP"}},
      {"Eth_Mask", 0x188, quad_bytes(d, "Ethernet_SM"), {"Ethernet_SM"}},
      {"Eth_Gateway",
       0x18C,
       on("Ethernet_EN_GAT") ? quad_bytes(d, "Ethernet_GAT") : no_gateway,
       {"Ethernet_GAT", "Ethernet_EN_GAT"}},
      {"Mobile_Settings",
       0x214,
       field_text(mobile_text(d), 512),
       {"GSM_GPRS_PIN", "GSM_GPRS_APN", "GSM_GPRS_AUTHTYPE", "GSM_GPRS_USERNAME",
        "GSM_GPRS_PASSWORD", "GSM_GPRS_ENABLE_SECOND_SIM", "GSM_GPRS_PIN_2", "GSM_GPRS_APN_2",
        "GSM_GPRS_AUTHTYPE_2", "GSM_GPRS_USERNAME_2", "GSM_GPRS_PASSWORD_2", "GSM_GPRS_MAIN_SIM"}},
      {"SSID", 0x47C, field_text(d.value("WiFi_SSID"), 32), {"WiFi_SSID"}},
      {"WiFi_Passphrase", 0x49C, field_text(d.value("WiFi_PWD"), 64), {"WiFi_PWD"}},
      {"DHCP_Flags",
       0x4E8,
       le_bytes((on("Eth_Conn_DHCP_Cable") ? 1u : 0u) | (on("Eth_Conn_DHCP_WiFi") ? 2u : 0u), 2),
       {"Eth_Conn_DHCP_Cable", "Eth_Conn_DHCP_WiFi"}},
      {"WiFi_Mode", 0x4F9, le_bytes(d.index("WiFi_Type") == 1 ? 1 : 0, 1), {"WiFi_Type"}},
      {"WiFi_IP", 0x4FC, quad_bytes(d, "WiFi_IP"), {"WiFi_IP"}},
      {"WiFi_Mask", 0x500, quad_bytes(d, "WiFi_SM"), {"WiFi_SM"}},
      {"Device_Name",
       0x514,
       field_text(d.value("Eth_Conn_Device_Name"), 32),
       {"Eth_Conn_Device_Name"}},
      {"DNS_Secondary",
       0x53C,
       on("Eth_Conn_Enable_DNS") ? quad_bytes(d, "Eth_Conn_Secondary_DNS") : zero4,
       {"Eth_Conn_Secondary_DNS", "Eth_Conn_Enable_DNS"}},
      {"DNS_Primary",
       0x58C,
       on("Eth_Conn_Enable_DNS") ? quad_bytes(d, "Eth_Conn_Primary_DNS") : zero4,
       {"Eth_Conn_Primary_DNS", "Eth_Conn_Enable_DNS"}},
  };
  if (d.index("WiFi_Type") == 1) { // a station: its second address and both gateways
    f.push_back({"WiFi_Gateway",
                 0x504,
                 on("WiFi_EN_Gateway") ? quad_bytes(d, "WiFi_GAT") : no_gateway,
                 {"WiFi_GAT", "WiFi_EN_Gateway"}});
    f.push_back({"WiFi_IP_2", 0x508, quad_bytes(d, "WiFi_IP2_IP"), {"WiFi_IP2_IP"}});
    f.push_back({"WiFi_Mask_2", 0x50C, quad_bytes(d, "WiFi_IP2_SM"), {"WiFi_IP2_SM"}});
    f.push_back({"WiFi_Gateway_2",
                 0x510,
                 on("WiFi_IP2_EN_Gateway") ? quad_bytes(d, "WiFi_IP2_GAT") : no_gateway,
                 {"WiFi_IP2_GAT", "WiFi_IP2_EN_Gateway"}});
  } else { // an access point: its server's settings
    const bool dhcp = on("WiFi_EN_DHCP");
    const int channel = d.index("WiFi_Channel");
    auto sum = [&](const std::string &prefix) {
      std::uint32_t v = 0;
      for (int i = 1; i <= 4; ++i)
        v += static_cast<std::uint32_t>(shown_number(d, (prefix + std::to_string(i)).c_str()))
             << (8 * (i - 1));
      return le_bytes(v, 4);
    };
    f.push_back({"AP_DHCP_Enable", 0x4EA, le_bytes(dhcp ? 1 : 0, 1), {"WiFi_EN_DHCP"}});
    f.push_back(
        {"AP_Security", 0x4EB, le_bytes(d.index("WiFi_Secure_Type"), 1), {"WiFi_Secure_Type"}});
    f.push_back({"AP_DHCP_First_IP", 0x4EC, sum("WiFi_DHCP_First_IP"), {"WiFi_DHCP_First_IP"}});
    f.push_back({"AP_DHCP_Mask", 0x4F0, sum("WiFi_DHCP_SM"), {"WiFi_DHCP_SM"}});
    if (dhcp) // the lease row shows with the server only
      f.push_back({"AP_Lease_Time",
                   0x4F4,
                   le_bytes(static_cast<std::uint64_t>(shown_number(d, "WiFi_Lease_Time")), 4),
                   {"WiFi_Lease_Time"}});
    f.push_back({"AP_Max_Clients",
                 0x4F8,
                 le_bytes(static_cast<std::uint64_t>(d.index("WiFi_Max_Client") + 1), 1),
                 {"WiFi_Max_Client"}});
    f.push_back(
        {"AP_Channel", 0x4FA, le_bytes(static_cast<std::uint64_t>(channel), 1), {"WiFi_Channel"}});
    f.push_back({"AP_Auto_Channel", 0x4FB, le_bytes(channel == 0 ? 1 : 0, 1), {"WiFi_Channel"}});
  }
  return f;
}

// Keys whose stored text takes the builder's own default rather than the
// window's, as the key table lists them: a field made of one is not the
// window's to answer for.
std::set<std::string>
builder_defaulted(const std::map<std::string, std::optional<std::string>> &file) {
  std::set<std::string> out;
  for (const ParGenKey &k : par_gen_keys()) {
    const std::optional<std::string> &t = file.at(k.name);
    const bool readable = t && parse_int32(*t).has_value();
    const bool differs =
        !t ? k.builder_missing != k.default_missing
           : !readable && k.kind != ParGenKind::text && k.builder_unreadable != k.default_missing;
    if (differs)
      out.insert(k.name);
  }
  return out;
}

bool made_of(const Field &f, const std::set<std::string> &keys) {
  for (const std::string &name : f.keys)
    for (const std::string &k : keys)
      if (k == name || (k.size() == name.size() + 1 && k.compare(0, name.size(), name) == 0))
        return true;
  return false;
}

const Attrs publish_start = {{"Topic", "p"},          {"Retained", "N"},  {"QoS", "0"},
                             {"DataType", "Int"},     {"Dimension", "4"}, {"Position", "0"},
                             {"IPAddress", ""},       {"FormatHex", "N"}, {"InputTemplate", ""},
                             {"Template", "$VALUE$"}, {"OnChange", "Y"},  {"OnCMD", "N"},
                             {"OnTimer", "Y"},        {"Time", "1000"},   {"Mnemonic", "m"}};
const Attrs subscribe_start = {{"Topic", "s"},          {"Retained", ""},   {"QoS", "1"},
                               {"DataType", "Float"},   {"Dimension", "4"}, {"Position", "100"},
                               {"Template", "$VALUE$"}, {"Mnemonic", ""}};
const Attrs request_start = {{"Enable", "Y"},       {"IP_Address", "192.168.1.10"},
                             {"Version", "2"},      {"Community_String", "meadow"},
                             {"OID", "1.3.6.1"},    {"Type", "Int"},
                             {"Mode", "Get"},       {"On_Timer", "Y"},
                             {"Time", "5000"},      {"Position", "200"},
                             {"Number_Bytes", "4"}, {"ConvertFrom", "None"}};

} // namespace

TEST(RandomConfigurations, WhatTheCheckPassesBuildsAsTheWindowShowsIt) {
  const TextTable texts = english();
  TempDir tmp;
  const std::filesystem::path dir = tmp / "Random";
  std::filesystem::create_directories(dir);
  const auto &keys = par_gen_keys();
  const auto &odd = odd_values();
  // Every odd value meets every key once; each configuration also edits a
  // few other keys and table cells at random.
  const int count = static_cast<int>(keys.size() * odd.size());
  ASSERT_GE(count, 1000);
  Random r(20261213);
  int passed = 0;
  std::map<std::string, int> compared; // field name: configurations compared

  for (int n = 0; n < count; ++n) {
    std::map<std::string, std::optional<std::string>> file;
    for (const ParGenKey &k : keys)
      file[k.name] = plausible(k, r);
    file[keys[static_cast<std::size_t>(n) % keys.size()].name] =
        odd[static_cast<std::size_t>(n) / keys.size()];
    for (int extra = r.below(3); extra > 0; --extra)
      file[keys[static_cast<std::size_t>(r.below(static_cast<int>(keys.size())))].name] =
          odd[static_cast<std::size_t>(r.below(static_cast<int>(odd.size())))];

    std::string par_gen = "<Par_Gen>";
    for (const ParGenKey &k : keys)
      par_gen += element(k.name, file[k.name]);
    write_file(dir / "ParGen.xml", par_gen + "</Par_Gen>");
    const int cell_edits = r.chance(50) ? 0 : 1;
    write_file(dir / "MQTT_Set_Topic.xml",
               topic_xml({edited_row(publish_start, r, cell_edits)},
                         {edited_row(subscribe_start, r, r.chance(70) ? 0 : 1)}));
    write_file(dir / "SNMP_Manager.xml",
               snmp_xml({edited_row(request_start, r, r.chance(50) ? 0 : 1)}));

    bool check_passes = true;
    for (const DocumentCheckResult &c : check_configuration_documents(dir, texts))
      if (c.check.status != DocumentCheck::Status::passed) {
        check_passes = false;
      }
    if (!check_passes)
      continue;
    // What `build` runs after the checks (the bank files are not written).
    BuildOutcome built = Build_Images(dir);
    ASSERT_TRUE(built.ok) << "configuration " << n << ": " << built.message;
    ++passed;

    LoadedDocument loaded = load_document(dir / "ParGen.xml");
    ASSERT_TRUE(loaded.ok());
    const ParGenDocument shown = decode_par_gen_document(loaded).document;
    const std::set<std::string> skipped = builder_defaulted(file);
    const std::string bank1(built.images.bank1.begin(), built.images.bank1.end());
    ASSERT_EQ(bank1.size(), 2048u);
    for (const Field &f : shown_fields(shown)) {
      if (made_of(f, skipped))
        continue;
      ++compared[f.name];
      EXPECT_EQ(bank1.substr(f.offset, f.bytes.size()), f.bytes)
          << "configuration " << n << ", field " << f.name << "\n"
          << read_file_bytes(dir / "ParGen.xml");
    }
    if (testing::Test::HasFailure())
      break; // one configuration's report is enough to mend it
  }
  // Enough of them pass for the comparison to mean something, and every
  // field was compared many times.
  EXPECT_GT(passed, count / 5);
  std::cout << passed << " of " << count << " configurations passed the check\n";
  for (const char *name : {"Manager_IP", "Mobile_Settings", "WiFi_Gateway_2", "AP_Lease_Time",
                           "AP_Max_Clients", "DNS_Secondary", "Device_Name"})
    EXPECT_GT(compared[name], 50) << name;
}
