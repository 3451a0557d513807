/*
 * Describes the communication window's nine panels as tables, and provides the functions the
 * window uses to place rows, filter typing and order Tab. Small factory helpers each fill a
 * ParGenRow for one row kind; the other fields keep the struct's defaults. build_panels then
 * chains the row's setters onto these rows to attach show and enable states, typing limits and
 * pixel offsets. par_gen_panels builds the tables on first use and returns that same vector on
 * every call. Given a ParGenStates value, par_gen_row_shown and par_gen_row_tops decide which rows
 * appear and where each one stands.
 */
#include "params/par_gen_layout.h"

#include <algorithm>
#include <numeric>

#include "params/par_gen_keys.h"

namespace tessitor {

namespace {

using S = ParGenStates;

// Common base of every factory below. Fields it does not set keep ParGenRow's defaults:
// value_offset 3, step 28, left 14, no limit, no states and no relayout.
ParGenRow row(ParGenRowKind kind, const char *caption, const char *value, int caption_text,
              int hint_text) {
  ParGenRow r;
  r.kind = kind;
  r.caption = caption;
  r.value = value;
  r.caption_text = caption_text;
  r.hint_text = hint_text;
  return r;
}

ParGenRow edit(const char *label, const char *field, int caption_text, int hint_text) {
  return row(ParGenRowKind::edit, label, field, caption_text, hint_text);
}

// Entries default to empty, as for the MQTT QoS list when it is given none. translated_combo
// instead leaves entries empty and records a range of text numbers.
ParGenRow combo(const char *label, const char *list, int caption_text, int hint_text,
                std::vector<std::string> entries = {}) {
  ParGenRow r = row(ParGenRowKind::combo, label, list, caption_text, hint_text);
  r.entries = std::move(entries);
  return r;
}

// first_entry_text and last_entry_text are an inclusive range of text numbers. For example, 5103
// to 5104 gives a two-entry list that is refilled with those texts.
ParGenRow translated_combo(const char *label, const char *list, int caption_text, int hint_text,
                           int first_entry_text, int last_entry_text) {
  ParGenRow r = row(ParGenRowKind::combo, label, list, caption_text, hint_text);
  r.first_entry_text = first_entry_text;
  r.last_entry_text = last_entry_text;
  return r;
}

// A check row has no value control, so value stays empty. hint_text here is the check box's own
// hint.
ParGenRow check(const char *box, int caption_text, int hint_text) {
  return row(ParGenRowKind::check, box, "", caption_text, hint_text);
}

// stem names the four byte fields, stem + "1" to stem + "4". first_hint is the first byte's hint,
// and the other three bytes' hints follow it.
ParGenRow address(const char *label, const char *stem, int caption_text, int first_hint) {
  return row(ParGenRowKind::address, label, stem, caption_text, first_hint);
}

// box becomes the caption and stem the value. hint_text takes the first byte's hint, while the
// box's own hint goes to check_hint, so the two hints are kept apart.
ParGenRow gateway(const char *box, const char *stem, int caption_text, int check_hint,
                  int first_hint) {
  ParGenRow r = row(ParGenRowKind::gateway, box, stem, caption_text, first_hint);
  r.check_hint = check_hint;
  return r;
}

ParGenRow certificate(const char *label, const char *field, const char *button, int caption_text,
                      int hint_text) {
  ParGenRow r = row(ParGenRowKind::certificate, label, field, caption_text, hint_text);
  r.button = button;
  return r;
}

// A title has no value control and no hint. Its caption text may be extended at run time by
// par_gen_title_text when naming_owner is set.
ParGenRow title(const char *label, int caption_text) {
  return row(ParGenRowKind::title, label, "", caption_text, -1);
}

// A button row has no caption of its own. The button's name goes into value, because it stands in
// the value column.
ParGenRow button(const char *name, int caption_text, int hint_text) {
  return row(ParGenRowKind::button, "", name, caption_text, hint_text);
}

// Inclusive range as decimal strings: numbers(1, 10) gives "1" to "10", ten entries. If first >
// last, the result is an empty list.
std::vector<std::string> numbers(int first, int last) {
  std::vector<std::string> v;
  for (int i = first; i <= last; ++i)
    v.push_back(std::to_string(i));
  return v;
}

// Panels in their fixed window order, each listing its rows top to bottom. A check box marked
// relayouts() sits above the rows its state shows; for example, CB_MQTT_WillFlag heads the four
// rows shown with mqtt_will_rows. The TLS server certificate row overrides the default offset (3)
// and step (28) with 5 and 23. The PIN fields take at most 8 digits.
std::vector<ParGenPanel> build_panels() {
  // Each panel uses designated initializers, so any field not named keeps its default. Only
  // CP_MQTT sets kept_rows, kept_top (488) and relayout_on_expand. Only CP_WiFi2 and CP_GSM_GPRS
  // set an enabled state.
  return {
      ParGenPanel{
          .name = "CP_Select_Device",
          .caption_text = 4247,
          .rows =
              {
                  combo("L_Select_Device_Device", "CB_Select_Device_Device", 4248, 4249,
                        connection_type_entries())
                      .relayouts(),
              },
      },
      ParGenPanel{
          .name = "CP_Ethernet_Connection",
          .caption_text = 4250,
          .rows =
              {
                  edit("L_EthConn_Device_Name", "E_EthConn_Device_Name", 4251, 4252).limited(31),
                  check("CB_EthConn_En_DHCP_Cable", 4253, 4254).relayouts(),
                  check("CB_EthConn_En_DHCP_WiFi", 4255, 4256)
                      .relayouts()
                      .enabled_when(&S::dhcp_wifi_box_enabled),
                  check("CB_EthConn_Enable_DNS", 4257, 4258),
                  address("L_EthConn_Primary_DNS", "E_EthConn_Pri_DNS_IP", 4263, 4259),
                  address("L_EthConn_Secondary_DNS", "E_EthConn_Sec_DNS_IP", 4264, 4265),
              },
      },
      ParGenPanel{
          .name = "CP_SNMP_Manager",
          .caption_text = 2043,
          .rows =
              {
                  address("L_SNMP_Manager_IP", "E_SNMP_Manager_IP", 2044, 2045)
                      .enabled_when(&S::cable_addresses_enabled),
                  address("L_SNMP_Manager_SM", "E_SNMP_Manager_SM", 2049, 2050)
                      .enabled_when(&S::cable_addresses_enabled),
                  gateway("CB_SNMP_Manager_GAT", "E_SNMP_Manager_GAT", 2054, 2055, 2056)
                      .enabled_when(&S::cable_addresses_enabled),
                  edit("L_SNMP_Manager_NameStation", "E_SNMP_Manager_NameStation", 2060, -1)
                      .limited(15),
              },
      },
      ParGenPanel{
          .name = "CP_MQTT",
          .caption_text = 428,
          .rows =
              {
                  edit("L_MQTT_Server", "E_MQTT_Server", 429, 430),
                  edit("L_MQTT_Server_Port", "E_MQTT_Server_Port", 431, 432),
                  edit("L_MQTT_Client_ID", "E_MQTT_Client_ID", 433, 434),
                  edit("L_MQTT_Keep_Alive", "E_MQTT_Keep_Alive", 435, 436),
                  check("CB_MQTT_Clean_Session", 437, 438),
                  check("CB_MQTT_WillFlag", 439, 440).relayouts(),
                  edit("L_MQTT_Will_TopicName", "E_MQTT_Will_TopicName", 441, 442)
                      .shown_when(&S::mqtt_will_rows),
                  edit("L_MQTT_Will_Message", "E_MQTT_Will_Message", 443, 444)
                      .shown_when(&S::mqtt_will_rows),
                  check("CB_MQTT_Will_Retained", 445, 446).shown_when(&S::mqtt_will_rows),
                  combo("L_MQTT_Will_QoS", "CB_MQTT_Will_QoS", 447, 448, numbers(0, 2))
                      .shown_when(&S::mqtt_will_rows),
                  check("CB_MQTT_PublishTopicConnection", 4226, 4227).relayouts(),
                  edit("L_MQTT_Connection_TopicName", "E_MQTT_Connection_TopicName", 4228, 4229)
                      .shown_when(&S::mqtt_connection_rows),
                  edit("L_MQTT_Connection_Message", "E_MQTT_Connection_Message", 4230, 4231)
                      .shown_when(&S::mqtt_connection_rows),
                  check("CB_MQTT_Connection_Retained", 4232, 4233)
                      .shown_when(&S::mqtt_connection_rows),
                  edit("L_MQTT_Username", "E_MQTT_Username", 449, 450),
                  edit("L_MQTT_Password", "E_MQTT_Password", 451, 452),
                  check("CB_MQTT_Single_Subsribe_for_Topics", 4269, 4270),
                  button("Btn_MQTT_Test", 1180, 1181)
                      .with_check("CB_MQTT_Test_As_Device", 1457, 1458),
              },
          .kept_rows =
              {
                  edit("L_MQTT_ASync_Send_Time", "E_MQTT_ASync_Send_Time", 453, 454),
                  edit("L_MQTT_TopicDALIAns", "E_MQTT_TopicDALIAns", 4234, 4235),
                  check("CB_MQTT_Enable_ReProgram", 4236, 4237).relayouts(),
                  edit("L_MQTT_Reprogram_Topic", "E_MQTT_Reprogram_Topic", 4238, 4239),
                  edit("L_MQTT_Reproram_Value", "E_MQTT_Reproram_Value", 4240, 4241),
              },
          .kept_top = 488,
          .relayout_on_expand = true,
      },
      ParGenPanel{
          .name = "CP_Ethernet",
          .caption_text = 455,
          .rows =
              {
                  address("L_Ethernet_IP", "E_Ethernet_IP", 456, 457)
                      .enabled_when(&S::cable_addresses_enabled),
                  address("L_Ethernet_SM", "E_Ethernet_SM", 461, 462)
                      .enabled_when(&S::cable_addresses_enabled),
                  gateway("CB_Ethernet_En_GAT", "E_Ethernet_GAT", 466, 467, 468)
                      .enabled_when(&S::cable_addresses_enabled),
              },
      },
      ParGenPanel{
          .name = "CP_TLS",
          .caption_text = 554,
          .rows =
              {
                  check("CB_TLS_Enable", 555, 556).relayouts(),
                  check("CB_TLS_En_Server_Auth", 557, 558).relayouts().shown_when(&S::tls_rows),
                  // The server certificate row is a little tighter than the grid.
                  certificate("L_TLS_Server_Cert", "E_TLS_Server_Cert", "Btn_TLS_Server_Cert", 559,
                              560)
                      .shown_when(&S::tls_server_certificate)
                      .offset(5)
                      .next_row_at(23),
                  check("CB_TLS_En_Client_Auth", 561, 562).relayouts().shown_when(&S::tls_rows),
                  certificate("L_TLS_CA_Cert", "E_TLS_CA_Cert", "Btn_TLS_CA_Cert", 5246, 5247)
                      .shown_when(&S::tls_client_rows),
                  certificate("L_TLS_Client_Cert", "E_TLS_Client_Cert", "Btn_TLS_Client_Cert", 563,
                              564)
                      .shown_when(&S::tls_client_rows),
                  certificate("L_TLS_Client_Cert_Key", "E_TLS_Client_Cert_Key",
                              "Btn_TLS_Client_Cert_Key", 565, 566)
                      .shown_when(&S::tls_client_rows),
                  edit("L_TLS_Client_Cert_Key_Pass", "E_TLS_Client_Cert_Key_Pass", 567, 568)
                      .shown_when(&S::tls_client_rows),
              },
      },
      ParGenPanel{
          .name = "CP_NTP",
          .caption_text = 569,
          .rows =
              {
                  edit("L_NTP_Server_URL", "E_NTP_Server_URL", 570, 571),
                  edit("L_NTP_Poll_Time", "E_NTP_Poll_Time", 572, 573),
              },
      },
      ParGenPanel{
          .name = "CP_WiFi2",
          .caption_text = 478,
          .rows =
              {
                  translated_combo("L_WiFi2_Type", "CB_WiFi2_Type", 5101, 5102, 5103, 5104)
                      .relayouts(),
                  title("L_WiFi2_IP1", 5105)
                      .heading(3)
                      .naming_owner(1)
                      .shown_when(&S::wifi_station),
                  address("L_WiFi2_IP1_IP", "E_WiFi2_IP1_IP", 5106, 5107)
                      .enabled_when(&S::wifi_blocks_enabled),
                  address("L_WiFi2_IP1_SM", "E_WiFi2_IP1_SM", 5111, 5112)
                      .enabled_when(&S::wifi_blocks_enabled),
                  gateway("CB_WiFi2_IP1_En_GAT", "E_WiFi2_IP1_GAT", 5116, 5117, 5118)
                      .enabled_when(&S::wifi_blocks_enabled)
                      .offset(2),
                  title("L_WiFi2_IP2", 5122)
                      .heading(3)
                      .naming_owner(2)
                      .shown_when(&S::wifi_station),
                  address("L_WiFi2_IP2_IP", "E_WiFi2_IP2_IP", 5123, 5124)
                      .enabled_when(&S::wifi_blocks_enabled)
                      .shown_when(&S::wifi_station),
                  address("L_WiFi2_IP2_SM", "E_WiFi2_IP2_SM", 5128, 5129)
                      .enabled_when(&S::wifi_blocks_enabled)
                      .shown_when(&S::wifi_station),
                  gateway("CB_WiFi2_IP2_En_GAT", "E_WiFi2_IP2_GAT", 5133, 5134, 5135)
                      .enabled_when(&S::wifi_blocks_enabled)
                      .shown_when(&S::wifi_station)
                      .offset(2),
                  edit("L_WiFi2_SSID", "E_WiFi2_SSID", 5139, 5140),
                  translated_combo("L_WiFi2_Secure_Type", "CB_WiFi2_Secure_Type", 5143, 5144, 5145,
                                   5148)
                      .relayouts()
                      .shown_when(&S::wifi_access_point),
                  edit("L_WiFi2_Password", "E_WiFi2_Password", 5141, 5142)
                      .shown_when(&S::wifi_password_row),
                  check("CB_WiFi2_En_DHCP", 5149, 5150)
                      .relayouts()
                      .shown_when(&S::wifi_access_point),
                  address("L_WiFi2_DHCP_First_IP", "E_WiFi2_DHCP_First_IP", 5151, 5152)
                      .shown_when(&S::wifi_dhcp_rows),
                  address("L_WiFi2_DHCP_SM", "E_WiFi2_DHCP_SM", 5156, 5157)
                      .shown_when(&S::wifi_dhcp_rows),
                  edit("L_WiFi2_Lease_Time", "E_WiFi2_Lease_Time", 5161, 5162)
                      .shown_when(&S::wifi_dhcp_rows),
                  combo("L_WiFi2_Max_Client", "CB_WiFi2_Max_Client", 5163, 5164, numbers(1, 10))
                      .shown_when(&S::wifi_access_point),
                  translated_combo("L_WiFi2_Channel", "CB_WiFi2_Channel", 5165, 5166, 5167, 5178)
                      .shown_when(&S::wifi_access_point),
              },
          .enabled = &S::wifi_panel_enabled,
      },
      ParGenPanel{
          .name = "CP_GSM_GPRS",
          .caption_text = 4150,
          .rows =
              {
                  edit("L_GSM_GPRS_PIN", "E_GSM_GPRS_PIN", 4151, 4152).limited(8, true),
                  edit("L_GSM_GPRS_APN", "E_GSM_GPRS_APN", 4153, 4154),
                  combo("L_GSM_GPRS_AuthType", "CB_GSM_GPRS_AuthType", 4220, 4221,
                        authentication_entries()),
                  edit("L_GSM_GPRS_UserName", "E_GSM_GPRS_UserName", 4222, 4223).limited(32),
                  edit("L_GSM_GPRS_Password", "E_GSM_GPRS_Password", 4224, 4225).limited(32),
                  check("CB_GSM_GPRS_En_Second_SIM", 5232, 5233).relayouts().at_left(16),
                  edit("L_GSM_GPRS_PIN2", "E_GSM_GPRS_PIN2", 5234, 5235)
                      .limited(8, true)
                      .shown_when(&S::second_sim_rows),
                  edit("L_GSM_GPRS_APN2", "E_GSM_GPRS_APN2", 5236, 5237)
                      .shown_when(&S::second_sim_rows),
                  combo("L_GSM_GPRS_AuthType2", "CB_GSM_GPRS_AuthType2", 5238, 5239,
                        authentication_entries())
                      .shown_when(&S::second_sim_rows),
                  edit("L_GSM_GPRS_UserName2", "E_GSM_GPRS_UserName2", 5240, 5241)
                      .limited(32)
                      .shown_when(&S::second_sim_rows),
                  edit("L_GSM_GPRS_Password2", "E_GSM_GPRS_Password2", 5242, 5243)
                      .limited(32)
                      .shown_when(&S::second_sim_rows),
                  combo("L_GSM_GPRS_Main_SIM", "CB_GSM_GPRS_Main_SIM", 5244, 5245,
                        main_sim_entries())
                      .shown_when(&S::second_sim_rows),
              },
          .enabled = &S::gsm_panel_enabled,
      },
  };
}

} // namespace

// Returns a reference that stays valid for the whole program, so callers may keep pointers into
// the rows.
const std::vector<ParGenPanel> &par_gen_panels() {
  // A function-local static is built on the first call only, and C++ makes that initialisation
  // happen once even with concurrent callers.
  static const std::vector<ParGenPanel> panels = build_panels();
  return panels;
}

// A row with no shown state is always shown. Otherwise the row reads the named bool out of states
// through the pointer to member.
bool par_gen_row_shown(const ParGenRow &row, const ParGenStates &states) {
  return !row.shown || states.*row.shown;
}

// Returns one top per entry of panel.rows, in the same order; kept_rows are not placed here. Trace
// with 28-pixel steps and rows A shown, B and C hidden, D shown. A gets 12, B gets 40, C gets 68,
// and D gets 40, so D sits right under A.
std::vector<int> par_gen_row_tops(const ParGenPanel &panel, const ParGenStates &states) {
  std::vector<int> tops;
  int next = first_row_top; // below the last shown row
  int hidden = next;        // below the hidden rows that follow it
  for (const ParGenRow &row : panel.rows) {
    if (par_gen_row_shown(row, states)) {
      // A shown row takes the running top and pushes both counters below itself. Any hidden rows
      // that follow then start from there.
      tops.push_back(next);
      next += row.step;
      hidden = next;
    } else {
      // A hidden row advances only hidden, not next. It therefore takes no room, yet it still gets
      // a top of its own that depends on the states alone.
      tops.push_back(hidden);
      hidden += row.step;
    }
  }
  return tops;
}

// station_owner 0 means the caption text alone. Otherwise the owners are fetched on every call, so
// the title follows their current values.
std::string par_gen_title_text(const ParGenRow &row, const TextTable &texts) {
  if (row.station_owner == 0)
    return texts[row.caption_text];
  const WiFiStationOwners owners = Check_Device_IP_Address_WiFi();
  // Owner 1 names the first owner; any other nonzero value names the second.
  return texts[row.caption_text] + " - " + (row.station_owner == 1 ? owners.first : owners.second);
}

// Lengths and characters are counted in UTF-16 units.
bool par_gen_typing_allowed(const ParGenRow &row, std::u16string_view before,
                            std::u16string_view after) {
  auto non_digits = [](std::u16string_view s) {
    return std::count_if(s.begin(), s.end(), [](char16_t c) { return c < u'0' || c > u'9'; });
  };
  // This cast is only used after row.limit >= 0 has been checked on the next line, so -1 never
  // turns into a huge size.
  const auto limit = static_cast<std::size_t>(row.limit);
  // An edit is refused only if it both exceeds the limit and makes the text longer. With limit 8,
  // going from 10 characters to 9 is allowed, but going from 8 to 9 is refused.
  if (row.limit >= 0 && after.size() > limit && after.size() > before.size())
    return false;
  // The test compares counts of non-digits, not their presence. Before "12a" (one non-digit), the
  // result "1a" passes but "12ab" fails. A row without digits set accepts any characters.
  return !row.digits || non_digits(after) <= non_digits(before);
}

// lefts must have at least as many entries as centres, because it is indexed by the same
// positions. Empty input gives an empty order.
std::vector<std::size_t> par_gen_tab_order(const std::vector<int> &lefts,
                                           const std::vector<int> &centres) {
  std::vector<std::size_t> order(centres.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // A stable sort, so controls with equal centres keep their input order before the left-to-right
  // pass.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return centres[a] < centres[b]; });
  // Each pass takes one screen line starting at first and sorts it by left edge, then continues
  // after it.
  for (auto first = order.begin(); first != order.end();) {
    auto end = std::find_if(first, order.end(),
                            [&](std::size_t i) { return centres[i] - centres[*first] >= 10; });
    // Ties in left edge keep their centre order from the first sort. For example, centres {30, 22,
    // 35} with lefts {100, 14, 191} give the order 1, 0, 2.
    std::stable_sort(first, end, [&](std::size_t a, std::size_t b) { return lefts[a] < lefts[b]; });
    first = end;
  }
  return order;
}

} // namespace tessitor
