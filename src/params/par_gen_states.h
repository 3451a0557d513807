// Which rows of the communication window show and which fields it enables,
// derived from the document's choices. The window lays itself out from them
// and the check gates its rules on them, so both read them from here.
#pragma once

#include "params/par_gen_document.h"

namespace tessitor {

// Which rows the window shows and which fields it enables for the current
// choices.
struct ParGenStates {
  bool cable_addresses_enabled = true; // SNMP manager and Ethernet bytes and gateway boxes
  bool dhcp_wifi_box_enabled = false;  // CB_EthConn_En_DHCP_WiFi
  bool wifi_station = false;           // role Station (any entry but Access Point)
  bool wifi_blocks_enabled = true;     // both Wi-Fi address blocks
  bool wifi_panel_enabled = false;     // CP_WiFi2 (and expanded)
  bool gsm_panel_enabled = false;      // CP_GSM_GPRS (and expanded)
  // The first field of each Wi-Fi block is shown and can be edited; in the
  // station role the check tests a block only then.
  bool wifi_ip1_block_editable = true;
  bool wifi_ip2_block_editable = false;

  // Rows shown only with an option (the rest of a panel closes up).
  bool mqtt_will_rows = false;       // Will Flag
  bool mqtt_connection_rows = false; // Publish Topic on Connection
  bool tls_rows = false;             // Enable TLS: the two authentication boxes
  bool tls_server_certificate = false;
  bool tls_client_rows = false;   // CA, client certificate, key and its password
  bool wifi_access_point = true;  // security, DHCP server, client count, channel
  bool wifi_password_row = false; // a station, or a secured access point
  bool wifi_dhcp_rows = false;    // the access point's DHCP server range and lease
  bool second_sim_rows = false;
};

ParGenStates par_gen_states(const ParGenDocument &document);

} // namespace tessitor
