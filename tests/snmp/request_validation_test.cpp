/*
 * Tests the request-table rules. Check_OID and Check_V3_Text rate one text with a numeric code,
 * where 0 means it passes. Controllo_dati runs every rule over a grid and returns the first fault
 * with its row, column and the message the window shows, or nothing when the table passes. The
 * rule cases edit a one-row table that passes, so each names the single message its edit must
 * give. The last test fixes the order among kinds of fault: field faults in rows above a blank
 * address first, then the blank address itself, then repeated requests.
 */
#include <gtest/gtest.h>

#include <map>

#include "snmp/request_document.h"
#include "snmp/request_validation.h"
#include "support/case_names.h"
#include "support/english.h"

using namespace tessitor;

namespace {

// The message of the first fault, as the window shows it.
std::optional<std::string> message_of(const CheckResult &r) {
  // CheckResult tests false when the table passes; otherwise only the message is kept, so the
  // cases compare text alone.
  return r ? std::optional<std::string>(r->message) : std::nullopt;
}

using tessitor::test::english;

// Builds an OID-shaped text of n characters alternating 1 and dot, where a closing dot turns into
// 2. So n = 4 gives "1.12", and n = 62 ends in "12".
std::string digits_and_dots(std::size_t n) {
  std::string s;
  while (s.size() < n)
    s += s.size() % 2 ? '.' : '1';
  if (s.back() == '.')
    s.back() = '2';
  return s;
}

} // namespace

namespace {

struct OidCase {
  std::string oid;
  // This is 0 when the OID passes, else the code of the first rule it breaks.
  int code;
};
const OidCase oid_cases[] = {
    {"1.3.6.1.2.1.1.3.0", 0},
    {"1", 0},
    {"", 0}, // the caller refuses an empty OID itself
    {digits_and_dots(61), 0},
    {digits_and_dots(62), 1},
    {std::string(62, 'x'), 1},          // length is tested first
    {"1.3." + std::string(57, '1'), 6}, // 61 characters, one part far too big to read
    {"1.3.x", 2},
    {"1.3 .6", 2},
    {" 1.3", 2},
    {"1,3", 2},
    {"-1.3", 2},
    {"\xC2\xB9.3", 2}, // a superscript digit is not a digit
    {".1.3", 3},
    {".", 3},
    {"1.3.", 4},
    {"1..3", 5},
    {"1.4294967295", 0},
    {"1.4294967296", 6},
    {"4294967296", 6},
    {"1.004294967295", 0},
    {"1.99999999999999999999", 6},
};

using CheckOid = testing::TestWithParam<OidCase>;

} // namespace

TEST_P(CheckOid, Codes) {
  const OidCase &c = GetParam();
  EXPECT_EQ(Check_OID(c.oid), c.code) << '"' << c.oid << '"';
}
INSTANTIATE_TEST_SUITE_P(Cases, CheckOid, testing::ValuesIn(oid_cases),
                         test::numbered_by(&OidCase::oid));

namespace {

struct V3TextCase {
  std::string text;
  // true rates a user name and false a password.
  bool user;
  int code;
};
// Users need 1 to 15 characters and passwords 8 to 15. Too short gives 2, too long gives 1, and
// anything but ASCII letters and digits gives 3, blanks and underscores included. Length counts
// UTF-16 units, so the emoji counts twice and makes a 15-character password too long; the length
// rule comes before the character rule.
const V3TextCase v3_text_cases[] = {
    {"admin", true, 0},
    {"a", true, 0},
    {"", true, 2},
    {"abcdefghijklmno", true, 0},  // 15
    {"abcdefghijklmnop", true, 1}, // 16
    {"adm in", true, 3},
    {"admin_1", true, 3},
    {"\xC3\xA4"
     "dmin",
     true, 3},
    {"abcdefgh", false, 0}, // 8
    {"abcdefg", false, 2},  // 7
    {"", false, 2},
    {"Passw0rdPassw0r", false, 0},  // 15
    {"Passw0rdPassw0rd", false, 1}, // 16
    {"pass-word", false, 3},
    {"        ", false, 3},
    {"abc\xF0\x9F\x98\x80"
     "defghijklmn",
     false, 1}, // 15 characters, 16 UTF-16 units
};

using CheckV3Text = testing::TestWithParam<V3TextCase>;

} // namespace

TEST_P(CheckV3Text, UserAndPasswords) {
  const V3TextCase &c = GetParam();
  EXPECT_EQ(Check_V3_Text(c.text, c.user), c.code) << '"' << c.text << '"' << c.user;
}
INSTANTIATE_TEST_SUITE_P(Cases, CheckV3Text, testing::ValuesIn(v3_text_cases),
                         test::numbered_by(&V3TextCase::text));

