#include "params/par_gen_validation.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <tuple>
#include <utility>

#include "common/text.h"
#include "common/xml_document.h"
#include "params/par_gen_captions.h"

namespace tessitor {

WiFiStationOwners Check_Device_IP_Address_WiFi() {
  return {};
}

std::string authentication_code(const std::string &list_text) {
  std::string u = to_upper_ascii(list_text);
  if (u == "PAP")
    return "1";
  if (u == "CHAP")
    return "2";
  if (u == "PAP OR CHAP")
    return "3";
  return "0";
}

std::string mobile_settings_text(const std::function<std::string(const char *key)> &value,
                                 bool second_sim) {
  const std::string crlf = "\r\n";
  std::string s = "PIN=" + value("GSM_GPRS_PIN") + crlf + "APN=" + value("GSM_GPRS_APN") + crlf +
                  "AUTHTYPE=" + authentication_code(value("GSM_GPRS_AUTHTYPE")) + crlf +
                  "USERNAME=" + value("GSM_GPRS_USERNAME") + crlf +
                  "PASSWORD=" + value("GSM_GPRS_PASSWORD") + crlf;
  if (second_sim)
    s += "PIN2=" + value("GSM_GPRS_PIN_2") + crlf + "APN2=" + value("GSM_GPRS_APN_2") + crlf +
         "AUTHTYPE2=" + authentication_code(value("GSM_GPRS_AUTHTYPE_2")) + crlf +
         "USERNAME2=" + value("GSM_GPRS_USERNAME_2") + crlf +
         "PASSWORD2=" + value("GSM_GPRS_PASSWORD_2") + crlf +
         (value("GSM_GPRS_MAIN_SIM") == "SIM 2" ? "SIM=2" : "SIM=1") + crlf;
  return s;
}

std::string mobile_settings_text(const ParGenDocument &d) {
  return mobile_settings_text([&](const char *key) { return d.value(key); },
                              d.flag("GSM_GPRS_ENABLE_SECOND_SIM"));
}

namespace {

// The mobile settings text: the most characters the device takes, and the
// message when there are more.
constexpr std::size_t mobile_settings_limit = 512;
constexpr int text_mobile_settings_too_long = 4155;

// Stored values the window and the image builder would read differently.
constexpr int text_flag_not_0_or_1 = 4125;
constexpr int text_flag_number_not_0_or_1 = 4126;
constexpr int text_unsigned_negative = 4127;
constexpr int text_not_a_list_entry = 4140;
constexpr int text_too_long = 4141;

class Checker {
public:
  Checker(const ParGenDocument &d, const TextTable &t) : d_(d), t_(t) {}

  bool failed() const { return result.has_value(); }

  // One value in [low, high]; a text that is not a number counts as -1.
  void range(const std::string &key, std::int64_t low, std::int64_t high, int text) {
    if (failed())
      return;
    std::int64_t v = to_int_or(d_.value(key), -1);
    if (v < low || v > high)
      fail(text);
  }
  // Four address bytes key1..key4 with texts first_text..first_text+3.
  void bytes(const std::string &key, int first_text) {
    for (int i = 0; i < 4; ++i)
      range(key + std::to_string(i + 1), 0, 255, first_text + i);
  }
  // Four address bytes key1..key4 under one text.
  void bytes_one_text(const std::string &key, int text) {
    for (int i = 0; i < 4; ++i)
      range(key + std::to_string(i + 1), 0, 255, text);
  }
  // A list choice: one of the list's positions.
  void chosen(const std::string &key, int size, int text) {
    if (failed())
      return;
    int v = d_.index(key);
    if (v < 0 || v >= size)
      fail(text);
  }
  // A number that may stay empty (the image then takes 0 for it).
  void optional_range(const std::string &key, std::int64_t low, std::int64_t high, int text) {
    if (!d_.value(key).empty())
      range(key, low, high, text);
  }
  void latin1(const std::string &key, int text) {
    if (!failed() && !is_latin1(d_.value(key)))
      fail(text);
  }
  void fail(int text) { fail_with(text, t_[text]); }
  // A message naming the key as the window captions it.
  void fail_on_key(int text, const std::string &key) {
    fail_with(text, fill_text(t_[text], {par_gen_caption_text(key, t_)}));
  }
  void fail_with(int text, std::string message) {
    if (failed())
      return;
    result = CheckFault{};
    result->text = text;
    result->message = std::move(message);
  }

