/*
 * Tests check_request and request_check_text against one live TestAgent shared by the suite, plus
 * stored_value on its own. Each case fills row 1 of a request grid from a Row, turns it into a
 * spec with request_spec, runs the check with a time-out in seconds and compares the outcome and
 * the English text. Parameter tables cover GETs, agent errors and the CLI exit statuses. Single
 * tests cover a refused SET, the row checks that run before anything is sent, answers or SET
 * values the row cannot store or send, time-outs, and version 3 passwords tried afresh on each
 * check.
 */
#include <gtest/gtest.h>

#include <memory>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "i18n/text_table.h"
#include "live/request_probe.h"
#include "snmp/request_document.h"
#include "snmp/request_validation.h"
#include "support/case_names.h"
#include "support/cli_runner.h"
#include "support/live_servers.h"

namespace tessitor {
namespace {

constexpr const char *sys_services = "1.3.6.1.2.1.1.7.0"; // INTEGER 72 on the test agent
constexpr const char *sys_location = "1.3.6.1.2.1.1.6.0"; // "Test bench"

// Defaults describe a version 2 GET of sys_services as an Int into 2 bytes without conversion.
// Designated initializers must name fields in this declaration order, which is why the cases list
// version, community, oid, type, bytes and so on in that sequence.
struct Row {
  const char *version = "2", *community = "public", *oid = sys_services, *type = "Int";
  const char *bytes = "2", *conversion = "None", *user = "", *auth = "", *priv = "";
  const char *level = "", *auth_mode = "", *priv_mode = "", *mode = "Get";
};

// Row 1 of a request grid filled as the window would.
Grid grid_with(const Row &r) {
  Grid g = make_request_grid();
  auto set = [&](int c, const char *v) { g.cell(1, c) = v; };
  set(rq_ip_address, "127.0.0.1");
  set(rq_version, r.version);
  set(rq_community, r.community);
  set(rq_oid, r.oid);
  set(rq_type, r.type);
  set(rq_mode, r.mode);
  set(rq_position, "10");
  set(rq_num_bytes, r.bytes);
  set(rq_conversion, r.conversion);
  set(rq_user, r.user);
  set(rq_auth_pass, r.auth);
  set(rq_priv_pass, r.priv);
  set(rq_security_level, r.level);
  set(rq_auth_mode, r.auth_mode);
  set(rq_priv_mode, r.priv_mode);
  return g;
}

class RequestCheckTest : public ::testing::Test {
protected:
  // The agent starts once for the suite and is reset after it, so every case talks to the same
  // port; a start failure is kept in error and reported by each test's SetUp.
  static void SetUpTestSuite() { agent_ = std::make_unique<test::TestAgent>(); }
  static void TearDownTestSuite() { agent_.reset(); }
  void SetUp() override {
    if (!agent_->error.empty())
      GTEST_FAIL() << agent_->error; // scripts/setup.sh installs snmpd
    // Texts are refilled in English before each test, so expected strings can be compared word for
    // word.
    Fill_English_Texts(texts_);
  }
  std::pair<RequestCheck, std::string>
  check(const Row &row, std::optional<std::string> set = std::nullopt, int timeout = 5) {
    auto target = request_spec(grid_with(row), 1);
    EXPECT_TRUE(target);
    if (!target)
      return {};
    RequestCheck c = check_request(*target, set, agent_->port, timeout);
    return {c, request_check_text(c, *target, texts_, timeout)};
  }
  static std::unique_ptr<test::TestAgent> agent_;
  TextTable texts_;
};
// Definition of the suite's shared agent pointer.
std::unique_ptr<test::TestAgent> RequestCheckTest::agent_;

// A request row named by its place and what sets it apart from the default.
std::string row_name(std::size_t index, const Row &r) {
  const std::string_view type = r.type, conversion = r.conversion, community = r.community;
  std::string name = std::to_string(index) + " version " + r.version;
  if (type != "Int")
    name += " " + std::string(type);
  if (conversion != "None")
    name += " " + std::string(conversion);
  if (community != "public")
    name += " community " + std::string(community);
  // Pointers are compared, not strings: a row using the sys_services or sys_location constants
  // leaves the OID out of the name, any other literal adds it.
  if (r.oid != sys_services && r.oid != sys_location)
    name += " oid " + std::string(r.oid);
  // Only version 3 rows set auth_mode; their name adds it and the authentication password.
  if (*r.auth_mode)
    name += " " + std::string(r.auth_mode) + " auth " + r.auth;
  return test::case_name(name);
}

struct GetCase {
  Row row;
  const char *text;
};
// A null text means only the outcome is checked, as for the two version 3 users; the third case
// reads "Test bench" into 4 bytes and expects the note that only those bytes are kept.
const GetCase get_cases[] = {
    {{},
     "Answer of the agent 127.0.0.1: 1.3.6.1.2.1.1.7.0 = 72 (INTEGER)\n"
     "Stored by the converter from position 10 in 2 bytes: 48 00"},
    {{.conversion = "Float * 10"},
     "Answer of the agent 127.0.0.1: 1.3.6.1.2.1.1.7.0 = 72 "
     "(INTEGER)\nStored by the converter from position 10 in 2 "
     "bytes: D0 02"},
    {{.version = "1", .oid = sys_location, .type = "String", .bytes = "4"},
     "Answer of the agent 127.0.0.1: 1.3.6.1.2.1.1.6.0 = \"Test bench\" (OCTET STRING)\n"
     "Stored by the converter from position 10 in 4 bytes: 54 65 73 74\n"
     "The value does not fit in 4 bytes: the converter keeps only these bytes."},
    {{.version = "3",
      .user = "shauser",
      .auth = "shaauth01",
      .priv = "shapriv01",
      .level = "Auth Priv",
      .auth_mode = "SHA",
      .priv_mode = "AES"},
     nullptr},
    {{.version = "3",
      .user = "md5user",
      .auth = "md5auth01",
      .priv = "md5priv01",
      .level = "Auth Priv",
      .auth_mode = "MD5",
      .priv_mode = "DES"},
     nullptr},
};
class RequestCheckGet : public RequestCheckTest, public testing::WithParamInterface<GetCase> {};

// The text is streamed after the outcome check so a wrong outcome prints what the check said.
TEST_P(RequestCheckGet, AGetShowsTheValueAndHowTheConverterStoresIt) {
  const GetCase &c = GetParam();
  auto [result, text] = check(c.row);
  EXPECT_EQ(result.outcome, RequestCheck::Outcome::answered) << text;
  if (c.text) {
    EXPECT_EQ(text, c.text);
  }
}
INSTANTIATE_TEST_SUITE_P(Cases, RequestCheckGet, testing::ValuesIn(get_cases),
                         [](const testing::TestParamInfo<GetCase> &info) {
                           return row_name(info.index, info.param.row);
                         });

struct ErrorCase {
  Row row;
  RequestCheck::Outcome outcome;
  const char *start;
};
// start is a prefix of the text. The private community draws no answer, not an error, so its case
// expects no_answer; a wrong SHA password for the version 3 user expects auth_failed.
const ErrorCase error_cases[] = {
    {{.oid = "1.3.6.1.2.1.1.99.0"},
     RequestCheck::Outcome::no_such_object,
     "The agent 127.0.0.1 has no object 1.3.6.1.2.1.1.99.0."},
    {{.version = "1", .oid = "1.3.6.1.2.1.1.99.0"},
     RequestCheck::Outcome::no_such_object,
     "The agent 127.0.0.1 has no object"},
    {{.community = "private"},
     RequestCheck::Outcome::no_answer,
     "No answer from the agent 127.0.0.1 within 1 seconds"},
    {{.version = "3",
      .user = "shauser",
      .auth = "wrongpass1",
      .priv = "shapriv01",
      .level = "Auth Priv",
      .auth_mode = "SHA",
      .priv_mode = "AES"},
     RequestCheck::Outcome::auth_failed,
     "The agent 127.0.0.1 refused the version 3 user"},
};
class RequestCheckError : public RequestCheckTest, public testing::WithParamInterface<ErrorCase> {};

TEST_P(RequestCheckError, ErrorsOfTheAgentAreNamed) {
  const ErrorCase &c = GetParam();
  // A 1-second time-out keeps the no-answer case short and matches "within 1 seconds" in its
  // expected prefix.
  auto [result, text] = check(c.row, std::nullopt, 1);
  EXPECT_EQ(result.outcome, c.outcome) << text;
  // rfind with position 0 can only match at the start, so it returns 0 exactly when the text
  // begins with the prefix.
  EXPECT_EQ(text.rfind(c.start, 0), 0u) << text;
}
INSTANTIATE_TEST_SUITE_P(Cases, RequestCheckError, testing::ValuesIn(error_cases),
                         [](const testing::TestParamInfo<ErrorCase> &info) {
                           return row_name(info.index, info.param.row);
                         });

// Good, wrong, then good again: the third answer shows that a failed password does not stay with
// the user for later checks.
TEST_F(RequestCheckTest, AVersion3PasswordIsTriedAfreshOnEveryCheck) {
  Row user{.version = "3",
           .user = "md5user",
           .auth = "md5auth01",
           .priv = "md5priv01",
           .level = "Auth Priv",
           .auth_mode = "MD5",
           .priv_mode = "DES"};
  EXPECT_EQ(check(user).first.outcome, RequestCheck::Outcome::answered);
  Row wrong = user;
  wrong.auth = "md5auth02";
  EXPECT_EQ(check(wrong, std::nullopt, 1).first.outcome, RequestCheck::Outcome::auth_failed);
  EXPECT_EQ(check(user).first.outcome, RequestCheck::Outcome::answered);
}

TEST_F(RequestCheckTest, ASetTheAgentRefusesIsReported) {
  // The Set of "Lab 2" to sys_location is refused by the test agent, and the text names the
  // refusal with a colon and the agent's reason.
  auto [result, text] = check({.oid = sys_location, .type = "String", .mode = "Set"}, "Lab 2");
  EXPECT_EQ(result.outcome, RequestCheck::Outcome::set_refused) << text;
  EXPECT_EQ(text.rfind("The agent 127.0.0.1 refused the SET: ", 0), 0u) << text;
}

// What OK would refuse is never sent: the row's own checks run first, and
// their message names the row as the grid does.
TEST_F(RequestCheckTest, TheRowChecksOfOkComeFirst) {
  // Three identical full rows, then one fault per row: row 1's bad OID and row 3's duplicate OID
  // must not affect the checks of rows 2 and 3.
  Grid g = make_request_grid();
  for (int r = 1; r <= 3; ++r) {
    Grid one = grid_with({});
    for (int c = 1; c <= g.column_count(); ++c)
      g.cell(r, c) = one.cell(1, c);
  }
  g.cell(1, rq_oid) = "1.3..6";          // a fault of another row takes no part
  g.cell(2, rq_enable) = "N";            // the row is tested even when disabled
  g.cell(3, rq_oid) = g.cell(2, rq_oid); // nor does a duplicate of another row
  // A falsy CheckResult means the row passes.
  EXPECT_FALSE(request_row_check(g, 2, texts_));
  EXPECT_FALSE(request_row_check(g, 3, texts_));

  g.cell(3, rq_ip_address) = "127.0.0.1:16161"; // the converter would send to 127.0.0.0
  CheckResult fault = request_row_check(g, 3, texts_);
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->row, 3);
  // The same rule and words as OK on a table holding only this row at row 3.
  Grid window = make_request_grid();
  // The row is copied to row 3 of a fresh grid; rows 1 and 2 get only an address and Enable N, so
  // the first fault Controllo_dati reports there is row 3's, and its message must equal the test
  // button's.
  for (int c = 1; c <= g.column_count(); ++c)
    window.cell(3, c) = g.cell(3, c);
  for (int r = 1; r <= 2; ++r)
    window.cell(r, rq_ip_address) = "127.0.0.1", window.cell(r, rq_enable) = "N";
  CheckResult ok_fault = Controllo_dati(window, texts_);
  ASSERT_TRUE(ok_fault);
  EXPECT_EQ(fault->message, ok_fault->message);
  EXPECT_EQ(fault->message.rfind("Error row 3", 0), 0u) << fault->message;
}

// The answer must be one the converter can store; a SET value the row cannot
// send is ours to refuse, and is never blamed on the agent.
TEST_F(RequestCheckTest, WhatTheRowCannotStoreOrSendIsNoSuccess) {
  // The default row is an Int, so the string sys_location cannot be stored: not_stored, ok()
  // false, and the text says why.
  auto [text_for_int, t1] = check({.oid = sys_location, .bytes = "4"});
  EXPECT_EQ(text_for_int.outcome, RequestCheck::Outcome::not_stored) << t1;
  EXPECT_FALSE(text_for_int.ok());
  EXPECT_NE(t1.find("The answer cannot be converted: \"Test bench\" is not a number."),
            std::string::npos)
      << t1;

  // Each value fails the Int rule in its own way: letters, empty, trailing junk, 2147483648 one
  // past the largest value, and a fraction; each must be refused before sending, with the same
  // wording.
  for (const char *value : {"abc", "", "12x", "2147483648", "1.5"}) {
    auto [refused, t2] = check({.mode = "Set"}, value);
    EXPECT_EQ(refused.outcome, RequestCheck::Outcome::value_refused) << value << t2;
    EXPECT_EQ(t2, "\"" + std::string(value) +
                      "\" is not a number for an Int row (a whole number from -2147483648 to "
                      "2147483647): nothing was sent.");
  }
}

// A UDP socket on 127.0.0.1 that takes requests and never answers.
struct SilentAgent {
  // Bound to a free loopback port chosen by the system; it never reads, so requests get no reply.
  int fd = socket(AF_INET, SOCK_DGRAM, 0), port = 0;
  SilentAgent() {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len);
    port = ntohs(a.sin_port);
  }
  ~SilentAgent() { close(fd); }
};

