// The OK check of the communication window, over the document model. Its
// gates follow the rows the window shows (par_gen_states).
#pragma once

#include <functional>
#include <optional>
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
//
// Last come the values as the file stores them (`stored`; without it the
// document's own values): a check box the image keeps as a number must hold
// 0 or 1, a list position must be a decimal number, and a number the image
// keeps unsigned must not be negative, so the window and the device read
// every stored value alike.
using StoredParGenText = std::function<std::optional<std::string>(const std::string &key)>;
CheckResult Controllo_Dati(const ParGenDocument &document, const TextTable &texts,
                           const StoredParGenText &stored = {});

// The text of each key's element under a ParGen.xml root as the image builder
// reads it; nullopt for a missing element. The root's document must outlive
// the function.
StoredParGenText stored_par_gen_texts(pugi::xml_node root);

} // namespace tessitor