  CheckResult result;

private:
  const ParGenDocument &d_;
  const TextTable &t_;
};

} // namespace

// Each check names its message by number beside the key it checks: a byte
// check takes the first of four texts (one per byte), the others one text.
CheckResult Controllo_Dati(const ParGenDocument &d, const TextTable &texts,
                           const StoredParGenText &stored) {
  Checker c(d, texts);
  ParGenStates states = par_gen_states(d);

  if (d.flag("Eth_Conn_Enable_DNS")) {
    c.bytes("Eth_Conn_Primary_DNS", 5179);
    c.bytes("Eth_Conn_Secondary_DNS", 5183);
  }

  c.bytes("Ethernet_IP", 576);
  c.bytes("Ethernet_SM", 580);
  if (d.flag("Ethernet_EN_GAT"))
    c.bytes("Ethernet_GAT", 584);

  if (states.wifi_station) {
    if (states.wifi_ip1_block_editable) {
      c.bytes("WiFi_IP", 5208);
      c.bytes("WiFi_SM", 5212);
      if (d.flag("WiFi_EN_Gateway"))
        c.bytes("WiFi_GAT", 5216);
    }
    if (states.wifi_ip2_block_editable) {
      c.bytes("WiFi_IP2_IP", 5220);
      c.bytes("WiFi_IP2_SM", 5224);
      if (d.flag("WiFi_IP2_EN_Gateway"))
        c.bytes("WiFi_IP2_GAT", 5228);
    }
  } else {
    c.bytes("WiFi_IP", 5187);
    c.bytes("WiFi_SM", 5191);
    if (d.flag("WiFi_EN_Gateway"))
      c.bytes("WiFi_GAT", 5195);
    if (d.flag("WiFi_EN_DHCP")) {
      c.bytes("WiFi_DHCP_First_IP", 5199);
      c.bytes("WiFi_DHCP_SM", 5203);
      c.range("WiFi_Lease_Time", 1, 99999999, 5207);
    }
  }

  c.range("NTP_Poll_Time", 0, 10000000, 618);

  c.bytes("SNMP_Manager_IP", 2061);
  c.bytes("SNMP_Manager_SM", 2065);
  if (d.flag("SNMP_Manager_EN_GAT"))
    c.bytes("SNMP_Manager_GAT", 2069);

  if (!c.failed() && utf16_length(mobile_settings_text(d)) > mobile_settings_limit)
    c.fail(text_mobile_settings_too_long);

  // Numbers the image keeps in fewer than 32 bits: each must fit its field,
  // wherever the image stores it (the window's tests above skip some blocks
  // that the image still holds).
  c.range("MQTT_Server_Port", 1, 65535, 4098);
  c.optional_range("MQTT_Keep_Alive", 0, 65535, 4099);
  c.chosen("MQTT_Will_QoS", 3, 4100);
  c.chosen("WiFi_Type", 2, 4101);
  if (states.wifi_station) {
    if (!states.wifi_ip1_block_editable) {
      c.bytes_one_text("WiFi_IP", 4105);
      c.bytes_one_text("WiFi_SM", 4106);
      if (d.flag("WiFi_EN_Gateway"))
        c.bytes_one_text("WiFi_GAT", 4107);
    }
    if (!states.wifi_ip2_block_editable) {
      c.bytes_one_text("WiFi_IP2_IP", 4108);
      c.bytes_one_text("WiFi_IP2_SM", 4109);
      if (d.flag("WiFi_IP2_EN_Gateway"))
        c.bytes_one_text("WiFi_IP2_GAT", 4110);
    }
  } else {
    c.chosen("WiFi_Secure_Type", 4, 4102);
    c.chosen("WiFi_Max_Client", 10, 4103);
    c.chosen("WiFi_Channel", 12, 4104);
    if (!d.flag("WiFi_EN_DHCP")) {
      c.bytes_one_text("WiFi_DHCP_First_IP", 4111);
      c.bytes_one_text("WiFi_DHCP_SM", 4112);
    }
  }

  // Texts the parameter block stores one byte per character.
  c.latin1("Eth_Conn_Device_Name", 4113);
  c.latin1("SNMP_Manager_Name_of_Station", 4114);
  c.latin1("WiFi_SSID", 4115);
  c.latin1("WiFi_PWD", 4116);
  c.latin1("GSM_GPRS_PIN", 4117);
  c.latin1("GSM_GPRS_APN", 4118);
  c.latin1("GSM_GPRS_USERNAME", 4119);
  c.latin1("GSM_GPRS_PASSWORD", 4120);
  if (d.flag("GSM_GPRS_ENABLE_SECOND_SIM")) {
    c.latin1("GSM_GPRS_PIN_2", 4121);
    c.latin1("GSM_GPRS_APN_2", 4122);
    c.latin1("GSM_GPRS_USERNAME_2", 4123);
    c.latin1("GSM_GPRS_PASSWORD_2", 4124);
  }

  // The values as stored. A missing or empty element keeps its default,
  // which both readers share.
  auto stored_text = [&](const std::string &key) -> std::string {
    std::optional<std::string> t = stored ? stored(key) : std::optional(d.value(key));
    return t ? *t : std::string();
  };
  const bool access_point = !states.wifi_station;
  // Check boxes the window ticks only for "1" while the image keeps the
  // number itself: "257" would be stored as 1 under a clear box.
  for (const char *key : {"MQTT_Clean_Session", "MQTT_WillFlag", "MQTT_Will_Retained",
                          "MQTT_PublishTopicConnection", "MQTT_Connection_Retained"}) {
    const std::string t = stored_text(key);
    if (!c.failed() && !t.empty() && t != "0" && t != "1")
      c.fail_on_key(text_flag_not_0_or_1, key);
  }
  // Check boxes read as a number ("01" is ticked); the image keeps the
  // number, so it must be 0 or 1. Each counts where the image stores it.
  const std::pair<const char *, bool> number_flags[] = {
      {"WiFi_EN_Gateway", !access_point}, {"WiFi_IP2_EN_Gateway", !access_point},
      {"WiFi_EN_DHCP", access_point},     {"TLS_Enable", true},
      {"TLS_En_Server_Auth", true},       {"TLS_En_Client_Auth", true}};
  for (const auto &[key, stored_in_image] : number_flags) {
    const std::string t = stored_text(key);
    if (c.failed() || !stored_in_image || t.empty())
      continue;
    auto n = parse_int64(t);
    if (!n || (*n != 0 && *n != 1))
      c.fail_on_key(text_flag_number_not_0_or_1, key);
  }
  // A list position that is not a number: the window shows its default
  // entry while the image takes its own (10 clients for "x"), so it is
  // refused like a position outside the list.
  const std::tuple<const char *, bool, int> lists[] = {{"MQTT_Will_QoS", true, 4100},
                                                       {"WiFi_Type", true, 4101},
                                                       {"WiFi_Secure_Type", access_point, 4102},
                                                       {"WiFi_Max_Client", access_point, 4103},
                                                       {"WiFi_Channel", access_point, 4104}};
  for (const auto &[key, stored_in_image, text] : lists) {
    const std::string t = stored_text(key);
    if (stored_in_image && !t.empty() && !parse_int64(t))
      c.fail(text);
  }
  // Numbers the image keeps unsigned: -1 would become 4294967295.
  const std::pair<const char *, bool> unsigned_numbers[] = {
      {"MQTT_ASync_Send_Time", true}, {"WiFi_Lease_Time", access_point}, {"NTP_Poll_Time", true}};
  for (const auto &[key, stored_in_image] : unsigned_numbers) {
    auto n = parse_int64(stored_text(key));
    if (!c.failed() && stored_in_image && n && *n < 0)
      c.fail_on_key(text_unsigned_negative, key);
  }

  // The main SIM is stored as "SIM=2" only for the exact entry, while the
  // window selects an entry in any letter case.
  if (d.flag("GSM_GPRS_ENABLE_SECOND_SIM")) {
    const std::string t = stored_text("GSM_GPRS_MAIN_SIM");
    const auto &entries = main_sim_entries();
    if (!t.empty() && std::find(entries.begin(), entries.end(), t) == entries.end())
      c.fail_on_key(text_not_a_list_entry, "GSM_GPRS_MAIN_SIM");
  }
  // Texts longer than their field (or than the window's edit) would be cut
  // on their way into the image.
  const std::pair<const char *, std::size_t> limited_texts[] = {
      {"Eth_Conn_Device_Name", 31},
      {"SNMP_Manager_Name_of_Station", 15},
      {"WiFi_SSID", 32},
      {"WiFi_PWD", 64}};
  for (const auto &[key, limit] : limited_texts)
    if (!c.failed() && utf16_length(d.value(key)) > limit)
      c.fail_with(text_too_long, fill_text(texts[text_too_long], {par_gen_caption_text(key, texts),
                                                                  std::to_string(limit)}));

  return c.result;
}

StoredParGenText stored_par_gen_texts(pugi::xml_node root) {
  return [root](const std::string &key) { return child_element_text(root, key.c_str()); };
}

} // namespace tessitor
