#include "params/par_gen_captions.h"

#include <string>
#include <unordered_map>

namespace tessitor {

namespace {

// Panel captions, as the window numbers its panels.
constexpr int select_device = 4247, ethernet_connection = 4250, snmp_manager = 2043, mqtt = 428,
              ethernet = 455, tls = 554, ntp = 569, wifi = 478, gsm = 4150;
// Group titles of the two Wi-Fi addresses.
constexpr int wifi_address_1 = 5105, wifi_address_2 = 5122;

std::unordered_map<std::string, ParGenCaption> build() {
  std::unordered_map<std::string, ParGenCaption> m;
  auto one = [&](const char *key, int panel, int row, int group = -1) {
    m[key] = ParGenCaption{panel, group, row};
  };
  auto quad = [&](const char *key, int panel, int row, int group = -1) {
    for (int i = 1; i <= 4; ++i)
      m[key + std::to_string(i)] = ParGenCaption{panel, group, row};
  };
  one("Select_Device", select_device, 4248);

  one("Eth_Conn_Device_Name", ethernet_connection, 4251);
  one("Eth_Conn_DHCP_Cable", ethernet_connection, 4253);
  one("Eth_Conn_DHCP_WiFi", ethernet_connection, 4255);
  one("Eth_Conn_Enable_DNS", ethernet_connection, 4257);
  quad("Eth_Conn_Primary_DNS", ethernet_connection, 4263);
  quad("Eth_Conn_Secondary_DNS", ethernet_connection, 4264);

  quad("SNMP_Manager_IP", snmp_manager, 2044);
  quad("SNMP_Manager_SM", snmp_manager, 2049);
  quad("SNMP_Manager_GAT", snmp_manager, 2054);
  one("SNMP_Manager_EN_GAT", snmp_manager, 2054);
  one("SNMP_Manager_Name_of_Station", snmp_manager, 2060);

  one("MQTT_Server_URL", mqtt, 429);
  one("MQTT_Server_Port", mqtt, 431);
  one("MQTT_Client_ID", mqtt, 433);
  one("MQTT_Keep_Alive", mqtt, 435);
  one("MQTT_Clean_Session", mqtt, 437);
  one("MQTT_WillFlag", mqtt, 439);
  one("MQTT_Will_Topic_Name", mqtt, 441);
  one("MQTT_Will_Message", mqtt, 443);
  one("MQTT_Will_Retained", mqtt, 445);
  one("MQTT_Will_QoS", mqtt, 447);
  one("MQTT_PublishTopicConnection", mqtt, 4226);
  one("MQTT_Connection_Topic_Name", mqtt, 4228);
  one("MQTT_Connection_Message", mqtt, 4230);
  one("MQTT_Connection_Retained", mqtt, 4232);
  one("MQTT_Username", mqtt, 449);
  one("MQTT_Password", mqtt, 451);
  one("MQTT_Enable_Single_Subscribe", mqtt, 4269);
  one("MQTT_ASync_Send_Time", mqtt, 453);
  one("MQTT_Topic_DALI_Answer", mqtt, 4234);
  one("MQTT_Enable_Reprogram", mqtt, 4236);
  one("MQTT_Reprogram_Topic", mqtt, 4238);
  one("MQTT_Reprogram_Value", mqtt, 4240);

  quad("Ethernet_IP", ethernet, 456);
  quad("Ethernet_SM", ethernet, 461);
  quad("Ethernet_GAT", ethernet, 466);
  one("Ethernet_EN_GAT", ethernet, 466);

  one("TLS_Enable", tls, 555);
  one("TLS_En_Server_Auth", tls, 557);
  one("TLS_Server_Auth_Certificate", tls, 559);
  one("TLS_En_Client_Auth", tls, 561);
  one("TLS_Client_CA_Certificate", tls, 5246);
  one("TLS_Client_Auth_Certificate", tls, 563);
  one("TLS_Client_Auth_Key", tls, 565);
  one("TLS_Client_Auth_Key_Password", tls, 567);

  one("NTP_Server_URL", ntp, 570);
  one("NTP_Poll_Time", ntp, 572);

  one("WiFi_Type", wifi, 5101);
  quad("WiFi_IP", wifi, 5106, wifi_address_1);
  quad("WiFi_SM", wifi, 5111, wifi_address_1);
  one("WiFi_EN_Gateway", wifi, 5116, wifi_address_1);
  quad("WiFi_GAT", wifi, 5116, wifi_address_1);
  quad("WiFi_IP2_IP", wifi, 5123, wifi_address_2);
  quad("WiFi_IP2_SM", wifi, 5128, wifi_address_2);
  one("WiFi_IP2_EN_Gateway", wifi, 5133, wifi_address_2);
  quad("WiFi_IP2_GAT", wifi, 5133, wifi_address_2);
  one("WiFi_SSID", wifi, 5139);
  one("WiFi_PWD", wifi, 5141);
  one("WiFi_Secure_Type", wifi, 5143);
  one("WiFi_EN_DHCP", wifi, 5149);
  quad("WiFi_DHCP_First_IP", wifi, 5151);
  quad("WiFi_DHCP_SM", wifi, 5156);
  one("WiFi_Lease_Time", wifi, 5161);
  one("WiFi_Max_Client", wifi, 5163);
  one("WiFi_Channel", wifi, 5165);

  one("GSM_GPRS_PIN", gsm, 4151);
  one("GSM_GPRS_APN", gsm, 4153);
  one("GSM_GPRS_AUTHTYPE", gsm, 4220);
  one("GSM_GPRS_USERNAME", gsm, 4222);
  one("GSM_GPRS_PASSWORD", gsm, 4224);
  one("GSM_GPRS_ENABLE_SECOND_SIM", gsm, 5232);
  one("GSM_GPRS_PIN_2", gsm, 5234);
  one("GSM_GPRS_APN_2", gsm, 5236);
  one("GSM_GPRS_AUTHTYPE_2", gsm, 5238);
  one("GSM_GPRS_USERNAME_2", gsm, 5240);
  one("GSM_GPRS_PASSWORD_2", gsm, 5242);
  one("GSM_GPRS_MAIN_SIM", gsm, 5244);
  return m;
}

} // namespace

ParGenCaption par_gen_caption(std::string_view key) {
  static const std::unordered_map<std::string, ParGenCaption> captions = build();
  auto it = captions.find(std::string(key));
  return it == captions.end() ? ParGenCaption{} : it->second;
}

std::string par_gen_caption_text(std::string_view key, const TextTable &texts) {
  const ParGenCaption c = par_gen_caption(key);
  if (c.row_text < 0)
    return {};
  std::string s = texts[c.panel_text];
  if (c.group_text >= 0)
    s += " / " + texts[c.group_text];
  return s + " / " + texts[c.row_text];
}

} // namespace tessitor