TEST_F(RequestCheckTest, ATimeOutSaysWhatIsLikelyWrong) {
  // Runs a check against an arbitrary port with a 1-second time-out, returning outcome and text.
  auto run = [&](const Row &row, int port) {
    auto target = request_spec(grid_with(row), 1);
    RequestCheck c = check_request(*target, std::nullopt, port, 1);
    return std::make_pair(c.outcome, request_check_text(c, *target, texts_, 1));
  };
  // Nothing uses the port on this machine.
  const int closed = test::free_port(true);
  // A port nothing uses must be reported as port_closed, naming the port, not as a time-out.
  auto [o1, t1] = run({}, closed);
  EXPECT_EQ(o1, RequestCheck::Outcome::port_closed) << t1;
  EXPECT_EQ(t1, "Nothing answers on port " + std::to_string(closed) +
                    " of 127.0.0.1: no agent listens on that port of this machine.");
  // Something takes the port and stays silent: an ordinary time-out, and
  // with privacy the privacy password is among the suspects.
  SilentAgent silent;
  // A silent listener gives no_answer; the privacy password is suspected only for the Auth Priv
  // row in the next check.
  auto [o2, t2] = run({}, silent.port);
  EXPECT_EQ(o2, RequestCheck::Outcome::no_answer) << t2;
  EXPECT_EQ(t2.find("privacy password"), std::string::npos) << t2;
  const Row privacy{.version = "3",
                    .user = "shauser",
                    .auth = "shaauth01",
                    .priv = "shapriv01",
                    .level = "Auth Priv",
                    .auth_mode = "SHA",
                    .priv_mode = "AES"};
  auto [o3, t3] = run(privacy, silent.port);
  EXPECT_EQ(o3, RequestCheck::Outcome::no_answer) << "[" << t3 << "]";
  EXPECT_NE(t3.find("the privacy password"), std::string::npos) << t3;
}

