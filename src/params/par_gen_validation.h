// The OK check of the communication window, over the document model. Its
// gates follow the rows the window shows (par_gen_states).
#pragma once

#include <functional>
#include <string>

#include "common/check_result.h"
#include "i18n/text_table.h"
#include "params/par_gen_document.h"
#include "params/par_gen_states.h"

namespace tessitor {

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
