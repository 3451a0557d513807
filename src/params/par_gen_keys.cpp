/*
 * Defines the fixed, ordered table of ParGen.xml keys, built once on first use. Builder records
 * each key's name, kind, window control and defaults. After that, builder_defaults overrides the
 * defaults used by the image builder where they differ from the window's. par_gen_key_position
 * maps names to positions in that table. The order of the Builder calls fixes each key's position,
 * which ParGenDocument's values and the written file both follow.
 */
#include "params/par_gen_keys.h"

#include <stdexcept>
#include <unordered_map>

namespace tessitor {

const std::vector<std::string> &connection_type_entries() {
  // The first entry really ends with a blank; stored documents do not depend
  // on it (the value is an index), but the window shows it as it is.
  static const std::vector<std::string> e = {"Only Ethernet Cable ", "Ethernet Cable + Wi-Fi",
                                             "Ethernet Cable + Mobile Connection"};
  return e;
}

// Shared by both GPRS authentication keys; their decoded values are always one of these spellings.
const std::vector<std::string> &authentication_entries() {
  static const std::vector<std::string> e = {"None", "PAP", "CHAP", "PAP or CHAP"};
  return e;
}

const std::vector<std::string> &main_sim_entries() {
  static const std::vector<std::string> e = {"SIM 1", "SIM 2"};
  return e;
}

namespace {

// Collects keys in call order; each helper picks the kind and the window's defaults for one family
// of keys.
class Builder {
public:
  std::vector<ParGenKey> keys;