// arguments follow the configuration and port on the command line, status is the expected exit
// code, and out is a required prefix of standard output, where "" matches anything.
struct CliCase {
  std::string arguments;
  int status;
  const char *out;
};
// Exit 0 only for a plain answer; 1 for agent errors, a refused or unsendable value, an answer an
// Int row cannot store (row 3), and a row OK refuses (row 4, with its error on standard error); 2
// for an empty row 5 and for no --row at all.
const CliCase cli_cases[] = {
    {" --row 1", 0, "Answer of the agent 127.0.0.1: 1.3.6.1.2.1.1.7.0 = 72 (INTEGER)"},
    {" --row 2", 1, "The agent 127.0.0.1 has no object"},
    {" --row 1 --set 5", 1, "The agent 127.0.0.1 refused the SET"},
    {" --row 1 --set abc", 1, "\"abc\" is not a number for an Int row"},
    {" --row 3", 1, "Answer of the agent 127.0.0.1: 1.3.6.1.2.1.1.6.0 = \"Test bench\""},
    {" --row 4", 1, ""},
    {" --row 5", 2, ""},
    {"", 2, ""},
};
class RequestCheckCli : public RequestCheckTest, public testing::WithParamInterface<CliCase> {};

TEST_P(RequestCheckCli, CliExitsByOutcome) {
  const CliCase &c = GetParam();
  SKIP_WITHOUT_CLI();
  test::TempDir config;
  Grid g = grid_with({});
  // Inside these loops c is the column index, shadowing the case; rows 2 to 4 start as copies of
  // row 1.
  for (int c = 1; c <= g.column_count(); ++c)
    g.cell(2, c) = g.cell(1, c);
  g.cell(2, rq_oid) = "1.3.6.1.2.1.1.99.0";
  // An Int row reading a string.
  for (int c = 1; c <= g.column_count(); ++c)
    g.cell(3, c) = g.cell(1, c);
  g.cell(3, rq_oid) = sys_location;
  // An address OK refuses: nothing is sent.
  for (int c = 1; c <= g.column_count(); ++c)
    g.cell(4, c) = g.cell(1, c);
  g.cell(4, rq_ip_address) = "127.0.0.1:16161";
  ASSERT_FALSE(save_request_document({g}, config / "SNMP_Manager.xml"));
  // The path is shell-quoted, and --port points the CLI at the suite's agent.
  const std::string call = "test-request " + test::shell_quote(config.path()) + " --port " +
                           std::to_string(agent_->port);

  test::CliRun r = test::run_cli(call + c.arguments);
  // Standard output and error are printed on failure with the arguments.
  EXPECT_EQ(r.status, c.status) << c.arguments << r.out << r.err;
  EXPECT_EQ(r.out.rfind(c.out, 0), 0u) << r.out;
  if (c.arguments == " --row 4") {
    EXPECT_EQ(r.err.rfind("Error row 4", 0), 0u) << r.err;
  }
}
INSTANTIATE_TEST_SUITE_P(Cases, RequestCheckCli, testing::ValuesIn(cli_cases),
                         test::numbered_by(&CliCase::arguments));

