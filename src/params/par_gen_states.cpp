#include "params/par_gen_states.h"

namespace tessitor {

ParGenStates par_gen_states(const ParGenDocument &d) {
  ParGenStates s;
  int connection = d.index("Select_Device");
  s.cable_addresses_enabled = !d.flag("Eth_Conn_DHCP_Cable");
  s.dhcp_wifi_box_enabled = connection != 0 && connection != 2;
  s.wifi_station = d.index("WiFi_Type") != 0;
  // The DHCP choice for Wi-Fi is about the station's own addresses; an access
  // point always has its address typed in, so its block stays editable.
  s.wifi_blocks_enabled = !(s.wifi_station && d.flag("Eth_Conn_DHCP_WiFi"));
  s.wifi_panel_enabled = connection == 1;
  s.gsm_panel_enabled = connection != 0 && connection != 1;
  // The first block is shown in both roles, the second only for a station.
  s.wifi_ip1_block_editable = s.wifi_blocks_enabled;
  s.wifi_ip2_block_editable = s.wifi_station && s.wifi_blocks_enabled;

  s.mqtt_will_rows = d.flag("MQTT_WillFlag");
  s.mqtt_connection_rows = d.flag("MQTT_PublishTopicConnection");
  s.tls_rows = d.flag("TLS_Enable");
  s.tls_server_certificate = s.tls_rows && d.flag("TLS_En_Server_Auth");
  s.tls_client_rows = s.tls_rows && d.flag("TLS_En_Client_Auth");
  s.wifi_access_point = !s.wifi_station;
  s.wifi_password_row = s.wifi_station || d.index("WiFi_Secure_Type") >= 1;
  s.wifi_dhcp_rows = !s.wifi_station && d.flag("WiFi_EN_DHCP");
  s.second_sim_rows = d.flag("GSM_GPRS_ENABLE_SECOND_SIM");
  return s;
}

} // namespace tessitor