namespace {

// Each case edits a table that passes and names the message it must give.
using Cells = std::map<std::pair<int, int>, std::string>;
struct RuleCase {
  const char *what;
  Cells cells;
  // This is absent for a table that passes, else the message of the first fault.
  std::optional<std::string> message;
};
// A version 3 row that passes at NoAuth NoPriv. Version 3 rows skip the Latin-1 rule on
// Community_String but check the user and both passwords at every level. A blank level fails and
// an unknown one counts as no auth. Auth NoPriv needs an Auth Mode, and Auth Priv, in any case,
// needs a Priv Mode as well.
const Cells v3 = {{{1, rq_version}, "3"},
                  {{1, rq_user}, "admin"},
                  {{1, rq_auth_pass}, "abcdefgh"},
                  {{1, rq_priv_pass}, "ABCDEFGH"},
                  {{1, rq_security_level}, "NoAuth NoPriv"}};
// Returns base with the cells of more added or overwritten.
Cells with(Cells base, const Cells &more) {
  for (const auto &[k, v] : more)
    base[k] = v;
  return base;
}
// The prefix of every message for a fault in row 1.
const std::string row1 = "Error row 1";
// Enable, Type, Mode and Conversion take any case; Enable and Conversion are trimmed, but Type and
// Mode are not. On_Timer counts only as an untrimmed Y or y, and then Time must be a plain number
// from 1 to 100000000. Number bytes must read as 0 to 1024 and then be at most 255. A filled
// Position must be 0 to 1439 with Position plus Number bytes at most 1440, so 1436 with 4 bytes
// passes and 1437 fails.
const RuleCase rule_cases[] = {
    {"valid row", {}, std::nullopt},
    {"bad address",
     {{{1, rq_ip_address}, "1.2.3"}},
     row1 + "!! IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
    {"disabled bad address", {{{1, rq_ip_address}, "1.2.3"}, {{1, rq_enable}, "N"}}, std::nullopt},
    {"empty Enable is disabled",
     {{{1, rq_ip_address}, "1.2.3"}, {{1, rq_enable}, ""}},
     std::nullopt},
    {"Enable is trimmed",
     {{{1, rq_ip_address}, "1.2.3"}, {{1, rq_enable}, " Y "}},
     row1 + "!! IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
    // The device takes a lower-case "y" as ticked, so the checks do too.
    {"lower-case y is enabled",
     {{{1, rq_ip_address}, "1.2.3"}, {{1, rq_enable}, "y"}},
     row1 + "!! IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
    {"lower-case y starts the timer",
     {{{1, rq_on_timer}, "y"}, {{1, rq_time}, "0"}},
     row1 + "!! Time must be between 1 and 100000000 ms"},
    {"empty OID", {{{1, rq_oid}, ""}}, row1 + "!! OID string can not be empty"},
    {"blank OID", {{{1, rq_oid}, "  "}}, row1 + "!! OID string can not be empty"},
    {"OID code 1", {{{1, rq_oid}, digits_and_dots(62)}}, row1 + "!! OID string is too much length"},
    {"OID code 2",
     {{{1, rq_oid}, "1.3.x"}},
     row1 + "!! OID string can contains only number and \".\""},
    {"OID code 3", {{{1, rq_oid}, ".1.3"}}, row1 + "!! OID string cannot start with a \".\""},
    {"OID code 4", {{{1, rq_oid}, "1.3."}}, row1 + "!! OID string cannot finish with a \".\""},
    {"OID code 5",
     {{{1, rq_oid}, "1..3"}},
     row1 + "!! OID string cannot contains two or more consecutive \".\""},
    {"OID code 6",
     {{{1, rq_oid}, "1.4294967296"}},
     row1 + "!! OID string cannot contains number major of $FFFFFFFF between two \".\""},
    {"no timer, empty time", {{{1, rq_time}, ""}}, std::nullopt},
    {"timer, time 0",
     {{{1, rq_on_timer}, "Y"}, {{1, rq_time}, "0"}},
     row1 + "!! Time must be between 1 and 100000000 ms"},
    {"timer, time 1", {{{1, rq_on_timer}, "Y"}, {{1, rq_time}, "1"}}, std::nullopt},
    {"timer, time 100000000", {{{1, rq_on_timer}, "Y"}, {{1, rq_time}, "100000000"}}, std::nullopt},
    {"timer, time 100000001",
     {{{1, rq_on_timer}, "Y"}, {{1, rq_time}, "100000001"}},
     row1 + "!! Time must be between 1 and 100000000 ms"},
    {"timer, empty time",
     {{{1, rq_on_timer}, "Y"}, {{1, rq_time}, ""}},
     row1 + "!! Time must be between 1 and 100000000 ms"},
    // The builder sends a timer only for an upper-cased "Y", untrimmed.
    {"timer box with a blank is off", {{{1, rq_on_timer}, " Y"}, {{1, rq_time}, ""}}, std::nullopt},
    {"community of Latin-1 characters",
     {{{1, rq_community},
       "H\xC3\xA9"
       "bour"}},
     std::nullopt},
    {"community beyond Latin-1",
     {{{1, rq_community},
       "\xC4\x80"
       "Harbour"}},
     row1 + "!! Community String can contain only Latin-1 characters"},
    {"community beyond Latin-1 on a version 3 row", with(v3, {{{1, rq_community}, "\xE2\x82\xAC"}}),
     std::nullopt},
    {"conversion before community",
     {{{1, rq_community}, "\xC4\x80"}, {{1, rq_conversion}, ""}},
     row1 + "!! Conversion not selected"},
    {"community before position",
     {{{1, rq_community}, "\xC4\x80"}, {{1, rq_position}, "1440"}},
     row1 + "!! Community String can contain only Latin-1 characters"},
    {"timer, time with blank",
     {{{1, rq_on_timer}, "Y"}, {{1, rq_time}, " 50"}},
     row1 + "!! Time must be between 1 and 100000000 ms"},
    {"num bytes 0", {{{1, rq_num_bytes}, "0"}}, std::nullopt},
    // The record keeps the count in one byte.
    {"num bytes 255", {{{1, rq_num_bytes}, "255"}}, std::nullopt},
    {"num bytes 256", {{{1, rq_num_bytes}, "256"}}, row1 + "!! Number bytes must be at most 255"},
    {"num bytes 1024", {{{1, rq_num_bytes}, "1024"}}, row1 + "!! Number bytes must be at most 255"},
    {"num bytes 1025",
     {{{1, rq_num_bytes}, "1025"}},
     row1 + "!! Number bytes must be between 0 and 1024"},
    {"num bytes -1",
     {{{1, rq_num_bytes}, "-1"}},
     row1 + "!! Number bytes must be between 0 and 1024"},
    {"num bytes empty",
     {{{1, rq_num_bytes}, ""}},
     row1 + "!! Number bytes must be between 0 and 1024"},
    {"conversion blank", {{{1, rq_conversion}, " "}}, row1 + "!! Conversion not selected"},
    {"position empty", {{{1, rq_position}, ""}}, std::nullopt},
    {"position 0", {{{1, rq_position}, "0"}}, std::nullopt},
    {"position 1436 with 4 bytes", {{{1, rq_position}, "1436"}}, std::nullopt},
    {"position 1437 with 4 bytes",
     {{{1, rq_position}, "1437"}},
     row1 + "!! Position + Number bytes must be at most 1440"},
    {"position 1439 with 0 bytes",
     {{{1, rq_position}, "1439"}, {{1, rq_num_bytes}, "0"}},
     std::nullopt},
    {"empty position with 255 bytes",
     {{{1, rq_position}, ""}, {{1, rq_num_bytes}, "255"}},
     std::nullopt},
    // Lists the record keeps as a code: an item, as the builder reads it.
    {"type in any case", {{{1, rq_type}, "sTRING"}}, std::nullopt},
    {"type empty", {{{1, rq_type}, ""}}, row1 + "!! Type must be String or Int"},
    {"type with blank", {{{1, rq_type}, "Int "}}, row1 + "!! Type must be String or Int"},
    {"mode trap", {{{1, rq_mode}, "trap"}}, std::nullopt},
    {"mode empty", {{{1, rq_mode}, ""}}, row1 + "!! Mode must be Get, Set or Trap"},
    {"mode with blank", {{{1, rq_mode}, " Set"}}, row1 + "!! Mode must be Get, Set or Trap"},
    {"conversion trimmed", {{{1, rq_conversion}, " float * 10 "}}, std::nullopt},
    {"conversion unknown",
     {{{1, rq_conversion}, "Float*10"}},
     row1 + "!! Conversion must be None, Float, Float * 10 or Float * 100"},
    {"position 1440",
     {{{1, rq_position}, "1440"}},
     row1 + "!! Position must be between 0 and 1439"},
    {"position -1", {{{1, rq_position}, "-1"}}, row1 + "!! Position must be between 0 and 1439"},
    {"position not a number",
     {{{1, rq_position}, " 10"}},
     row1 + "!! Position must be between 0 and 1439"},
    {"version 1 without credentials", {{{1, rq_version}, "1"}}, std::nullopt},
    {"empty version without credentials", {{{1, rq_version}, ""}}, std::nullopt},
    // Versions other than 1 and 2 go to the device as version 3.
    {"version 4 needs credentials",
     {{{1, rq_version}, "4"}},
     row1 + "!! User string can not be empty"},
    {"version 0 needs credentials",
     {{{1, rq_version}, "0"}},
     row1 + "!! User string can not be empty"},
    {"version 3 NoAuth NoPriv", v3, std::nullopt},
    {"version 3 empty user", with(v3, {{{1, rq_user}, ""}}),
     row1 + "!! User string can not be empty"},
    {"version 3 long user", with(v3, {{{1, rq_user}, "abcdefghijklmnop"}}),
     row1 + "!! User string is too much length"},
    {"version 3 user with blank", with(v3, {{{1, rq_user}, "ad min"}}),
     row1 + "!! User string can contains only number and letters"},
    {"auth pass of 7 with NoAuth", with(v3, {{{1, rq_auth_pass}, "abcdefg"}}),
     row1 + "!! Auth Pass string must have at least 8 characters"},
    {"auth pass long", with(v3, {{{1, rq_auth_pass}, "abcdefghijklmnop"}}),
     row1 + "!! Auth Pass string is too much length"},
    {"auth pass symbol", with(v3, {{{1, rq_auth_pass}, "abcdefg!"}}),
     row1 + "!! Auth Pass string can contains only number and letters"},
    {"priv pass short", with(v3, {{{1, rq_priv_pass}, ""}}),
     row1 + "!! Priv Pass string must have at least 8 characters"},
    {"priv pass long", with(v3, {{{1, rq_priv_pass}, "abcdefghijklmnop"}}),
     row1 + "!! Priv Pass string is too much length"},
    {"priv pass symbol", with(v3, {{{1, rq_priv_pass}, "abcdefg."}}),
     row1 + "!! Priv Pass string can contains only number and letters"},
    {"security level empty", with(v3, {{{1, rq_security_level}, " "}}),
     row1 + "!! Security Level must be selected"},
    {"auth nopriv without auth mode", with(v3, {{{1, rq_security_level}, "Auth NoPriv"}}),
     row1 + "!! Auth Mode must be selected"},
    {"auth nopriv with auth mode",
     with(v3, {{{1, rq_security_level}, "Auth NoPriv"}, {{1, rq_auth_mode}, "MD5"}}), std::nullopt},
    {"auth priv without priv mode",
     with(v3, {{{1, rq_security_level}, "auth priv"}, {{1, rq_auth_mode}, "SHA"}}),
     row1 + "!! Priv Mode must be selected"},
    {"auth priv complete",
     with(v3, {{{1, rq_security_level}, "Auth Priv"},
               {{1, rq_auth_mode}, "SHA"},
               {{1, rq_priv_mode}, "AES"}}),
     std::nullopt},
    {"unknown level counts as no auth", with(v3, {{{1, rq_security_level}, "Whatever"}}),
     std::nullopt},
    {"second row reported by its number",
     {{{2, rq_ip_address}, "10.0.0.2"},
      {{2, rq_oid}, "1.2"},
      {{2, rq_conversion}, "None"},
      {{2, rq_num_bytes}, "2000"}},
     "Error row 2!! Number bytes must be between 0 and 1024"},
    {"rows below a blank address fail at the blank row, unchecked",
     {{{2, rq_ip_address}, " "}, {{3, rq_ip_address}, "bad"}},
     "Error row 2!! IP Address is empty, but rows below it are filled: fill in or delete this "
     "row"},
    {"first fault wins: address before OID",
     {{{1, rq_ip_address}, "x"}, {{1, rq_oid}, ".1"}},
     row1 + "!! IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
};

using ControlloDati = testing::TestWithParam<RuleCase>;

} // namespace

// Row 1 holds values that pass every rule, with Enable left at the grid's Y and Time, Position and
// community empty. Rows 2 and below stay blank, so the table is one row long until a case fills
// them.
TEST_P(ControlloDati, Rules) {
  const RuleCase &c = GetParam();
  TextTable texts = english();
  Grid g = make_request_grid();
  g.cell(1, rq_ip_address) = "192.168.1.10";
  g.cell(1, rq_version) = "2";
  g.cell(1, rq_oid) = "1.3.6.1.2.1.1.3.0";
  g.cell(1, rq_num_bytes) = "4";
  g.cell(1, rq_conversion) = "None";
  g.cell(1, rq_type) = "Int";
  g.cell(1, rq_mode) = "Get";
  // Keys are (row, column), so a case may reach rows 2 and 3 as well.
  for (const auto &[rc, v] : c.cells)
    g.cell(rc.first, rc.second) = v;
  // Within a row the rules run in a fixed order: address before OID, Conversion before
  // Community_String, and Community_String before Position. Only the first fault is returned.
  EXPECT_EQ(message_of(Controllo_dati(g, texts)), c.message) << c.what;
}
INSTANTIATE_TEST_SUITE_P(Cases, ControlloDati, testing::ValuesIn(rule_cases),
                         test::named_by(&RuleCase::what));

// Two enabled rows repeat a request when their trimmed IP Address, Version and OID all match, and
// the message names both rows.
TEST(ControlloDati, DuplicateRequests) {
  TextTable texts = english();
  // Six enabled rows with different addresses and OIDs make a table that passes.
  auto table = [] {
    Grid g = make_request_grid();
    for (int r = 1; r <= 6; ++r) {
      g.cell(r, rq_ip_address) = "10.0.0." + std::to_string(r);
      g.cell(r, rq_version) = "2";
      g.cell(r, rq_oid) = "1.3.6." + std::to_string(r);
      g.cell(r, rq_num_bytes) = "1";
      g.cell(r, rq_conversion) = "None";
      g.cell(r, rq_type) = "String";
      g.cell(r, rq_mode) = "Set";
    }
    return g;
  };
  Grid g = table();
  EXPECT_EQ(message_of(Controllo_dati(g, texts)), std::nullopt);

  // Once trimmed, row 5 matches row 2 in address, version and OID.
  g.cell(5, rq_ip_address) = " 10.0.0.2 ";
  g.cell(5, rq_oid) = "1.3.6.2";
  g.cell(5, rq_version) = "2 ";
  EXPECT_EQ(
      message_of(Controllo_dati(g, texts)),
      std::optional<std::string>("Error in rows 2 and 5!! Same IP Address, Version and OID used"));

  // A disabled row repeats nothing.
  g.cell(5, rq_enable) = "N";
  EXPECT_EQ(message_of(Controllo_dati(g, texts)), std::nullopt);

  g.cell(5, rq_enable) = "Y";
  // A different version keeps the same address and OID apart.
  g.cell(5, rq_version) = "1";
  EXPECT_EQ(message_of(Controllo_dati(g, texts)), std::nullopt);

  // The first pair in row order is reported: (2,5) before (3,4).
  g = table();
  g.cell(5, rq_ip_address) = "10.0.0.2";
  g.cell(5, rq_oid) = "1.3.6.2";
  // Row 4 now repeats row 3, so two pairs exist.
  g.cell(4, rq_ip_address) = "10.0.0.3";
  g.cell(4, rq_oid) = "1.3.6.3";
  EXPECT_EQ(
      message_of(Controllo_dati(g, texts)),
      std::optional<std::string>("Error in rows 2 and 5!! Same IP Address, Version and OID used"));

  // A field fault anywhere comes before any duplicate.
  g.cell(6, rq_num_bytes) = "";
  // Row 6's empty byte count outranks the pair of rows 2 and 5 above it.
  EXPECT_EQ(message_of(Controllo_dati(g, texts)),
            std::optional<std::string>("Error row 6!! Number bytes must be between 0 and 1024"));

  // Rows below a blank address are an error at the blank row, found after
  // the rows above it pass and before any duplicate.
  g = table();
  // Row 4 is blank while rows 5 and 6 below it are filled. Row 5 repeats row 2 and row 6 breaks a
  // field rule, yet neither is reached.
  g.cell(4, rq_ip_address) = "";
  g.cell(5, rq_ip_address) = "10.0.0.2";
  g.cell(5, rq_oid) = "1.3.6.2";
  g.cell(6, rq_num_bytes) = "";
  CheckResult gap = Controllo_dati(g, texts);
  ASSERT_TRUE(gap);
  EXPECT_EQ(gap->message, "Error row 4!! IP Address is empty, but rows below it are filled: fill "
                          "in or delete this row");
  // The fault points at the blank row's address cell.
  EXPECT_EQ(gap->row, 4);
  EXPECT_EQ(gap->column, rq_ip_address);
  // Emptying row 3's byte count moves the reported fault up from row 4 to row 3.
  g.cell(3, rq_num_bytes) = "";
  EXPECT_EQ(message_of(Controllo_dati(g, texts)),
            std::optional<std::string>("Error row 3!! Number bytes must be between 0 and 1024"));
}