// Only type, conversion and byte count vary between stored_value cases; the address and OID just
// fill the row.
SnmpRequestSpec spec_for(const char *type, const char *conversion, const char *bytes) {
  Grid g = make_request_grid();
  g.cell(1, rq_ip_address) = "10.0.0.1";
  g.cell(1, rq_oid) = "1.3.6.1";
  g.cell(1, rq_type) = type;
  g.cell(1, rq_conversion) = conversion;
  g.cell(1, rq_num_bytes) = bytes;
  return *request_spec(g, 1);
}
// A numeric answer: only number is set.
SnmpValue number(double d) {
  SnmpValue v;
  v.number = d;
  return v;
}
// A text answer: only octets is set, which the case names use to tell the two kinds apart.
SnmpValue text(const char *s) {
  SnmpValue v;
  v.octets = s;
  return v;
}
// Expected bytes plus whether the value was cut to fit and whether it could not be read as a
// number.
struct StoredCase {
  SnmpRequestSpec target;
  SnmpValue value;
  std::vector<std::uint8_t> bytes;
  bool truncated, not_number;
};
// Built when the cases are registered, after every table of the core exists.
std::vector<StoredCase> stored_cases() {
  // 300 does not fit in 1 byte, so truncated is set; " 513 " with spaces still converts for an Int
  // row; "ab" in 3 bytes ends with a zero byte; "n/a" is not a number and stores no bytes.
  return {
      {spec_for("Int", "None", "4"), number(-2), {0xFE, 0xFF, 0xFF, 0xFF}, false, false},
      {spec_for("Int", "None", "1"), number(300), {0x2C}, true, false},
      {spec_for("Int", "None", "2"), text(" 513 "), {0x01, 0x02}, false, false},
      {spec_for("String", "Float", "4"), text("1.5"), {0x00, 0x00, 0xC0, 0x3F}, false, false},
      {spec_for("String", "Float * 100", "2"), text("2.345"), {0xEB, 0x00}, false, false},
      {spec_for("String", "None", "3"), text("ab"), {'a', 'b', 0}, false, false},
      {spec_for("Int", "None", "2"), text("n/a"), {}, false, true},
  };
}
using StoredValueBytes = testing::TestWithParam<StoredCase>;

TEST_P(StoredValueBytes, ConversionAndByteCountDecideTheBytes) {
  const StoredCase &c = GetParam();
  StoredValue s = stored_value(c.value, c.target);
  EXPECT_EQ(s.bytes, c.bytes);
  EXPECT_EQ(s.truncated, c.truncated);
  EXPECT_EQ(s.not_number, c.not_number);
}
// Names read like "0 number 4 bytes" or "6 text 0 bytes", the index keeping them unique.
INSTANTIATE_TEST_SUITE_P(Cases, StoredValueBytes, testing::ValuesIn(stored_cases()),
                         [](const testing::TestParamInfo<StoredCase> &info) {
                           const StoredCase &c = info.param;
                           return test::case_name(std::to_string(info.index) + " " +
                                                  (c.value.octets.empty() ? "number" : "text") +
                                                  " " + std::to_string(c.bytes.size()) + " bytes");
                         });

} // namespace
} // namespace tessitor
