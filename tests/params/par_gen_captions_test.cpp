/*
 * Checks that every key in par_gen_keys has a caption row, and that par_gen_caption_text joins the
 * window's section and row titles with " / ", giving an empty string for an unknown key.
 */
#include "params/par_gen_captions.h"

#include <gtest/gtest.h>

#include "params/par_gen_keys.h"

using namespace tessitor;

TEST(ParGenCaptionsTest, EveryKeyIsNamedAsTheWindowShowsIt) {
  TextTable texts;
  Fill_English_Texts(texts);
  // A row_text below 0 would mean the key has no row in the window.
  for (const auto &key : par_gen_keys())
    EXPECT_GE(par_gen_caption(key.name).row_text, 0) << key.name;
  const std::pair<const char *, const char *> cases[] = {
      {"Select_Device", "Select Device / Type"},
      {"Ethernet_GAT3", "Ethernet / Gateway"},
      {"WiFi_IP3", "Wi-Fi / IP Address 1 / IP Address"},
      {"WiFi_IP2_IP3", "Wi-Fi / IP Address 2 / IP Address"},
      {"WiFi_IP2_EN_Gateway", "Wi-Fi / IP Address 2 / Gateway"},
      {"WiFi_SSID", "Wi-Fi / SSID"}, // the title heads its address block only
      {"MQTT_Reprogram_Value",
       "MQTT / Value Enable Reprogramming"}, // a row the window keeps hidden
      {"TLS_Client_CA_Certificate", "TLS (Transport Layer Security) / CA Certificate"},
      {"GSM_GPRS_ENABLE_SECOND_SIM", "GSM / GPRS / LTE / Enable Second SIM (SIM 2)"},
      {"Not_A_Key", ""},
  };
  for (const auto &[key, caption] : cases)
    EXPECT_EQ(par_gen_caption_text(key, texts), caption) << key;
}