  // A missing element takes `def`, while a new configuration takes `def_new` only when has_new is
  // set. Both builder defaults start equal to the missing default, and builder_defaults changes
  // some of them later.
  void add(std::string name, ParGenKind kind, std::string control, std::string def = {},
           std::string def_new = {}, bool has_new = false) {
    ParGenKey k;
    k.name = std::move(name);
    k.kind = kind;
    k.control = std::move(control);
    k.default_missing = def;
    // `def` is copied into default_missing above before it may be moved here, so both get the text
    // when has_new is false.
    k.default_new = has_new ? std::move(def_new) : std::move(def);
    k.builder_missing = k.default_missing;
    k.builder_unreadable = k.default_missing;
    keys.push_back(std::move(k));
  }
  // flag and flag_int both default to "0" but decode differently: flag needs the exact text "1",
  // while flag_int parses a number.
  void flag(std::string name, std::string control) {
    add(std::move(name), ParGenKind::flag, std::move(control), "0");
  }
  void flag_int(std::string name, std::string control) {
    add(std::move(name), ParGenKind::flag_integer, std::move(control), "0");
  }
  // list_size bounds the valid positions; the default is position "0" unless given, for example
  // "1" for WiFi_Channel.
  void index(std::string name, std::string control, int size, std::string def = "0") {
    add(std::move(name), ParGenKind::index, std::move(control), std::move(def));
    keys.back().list_size = size;
  }
  // The first entry is the default for both a missing key and a new configuration, so the entries
  // must not be empty.
  void list_text(std::string name, std::string control, const std::vector<std::string> &entries) {
    add(std::move(name), ParGenKind::list_text, std::move(control), entries.front());
    keys.back().entries = entries;
  }
  void text(std::string name, std::string control, std::string def = {}) {
    add(std::move(name), ParGenKind::text, std::move(control), std::move(def));
  }
  void number(std::string name, std::string control, std::string def = {}) {
    add(std::move(name), ParGenKind::number, std::move(control), std::move(def));
  }
  // Four octet keys name1..name4 shown in control1..control4.
  void quad(const std::string &name, const std::string &control, const char *const (&def)[4]) {
    // For example, quad("Ethernet_IP", "E_Ethernet_IP", ip10) adds Ethernet_IP1 to Ethernet_IP4
    // with defaults 192, 168, 0 and 10, shown in E_Ethernet_IP1 to E_Ethernet_IP4.
    for (int i = 0; i < 4; ++i)
      add(name + std::to_string(i + 1), ParGenKind::octet, control + std::to_string(i + 1), def[i]);
  }
};

// Inserting, removing or reordering a call here shifts the position of every later key, and with
// it the element order of the written file.
std::vector<ParGenKey> build_keys() {
  static const char *const eight[4] = {"8", "8", "8", "8"};
  static const char *const mask[4] = {"255", "255", "255", "0"};
  static const char *const gateway[4] = {"192", "168", "0", "1"};
  static const char *const ip10[4] = {"192", "168", "0", "10"};
  static const char *const ip100[4] = {"192", "168", "0", "100"};
  static const char *const ip110[4] = {"192", "168", "0", "110"};
  static const char *const ip200[4] = {"192", "168", "0", "200"};

  Builder b;
  b.index("Select_Device", "CB_Select_Device_Device", 3);
  b.text("Eth_Conn_Device_Name", "E_EthConn_Device_Name");
  b.flag("Eth_Conn_DHCP_Cable", "CB_EthConn_En_DHCP_Cable");
  b.flag("Eth_Conn_DHCP_WiFi", "CB_EthConn_En_DHCP_WiFi");
  b.flag("Eth_Conn_Enable_DNS", "CB_EthConn_Enable_DNS");
  b.quad("Eth_Conn_Primary_DNS", "E_EthConn_Pri_DNS_IP", eight);
  b.quad("Eth_Conn_Secondary_DNS", "E_EthConn_Sec_DNS_IP", eight);
  b.text("MQTT_Server_URL", "E_MQTT_Server");
  b.number("MQTT_Server_Port", "E_MQTT_Server_Port", "1883");
  b.text("MQTT_Client_ID", "E_MQTT_Client_ID");
  b.number("MQTT_Keep_Alive", "E_MQTT_Keep_Alive");
  b.flag("MQTT_Clean_Session", "CB_MQTT_Clean_Session");
  b.flag("MQTT_WillFlag", "CB_MQTT_WillFlag");
  b.text("MQTT_Will_Topic_Name", "E_MQTT_Will_TopicName");
  b.text("MQTT_Will_Message", "E_MQTT_Will_Message");
  b.flag("MQTT_Will_Retained", "CB_MQTT_Will_Retained");
  b.index("MQTT_Will_QoS", "CB_MQTT_Will_QoS", 3);
  b.flag("MQTT_PublishTopicConnection", "CB_MQTT_PublishTopicConnection");
  b.text("MQTT_Connection_Topic_Name", "E_MQTT_Connection_TopicName");
  b.text("MQTT_Connection_Message", "E_MQTT_Connection_Message");
  b.flag("MQTT_Connection_Retained", "CB_MQTT_Connection_Retained");
  b.text("MQTT_Username", "E_MQTT_Username");
  b.text("MQTT_Password", "E_MQTT_Password");
  b.flag("MQTT_Enable_Single_Subscribe", "CB_MQTT_Single_Subsribe_for_Topics");
  // The only key whose defaults differ: it is empty when absent from a file and "10" in a new
  // configuration.
  b.add("MQTT_ASync_Send_Time", ParGenKind::number, "E_MQTT_ASync_Send_Time", "", "10", true);
  b.text("MQTT_Topic_DALI_Answer", "E_MQTT_TopicDALIAns");
  b.flag("MQTT_Enable_Reprogram", "CB_MQTT_Enable_ReProgram");
  b.text("MQTT_Reprogram_Topic", "E_MQTT_Reprogram_Topic");
  b.text("MQTT_Reprogram_Value", "E_MQTT_Reproram_Value");
  b.quad("Ethernet_IP", "E_Ethernet_IP", ip10);
  b.quad("Ethernet_SM", "E_Ethernet_SM", mask);
  b.quad("Ethernet_GAT", "E_Ethernet_GAT", gateway);
  b.flag("Ethernet_EN_GAT", "CB_Ethernet_En_GAT");
  b.index("WiFi_Type", "CB_WiFi2_Type", 2);
  b.quad("WiFi_IP", "E_WiFi2_IP1_IP", ip100);
  b.quad("WiFi_SM", "E_WiFi2_IP1_SM", mask);
  b.flag_int("WiFi_EN_Gateway", "CB_WiFi2_IP1_En_GAT");
  b.quad("WiFi_GAT", "E_WiFi2_IP1_GAT", gateway);
  b.quad("WiFi_IP2_IP", "E_WiFi2_IP2_IP", ip110);
  b.quad("WiFi_IP2_SM", "E_WiFi2_IP2_SM", mask);
  b.flag_int("WiFi_IP2_EN_Gateway", "CB_WiFi2_IP2_En_GAT");
  b.quad("WiFi_IP2_GAT", "E_WiFi2_IP2_GAT", gateway);
  b.text("WiFi_SSID", "E_WiFi2_SSID");
  b.text("WiFi_PWD", "E_WiFi2_Password");
  b.index("WiFi_Secure_Type", "CB_WiFi2_Secure_Type", 4);
  b.flag_int("WiFi_EN_DHCP", "CB_WiFi2_En_DHCP");
  b.quad("WiFi_DHCP_First_IP", "E_WiFi2_DHCP_First_IP", ip200);
  b.quad("WiFi_DHCP_SM", "E_WiFi2_DHCP_SM", mask);
  b.number("WiFi_Lease_Time", "E_WiFi2_Lease_Time", "86400");
  b.index("WiFi_Max_Client", "CB_WiFi2_Max_Client", 10);
  b.index("WiFi_Channel", "CB_WiFi2_Channel", 12, "1");
  b.flag_int("TLS_Enable", "CB_TLS_Enable");
  b.flag_int("TLS_En_Server_Auth", "CB_TLS_En_Server_Auth");
  b.text("TLS_Server_Auth_Certificate", "E_TLS_Server_Cert");
  b.flag_int("TLS_En_Client_Auth", "CB_TLS_En_Client_Auth");
  b.text("TLS_Client_CA_Certificate", "E_TLS_CA_Cert");
  b.text("TLS_Client_Auth_Certificate", "E_TLS_Client_Cert");
  b.text("TLS_Client_Auth_Key", "E_TLS_Client_Cert_Key");
  b.text("TLS_Client_Auth_Key_Password", "E_TLS_Client_Cert_Key_Pass");
  b.text("NTP_Server_URL", "E_NTP_Server_URL");
  b.number("NTP_Poll_Time", "E_NTP_Poll_Time");
  b.quad("SNMP_Manager_IP", "E_SNMP_Manager_IP", ip10);
  b.quad("SNMP_Manager_SM", "E_SNMP_Manager_SM", mask);
  b.quad("SNMP_Manager_GAT", "E_SNMP_Manager_GAT", gateway);
  b.flag("SNMP_Manager_EN_GAT", "CB_SNMP_Manager_GAT");
  b.text("SNMP_Manager_Name_of_Station", "E_SNMP_Manager_NameStation", "devicename1");
  b.text("GSM_GPRS_PIN", "E_GSM_GPRS_PIN");
  b.text("GSM_GPRS_APN", "E_GSM_GPRS_APN");
  b.list_text("GSM_GPRS_AUTHTYPE", "CB_GSM_GPRS_AuthType", authentication_entries());
  b.text("GSM_GPRS_USERNAME", "E_GSM_GPRS_UserName");
  b.text("GSM_GPRS_PASSWORD", "E_GSM_GPRS_Password");
  b.flag("GSM_GPRS_ENABLE_SECOND_SIM", "CB_GSM_GPRS_En_Second_SIM");
  b.text("GSM_GPRS_PIN_2", "E_GSM_GPRS_PIN2");
  b.text("GSM_GPRS_APN_2", "E_GSM_GPRS_APN2");
  b.list_text("GSM_GPRS_AUTHTYPE_2", "CB_GSM_GPRS_AuthType2", authentication_entries());
  b.text("GSM_GPRS_USERNAME_2", "E_GSM_GPRS_UserName2");
  b.text("GSM_GPRS_PASSWORD_2", "E_GSM_GPRS_Password2");
  b.list_text("GSM_GPRS_MAIN_SIM", "CB_GSM_GPRS_Main_SIM", main_sim_entries());
  return b.keys;
}

// Where the image builder's defaults differ from the window's. The converter's
// firmware has defaults of its own for what a document leaves out or holds in
// a form it cannot read; the window starts a value empty where the engineer
// has to choose it, or shows the first list entry.
void builder_defaults(std::vector<ParGenKey> &keys) {
  // A linear search is used because par_gen_key_position would call par_gen_keys while its static
  // table is still being initialised. A misspelt name throws on the first use of the table.
  auto key = [&](std::string_view name) -> ParGenKey & {
    for (ParGenKey &k : keys)
      if (k.name == name)
        return k;
    throw std::logic_error("unknown ParGen key");
  };
  // Sets the same builder default for an absent value and for an unreadable one.
  auto both = [&](std::string_view name, const char *value) {
    key(name).builder_missing = value;
    key(name).builder_unreadable = value;
  };
  // The secondary DNS server defaults to 8.8.4.4 on the device.
  both("Eth_Conn_Secondary_DNS3", "4");
  both("Eth_Conn_Secondary_DNS4", "4");
  // The SNMP manager side keeps the firmware's own fallbacks for a last byte
  // it cannot read (192 and 0) or that is absent (10 and 255).
  key("SNMP_Manager_IP4").builder_unreadable = "192";
  key("SNMP_Manager_SM4").builder_missing = "255";
  // Empty numbers in the window: the device takes a keep-alive of 0, a send
  // time of 10 s and an NTP poll time of 1000 s.
  both("MQTT_Keep_Alive", "0");
  both("MQTT_ASync_Send_Time", "10");
  both("NTP_Poll_Time", "1000");
  // The access point serves 10 clients (list position 9) unless told otherwise.
  both("WiFi_Max_Client", "9");
}

} // namespace

// builder_defaults runs on the built vector before it is published, so every reader sees the final
// builder defaults.
const std::vector<ParGenKey> &par_gen_keys() {
  static const std::vector<ParGenKey> keys = [] {
    std::vector<ParGenKey> k = build_keys();
    builder_defaults(k);
    return k;
  }();
  return keys;
}

int par_gen_key_position(std::string_view name) {
  // The map's string_views point into the names held by the static key vector, which is never
  // changed afterwards, so they stay valid.
  static const std::unordered_map<std::string_view, int> positions = [] {
    std::unordered_map<std::string_view, int> m;
    const auto &keys = par_gen_keys();
    for (std::size_t i = 0; i < keys.size(); ++i)
      m.emplace(keys[i].name, static_cast<int>(i));
    return m;
  }();
  auto it = positions.find(name);
  return it == positions.end() ? -1 : it->second;
}

// Unlike par_gen_key_position, an unknown name throws std::logic_error here instead of returning
// -1.
const ParGenKey &par_gen_key(std::string_view name) {
  const int position = par_gen_key_position(name);
  if (position < 0)
    throw std::logic_error("unknown ParGen key");
  return par_gen_keys()[static_cast<std::size_t>(position)];
}

} // namespace tessitor
