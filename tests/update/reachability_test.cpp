/*
 * Checks Send_Ping and its failure messages against a scripted device that runs on a simulated
 * clock, so that time-outs take no real time. Each case hands Send_Ping the hooks of a
 * ScriptedDevice, then checks the outcome and how many echo requests were sent. Further tests
 * check how a typed address is read, including that a refused address never reaches the echo hook.
 * Two tests send real echo requests with echo_request and default_ping_hooks, and one skips when
 * the system does not permit them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/case_names.h"
#include "support/english.h"
#include "update/reachability.h"

using namespace tessitor;
using namespace std::chrono;

namespace {

// A device scripted reply by reply (the last reply repeats) on a simulated
// clock: an answer takes 1 ms, a missing one the whole 400 ms time-out.
struct ScriptedDevice {
  explicit ScriptedDevice(std::vector<EchoReply> r, milliseconds answer = milliseconds(1))
      : replies(std::move(r)), answer_time(answer) {}
  std::vector<EchoReply> replies;
  milliseconds answer_time{1};
  // Simulated time in milliseconds from zero; only the echo and sleep hooks move it, and the now
  // hook reads it.
  milliseconds clock{0};
  // Each host the echo hook was asked for, in order; its size is the attempt count the tests
  // check, and it selects the next reply.
  std::vector<std::string> hosts;

  // The hooks capture this device by pointer, so the device must outlive every call made through
  // them.
  PingHooks hooks() {
    PingHooks h;
    h.echo = [this](const std::string &host) {
      hosts.push_back(host);
      // The nth call gets the nth reply and then the last one repeats: with {d, n}, calls 1, 2 and
      // 3 pick indexes 0, 1 and min(3,2)-1 = 1. At least one reply must be scripted.
      EchoReply r = replies[std::min(hosts.size(), replies.size()) - 1];
      // Only a missing answer costs the full 400 ms; data, error and not_permitted replies all
      // cost answer_time.
      clock += r == EchoReply::no_data ? milliseconds(400) : answer_time;
      return r;
    };
    h.now = [this] { return clock; };
    h.sleep = [this](milliseconds d) { clock += d; };
    return h;
  }
};

using tessitor::test::english;

// ping_res is 1 for an answer, 2 for no answer and 0 for an unusable address, as the rows expect;
// attempts counts echo calls; message is checked only when the device did not answer.
struct PingCase {
  const char *name;
  std::vector<EchoReply> replies;
  int answer_ms;
  bool answered;
  int ping_res;
  std::size_t attempts;
  const char *message;
};
std::vector<PingCase> ping_cases() {
  using R = EchoReply;
  const R d = R::data, n = R::no_data;
  // Twelve unanswered attempts of 410 ms fit into 5000 ms; a slow answer to
  // the thirteenth ends the check past the limit.
  std::vector<R> last_answers(12, n);
  last_answers.push_back(d);
  // One answer on the first attempt followed by silence is expected to fail after 14 attempts, one
  // more than a switched-off device needs.
  std::vector<R> answers_once_then_never{d, n};
  // The last row shows that an error reply after a time-out ends the check at the second attempt
  // but still reports "Device Not Found!" rather than the address message.
  return {
      {"answers every request", {d}, 1, true, 1, 2, ""},
      {"answers the first and the third", {d, n, d}, 1, true, 1, 3, ""},
      {"switched off", {n}, 1, false, 2, 13, "Device Not Found!"},
      {"answers once, then no more", answers_once_then_never, 1, false, 2, 14, "Device Not Found!"},
      {"answers only the last attempt", last_answers, 100, true, 1, 13, ""},
      {"address unusable", {R::error}, 1, false, 0, 1, "Error!!! Check the Ip Address"},
      {"unusable after a time-out keeps ping_res",
       {n, R::error},
       1,
       false,
       2,
       2,
       "Device Not Found!"},
  };
}
using SendPingOutcome = testing::TestWithParam<PingCase>;

} // namespace

TEST_P(SendPingOutcome, OutcomeByHowTheDeviceAnswers) {
  const PingCase &c = GetParam();
  const TextTable t = english();
  SCOPED_TRACE(c.name);
  ScriptedDevice device(c.replies, milliseconds(c.answer_ms));
  PingOutcome out = Send_Ping("127.0.0.1", device.hooks());
  EXPECT_EQ(out.answered, c.answered);
  EXPECT_EQ(out.ping_res, c.ping_res);
  EXPECT_EQ(device.hosts.size(), c.attempts);
  // No scripted reply here is not_permitted, so this flag must stay clear in every case.
  EXPECT_FALSE(out.not_permitted);
  if (!c.answered) {
    PingMessage m = ping_failure_message(out, t);
    EXPECT_EQ(m.text, c.message);
    // The message is a warning exactly when the device stayed silent (ping_res 2), not when the
    // address failed.
    EXPECT_EQ(m.warning, out.ping_res == 2);
  }
}
INSTANTIATE_TEST_SUITE_P(Cases, SendPingOutcome, testing::ValuesIn(ping_cases()),
                         test::named_by(&PingCase::name));

TEST(SendPing, SwitchedOffDeviceIsGivenUpAfterAboutFiveSeconds) {
  ScriptedDevice device({EchoReply::no_data});
  PingOutcome out = Send_Ping("127.0.0.1", device.hooks());
  EXPECT_FALSE(out.answered);
  // The check must outlast 5000 ms but end within one more unanswered attempt of 410 ms after that
  // limit.
  EXPECT_GT(device.clock, milliseconds(5000));
  EXPECT_LE(device.clock, milliseconds(5000 + 410));
}

TEST(SendPing, AnsweringDeviceIsFoundAtOnce) {
  ScriptedDevice device({EchoReply::data});
  ASSERT_TRUE(Send_Ping("127.0.0.1", device.hooks()).answered);
  // 50 ms leaves no room for even one 400 ms time-out, so the first answers must be accepted.
  EXPECT_LT(device.clock, milliseconds(50));
}

TEST(SendPing, HostIsTheFieldsJoinedWithBlanksAroundLeftOut) {
  ScriptedDevice device({EchoReply::data});
  Send_Ping(join_ip_fields(" 192", "168", "2", "205 "), device.hooks());
  ASSERT_FALSE(device.hosts.empty());
  EXPECT_EQ(device.hosts[0], "192.168.2.205");
  // Blanks are trimmed only around each field; an empty field stays empty and yields two dots,
  // which the address test below refuses.
  EXPECT_EQ(join_ip_fields("x", "", "2", "205"), "x..2.205");
}

// The address is four decimal numbers as the dialog shows them: leading zeros
// are no octal, and a text that is no such address sends nothing at all.
TEST(SendPing, AddressIsReadAsFourDecimalNumbers) {
  struct Row {
    const char *typed, *sent;
  };
  // Each typed text must reach the echo hook as plain decimal, with leading zeros dropped per
  // field: "010" becomes "10", not eight.
  for (Row r : {Row{"0127.0.0.1", "127.0.0.1"}, Row{" 010.0.0.010 ", "10.0.0.10"},
                Row{"192.168.002.205", "192.168.2.205"}}) {
    ScriptedDevice device({EchoReply::data});
    EXPECT_TRUE(Send_Ping(r.typed, device.hooks()).answered) << r.typed;
    ASSERT_FALSE(device.hosts.empty()) << r.typed;
    EXPECT_EQ(device.hosts[0], r.sent) << r.typed;
  }
  for (const char *typed :
       {"x..2.205", "localhost", "0x7f.0.0.1", "127.0.0.1:80", "256.0.0.1", "127.1", ""}) {
    ScriptedDevice device({EchoReply::data});
    PingOutcome out = Send_Ping(typed, device.hooks());
    EXPECT_FALSE(out.answered) << typed;
    EXPECT_TRUE(device.hosts.empty()) << typed;
    EXPECT_EQ(ping_failure_message(out, english()).text, "Error!!! Check the Ip Address") << typed;
  }
}

TEST(SendPing, RefusedBySystemIsNotBlamedOnTheAddress) {
  ScriptedDevice device({EchoReply::not_permitted});
  PingOutcome out = Send_Ping("127.0.0.1", device.hooks());
  EXPECT_FALSE(out.answered);
  EXPECT_TRUE(out.not_permitted);
  // A refusal by the system is not retried: exactly one request is made.
  EXPECT_EQ(device.hosts.size(), 1u);
  PingMessage m = ping_failure_message(out, english());
  EXPECT_FALSE(m.warning);
  EXPECT_NE(m.text.find("net.ipv4.ping_group_range"), std::string::npos);
  EXPECT_EQ(m.text.find("Check the Ip Address"), std::string::npos);
}

TEST(EchoRequest, LoopbackAnswers) {
  EchoReply r = echo_request("127.0.0.1");
  // A real socket is used, so the test skips when this user may open neither kind of socket.
  if (r == EchoReply::not_permitted)
    GTEST_SKIP() << "this system allows neither an ICMP datagram socket "
                    "(net.ipv4.ping_group_range) nor a raw socket to this user";
  EXPECT_EQ(r, EchoReply::data);
  auto t0 = steady_clock::now();
  EXPECT_TRUE(Send_Ping("127.0.0.1", default_ping_hooks()).answered);
  EXPECT_LT(steady_clock::now() - t0, milliseconds(2000));
}

TEST(EchoRequest, NoNameIsResolved) {
  // echo_request itself does no name lookup: names, single-number forms and the empty text all
  // come back as error.
  for (const char *host : {"", "localhost", "0x7f000001", "2130706433"})
    EXPECT_EQ(echo_request(host), EchoReply::error) << host;
}
