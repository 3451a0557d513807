// The OK check of the communication window, over the document model, and
// the enabled states that the window's re-layout derives from the model (the
// check's gates depend on them, so both read them from here).
#pragma once

#include <functional>
#include <string>

#include "common/check_result.h"
#include "i18n/text_table.h"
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

// Owners of the two Wi-Fi station addresses of this converter model.
struct WiFiStationOwners {
  int count = 2;
  std::string first = "SNMP Manager";
  std::string second = "MQTT";
};
WiFiStationOwners Check_Device_IP_Address_WiFi();

// Authentication code of an authentication list text ("0" to "3").
std::string authentication_code(const std::string &list_text);

// The mobile settings text as the image stores it, without its final zero
// ("PIN=...\r\nAPN=...", with the "SIM=" line when the second SIM is on),
// composed from the values of its keys. The image builder and the check use
// this one composition, so the length the check counts is the stored one.
std::string mobile_settings_text(const std::function<std::string(const char *key)> &value,
                                 bool second_sim);
std::string mobile_settings_text(const ParGenDocument &document);

// Runs the checks in their fixed order; the first failure wins. After the
// window's own tests come ours, so that nothing the check accepts is changed
// on its way into the image: numbers the image stores in fewer than 32 bits
// must fit their field, and texts it stores one byte per character must hold
// only characters up to U+00FF.
CheckResult Controllo_Dati(const ParGenDocument &document, const TextTable &texts);

} // namespace tessitor
