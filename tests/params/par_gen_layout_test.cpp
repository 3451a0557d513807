/*
 * Checks the panel tables and layout helpers of the parameter window without building any widgets.
 * Each layout case starts from a new configuration, applies key changes, derives the enable states
 * with par_gen_states, and compares par_gen_row_tops and par_gen_row_shown for one panel against
 * the expected rows. Further tests cover four things: the fixed 28-pixel grid of panels whose rows
 * never move, the uniqueness of every control name in the tables, the typing rule applied to a
 * row, and the tab order computed from control positions. A last test checks the text of the title
 * rows.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "params/par_gen_layout.h"
#include "support/case_names.h"
#include "support/english.h"

using namespace tessitor;

namespace {

// One expected row. Hidden rows also carry a top, and the test checks it like any other.
struct Placed {
  const char *row; // caption name, or the button's name on a button row
  int top;
  bool shown;
};

// The changes are key/value pairs set in order on a new configuration, and the panel is looked up
// by name. Rows that are not listed are covered only by the count check on the tops.
struct LayoutCase {
  const char *name;
  std::vector<std::pair<const char *, const char *>> changes;
  const char *panel;
  std::vector<Placed> rows;
};

// Lets GoogleTest print a failing parameter by its name instead of dumping its bytes.
void PrintTo(const LayoutCase &c, std::ostream *os) {
  *os << c.name;
}

// Linear search of par_gen_panels. An unknown name throws std::logic_error, which fails the test;
// no reference to a missing panel is ever returned.
const ParGenPanel &panel_named(const std::string &name) {
  for (const ParGenPanel &p : par_gen_panels())
    if (p.name == name)
      return p;
  throw std::logic_error("no panel " + name);
}

class ParGenLayout : public testing::TestWithParam<LayoutCase> {};

} // namespace

TEST_P(ParGenLayout, RowsCloseUpOverHiddenOnes) {
  const LayoutCase &c = GetParam();
  ParGenDocument d = ParGenDocument::new_configuration();
  // Pairs are applied in list order, so a later pair for the same key wins.
  for (const auto &[key, value] : c.changes)
    d.set(key, value);
  const ParGenStates states = par_gen_states(d);
  const ParGenPanel &panel = panel_named(c.panel);
  // Holds one top per panel row, hidden rows included. The ASSERT stops the test before tops[i]
  // could be read past its end.
  const std::vector<int> tops = par_gen_row_tops(panel, states);
  ASSERT_EQ(tops.size(), panel.rows.size());
  for (const Placed &expected : c.rows) {
    bool found = false;
    // There is no break, so every row bearing the expected name is checked. A duplicated name must
    // agree with the same expectation.
    for (std::size_t i = 0; i < panel.rows.size(); ++i) {
      const ParGenRow &row = panel.rows[i];
      // Rows without a caption, such as a button row, are matched by their value name.
      if ((row.caption.empty() ? row.value : row.caption) != expected.row)
        continue;
      found = true;
      EXPECT_EQ(tops[i], expected.top) << expected.row;
      EXPECT_EQ(par_gen_row_shown(row, states), expected.shown) << expected.row;
    }
    // Guards against a misspelt expected name, which would otherwise check nothing and pass.
    EXPECT_TRUE(found) << expected.row;
  }
}

// Shown rows close up over hidden ones. With the will flag off, the connection-topic box sits at
// 180; turning it on pushes the box to 292, four 28-pixel rows lower. TLS rows are hidden while
// TLS_Enable is off, even with both authentication flags on. The 23-pixel server row puts client
// authentication at 68 + 23 = 91, and the hidden client key row then sits four rows on, at 91 +
// 112 = 203.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParGenLayout,
    testing::Values(
        LayoutCase{"MqttWithoutOptions",
                   {},
                   "CP_MQTT",
                   {{"CB_MQTT_WillFlag", 152, true},
                    {"L_MQTT_Will_TopicName", 180, false},
                    {"L_MQTT_Will_QoS", 264, false},
                    {"CB_MQTT_PublishTopicConnection", 180, true},
                    {"L_MQTT_Connection_TopicName", 208, false},
                    {"L_MQTT_Username", 208, true},
                    {"L_MQTT_Password", 236, true},
                    {"CB_MQTT_Single_Subsribe_for_Topics", 264, true},
                    {"Btn_MQTT_Test", 292, true}}},
        LayoutCase{"MqttWithWill",
                   {{"MQTT_WillFlag", "1"}},
                   "CP_MQTT",
                   {{"L_MQTT_Will_TopicName", 180, true},
                    {"L_MQTT_Will_QoS", 264, true},
                    {"CB_MQTT_PublishTopicConnection", 292, true},
                    {"L_MQTT_Connection_TopicName", 320, false},
                    {"L_MQTT_Username", 320, true}}},
        LayoutCase{"MqttWithWillAndConnectionTopic",
                   {{"MQTT_WillFlag", "1"}, {"MQTT_PublishTopicConnection", "1"}},
                   "CP_MQTT",
                   {{"L_MQTT_Connection_TopicName", 320, true},
                    {"CB_MQTT_Connection_Retained", 376, true},
                    {"L_MQTT_Username", 404, true},
                    {"Btn_MQTT_Test", 488, true}}},
        LayoutCase{"TlsOff",
                   {{"TLS_En_Server_Auth", "1"}, {"TLS_En_Client_Auth", "1"}},
                   "CP_TLS",
                   {{"CB_TLS_Enable", 12, true},
                    {"CB_TLS_En_Server_Auth", 40, false},
                    {"L_TLS_Server_Cert", 68, false},
                    {"CB_TLS_En_Client_Auth", 91, false},
                    {"L_TLS_Client_Cert_Key_Pass", 203, false}}},
        LayoutCase{"TlsClientAuthenticationOnly",
                   {{"TLS_Enable", "1"}, {"TLS_En_Client_Auth", "1"}},
                   "CP_TLS",
                   {{"CB_TLS_En_Server_Auth", 40, true},
                    {"L_TLS_Server_Cert", 68, false},
                    {"CB_TLS_En_Client_Auth", 68, true},
                    {"L_TLS_CA_Cert", 96, true},
                    {"L_TLS_Client_Cert_Key_Pass", 180, true}}},
        // The server certificate row is 23 pixels high, not 28.
        LayoutCase{"TlsServerAuthentication",
                   {{"TLS_Enable", "1"}, {"TLS_En_Server_Auth", "1"}},
                   "CP_TLS",
                   {{"L_TLS_Server_Cert", 68, true},
                    {"CB_TLS_En_Client_Auth", 91, true},
                    {"L_TLS_CA_Cert", 119, false}}},
        LayoutCase{"AccessPointUnsecured",
                   {{"Select_Device", "1"}},
                   "CP_WiFi2",
                   {{"L_WiFi2_IP1", 40, false},
                    {"L_WiFi2_IP1_IP", 40, true},
                    {"CB_WiFi2_IP1_En_GAT", 96, true},
                    {"L_WiFi2_IP2", 124, false},
                    {"L_WiFi2_IP2_IP", 152, false},
                    {"L_WiFi2_SSID", 124, true},
                    {"L_WiFi2_Secure_Type", 152, true},
                    {"L_WiFi2_Password", 180, false},
                    {"CB_WiFi2_En_DHCP", 180, true},
                    {"L_WiFi2_DHCP_First_IP", 208, false},
                    {"L_WiFi2_Max_Client", 208, true},
                    {"L_WiFi2_Channel", 236, true}}},
        LayoutCase{"AccessPointWepWithDhcpServer",
                   {{"Select_Device", "1"}, {"WiFi_Secure_Type", "3"}, {"WiFi_EN_DHCP", "1"}},
                   "CP_WiFi2",
                   {{"L_WiFi2_Password", 180, true},
                    {"CB_WiFi2_En_DHCP", 208, true},
                    {"L_WiFi2_DHCP_First_IP", 236, true},
                    {"L_WiFi2_Lease_Time", 292, true},
                    {"L_WiFi2_Max_Client", 320, true},
                    {"L_WiFi2_Channel", 348, true}}},
        LayoutCase{"Station",
                   {{"Select_Device", "1"}, {"WiFi_Type", "1"}, {"WiFi_EN_DHCP", "1"}},
                   "CP_WiFi2",
                   {{"L_WiFi2_IP1", 40, true},
                    {"L_WiFi2_IP1_IP", 68, true},
                    {"CB_WiFi2_IP1_En_GAT", 124, true},
                    {"L_WiFi2_IP2", 152, true},
                    {"CB_WiFi2_IP2_En_GAT", 236, true},
                    {"L_WiFi2_SSID", 264, true},
                    {"L_WiFi2_Secure_Type", 292, false},
                    {"L_WiFi2_Password", 292, true},
                    {"CB_WiFi2_En_DHCP", 320, false},
                    {"L_WiFi2_DHCP_First_IP", 348, false},
                    {"L_WiFi2_Channel", 460, false}}},
        LayoutCase{"OneSim",
                   {},
                   "CP_GSM_GPRS",
                   {{"CB_GSM_GPRS_En_Second_SIM", 152, true},
                    {"L_GSM_GPRS_PIN2", 180, false},
                    {"L_GSM_GPRS_Main_SIM", 320, false}}},
        LayoutCase{"SecondSim",
                   {{"GSM_GPRS_ENABLE_SECOND_SIM", "1"}},
                   "CP_GSM_GPRS",
                   {{"L_GSM_GPRS_PIN2", 180, true}, {"L_GSM_GPRS_Main_SIM", 320, true}}}),
    [](const testing::TestParamInfo<LayoutCase> &info) { return std::string(info.param.name); });

// Panels without options keep the design grid: rows 28 apart from 12.
TEST(ParGenLayoutTables, FixedPanelsFollowTheGrid) {
  // These five panels show the same rows for any document, so the default states are enough. For
  // example, row 3 must sit at 12 + 28 × 3 = 96.
  const ParGenStates states = par_gen_states(ParGenDocument::new_configuration());
  for (const char *name :
       {"CP_Select_Device", "CP_Ethernet_Connection", "CP_SNMP_Manager", "CP_Ethernet", "CP_NTP"}) {
    const std::vector<int> tops = par_gen_row_tops(panel_named(name), states);
    for (std::size_t i = 0; i < tops.size(); ++i)
      EXPECT_EQ(tops[i], 12 + 28 * static_cast<int>(i)) << name << " row " << i;
  }
}

// Two controls of one name would leave one of them unbound.
TEST(ParGenLayoutTables, ControlNamesAreUnique) {
  // Collects every non-empty control name across all panels. insert returns false in second for a
  // repeat, which fails the check and names the duplicate.
  std::set<std::string> seen;
  auto add = [&](const std::string &name) {
    if (!name.empty()) {
      EXPECT_TRUE(seen.insert(name).second) << name;
    }
  };
  for (const ParGenPanel &panel : par_gen_panels()) {
    add(panel.name);
    // Both the laid-out rows and kept_rows are scanned, so a name in either list clashes with the
    // other.
    for (const auto *rows : {&panel.rows, &panel.kept_rows})
      for (const ParGenRow &row : *rows) {
        add(row.caption);
        add(row.button);
        // Address and gateway rows stand for four byte fields. A value name X yields X1, X2, X3
        // and X4, and each of the four must be unique.
        if (row.kind == ParGenRowKind::address || row.kind == ParGenRowKind::gateway)
          for (int i = 1; i <= 4; ++i)
            add(row.value + std::to_string(i));
        else
          add(row.value);
      }
  }
  // Pins the panel count at nine, the same nine panels the window test walks through by index.
  EXPECT_EQ(par_gen_panels().size(), 9u);
}

namespace {

// limit counts UTF-16 units and uses -1 for none. With digits set, newly typed characters must be
// digits. before and after are the field text around one edit, and allowed is the expected
// verdict.
struct TypingCase {
  const char *name;
  int limit;
  bool digits;
  std::u16string before, after;
  bool allowed;
};

class ParGenTyping : public testing::TestWithParam<TypingCase> {};

} // namespace

// Typing is held to the row's limits; a value the program set is never cut.
TEST_P(ParGenTyping, HoldsTypingOnlyToTheLimits) {
  const TypingCase &c = GetParam();
  // Only limit and digits are set on a default row; the cases vary nothing else.
  ParGenRow row;
  row.limit = c.limit;
  row.digits = c.digits;
  EXPECT_EQ(par_gen_typing_allowed(row, c.before, c.after), c.allowed);
}

// Only growth is held to the limit. abcdef to abcde passes although both are over 3, while abcd to
// abcde fails. In the surrogate case, 2 + 2 = 4 units against a limit of 3. In a digits field a
// letter already present is accepted, and only a newly added letter is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParGenTyping,
    testing::Values(
        TypingCase{"up to the limit", 3, false, u"ab", u"abc", true},
        TypingCase{"past the limit", 3, false, u"abc", u"abcd", false},
        // A character outside the BMP is two UTF-16 units.
        TypingCase{"surrogate pair past the limit", 3, false, u"ab", u"ab\U0001F600", false},
        TypingCase{"a loaded longer value shrinks", 3, false, u"abcdef", u"abcde", true},
        TypingCase{"a loaded longer value cannot grow", 3, false, u"abcd", u"abcde", false},
        TypingCase{"no limit", -1, false, u"", std::u16string(5000, u'x'), true},
        TypingCase{"a digit", 8, true, u"12", u"123", true},
        TypingCase{"a letter in a digits field", 8, true, u"12", u"12a", false},
        TypingCase{"a loaded letter stays", 8, true, u"1a", u"1a2", true},
        TypingCase{"a loaded letter is removed", 8, true, u"1a", u"1", true}),
    tessitor::test::named_by(&TypingCase::name));

// Tab follows screen lines (a check box and its byte fields sit a few pixels
// apart vertically), then left to right.
TEST(ParGenTabOrder, ScreenLinesThenLeftToRight) {
  //                       box  byte2 byte1 next line  same line as box
  const std::vector<int> lefts = {14, 252, 191, 191, 313};
  // Centres 20, 23, 23 and 29 fall on one screen line and 48 on the next. Within the first line
  // the indices sort by left edge (14, 191, 252, 313), giving 0, 2, 1, 4, then 3 for the next
  // line.
  const std::vector<int> centres = {20, 23, 23, 48, 29};
  EXPECT_EQ(par_gen_tab_order(lefts, centres), (std::vector<std::size_t>{0, 2, 1, 4, 3}));
}

TEST(ParGenTitles, StationTitlesNameTheirOwner) {
  // Uses the built-in English texts, so titles compare as the window shows them.
  const TextTable texts = tessitor::test::english();
  std::vector<std::string> titles;
  // Collects only title rows, in panel and row order, across every panel. Exactly two are
  // expected, so a new title row anywhere changes this result.
  for (const ParGenPanel &panel : par_gen_panels())
    for (const ParGenRow &row : panel.rows)
      if (row.kind == ParGenRowKind::title)
        titles.push_back(par_gen_title_text(row, texts));
  EXPECT_EQ(titles,
            (std::vector<std::string>{"IP Address 1 - SNMP Manager", "IP Address 2 - MQTT"}));
}
