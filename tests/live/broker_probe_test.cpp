#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include <mosquitto.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "i18n/text_table.h"
#include "live/broker_probe.h"
#include "params/par_gen_document.h"
#include "params/par_gen_validation.h"
#include "support/cli_runner.h"
#include "support/english.h"
#include "support/live_servers.h"

namespace tessitor {
namespace {

// Shares one TestBroker across the suite; SetUp fails each test when that broker reported an
// error, and loads the English texts the expected messages are written in.
class BrokerCheckTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { broker_ = std::make_unique<test::TestBroker>(); }
  static void TearDownTestSuite() { broker_.reset(); }
  void SetUp() override {
    if (!broker_->error.empty())
      GTEST_FAIL() << broker_->error; // scripts/setup.sh installs mosquitto
    Fill_English_Texts(texts_);
  }

  // A configuration for the test broker as the window would hold it.
  ParGenDocument configuration(int port, const char *password = test::TestBroker::password) {
    ParGenDocument d = ParGenDocument::new_configuration();
    d.set("MQTT_Server_URL", "127.0.0.1");
    d.set("MQTT_Server_Port", std::to_string(port));
    d.set("MQTT_Client_ID", "tessitor-check");
    d.set("MQTT_Keep_Alive", "30");
    d.set_flag("MQTT_Clean_Session", true);
    d.set("MQTT_Username", test::TestBroker::user);
    d.set("MQTT_Password", password);
    return d;
  }
  // Switches TLS and server authentication on with the named CA file, on the broker's TLS port.
  ParGenDocument tls_configuration(const char *trusted) {
    ParGenDocument d = configuration(broker_->tls_port);
    d.set_flag("TLS_Enable", true);
    d.set_flag("TLS_En_Server_Auth", true);
    d.set("TLS_Server_Auth_Certificate", trusted);
    return d;
  }
  // broker_model must return no fault before the check runs, with the broker's directory passed
  // for file names such as ca.crt; as_device connects under the configured Client ID and may
  // publish the connection message.
  std::pair<BrokerCheck, std::string> check(const ParGenDocument &d, int timeout = 10,
                                            bool as_device = false) {
    TMQTT mqtt;
    EXPECT_FALSE(broker_model(d, broker_->dir.path(), mqtt));
    BrokerCheck c = check_broker(mqtt, timeout, nullptr, as_device);
    return {c, broker_check_text(c, mqtt, texts_, timeout)};
  }

  // Static so the broker runs once: created in SetUpTestSuite, released in TearDownTestSuite.
  static std::unique_ptr<test::TestBroker> broker_;
  TextTable texts_;
};
std::unique_ptr<test::TestBroker> BrokerCheckTest::broker_;

// With as_device true the connection message goes out on converter/status, and the clean session
// makes session_present false.
TEST_F(BrokerCheckTest, ConnectsWithTheConfiguredUserAndPublishesTheConnectionMessage) {
  ParGenDocument d = configuration(broker_->plain_port);
  d.set_flag("MQTT_WillFlag", true);
  d.set("MQTT_Will_Topic_Name", "converter/status");
  d.set("MQTT_Will_Message", "offline");
  d.set_flag("MQTT_PublishTopicConnection", true);
  d.set("MQTT_Connection_Topic_Name", "converter/status");
  d.set("MQTT_Connection_Message", "online");
  auto [c, text] = check(d, 10, true);
  EXPECT_EQ(c.outcome, BrokerCheck::Outcome::connected) << text;
  EXPECT_TRUE(c.published);
  EXPECT_FALSE(c.session_present);
  EXPECT_EQ(text, "Connected to the MQTT broker 127.0.0.1 on port " +
                      std::to_string(broker_->plain_port) +
                      ".\nThe broker started a new session (no session present)."
                      "\nThe connection message was published on topic converter/status.");
}

// The first check opens a kept session for tessitor-kept and its result is dropped; the second
// connection then finds that session present.
TEST_F(BrokerCheckTest, AKeptSessionIsReportedOnTheSecondConnection) {
  ParGenDocument d = configuration(broker_->plain_port);
  d.set_flag("MQTT_Clean_Session", false);
  d.set("MQTT_Client_ID", "tessitor-kept");
  check(d);
  auto [c, text] = check(d);
  EXPECT_TRUE(c.ok()) << text;
  EXPECT_TRUE(c.session_present);
}

TEST_F(BrokerCheckTest, AWrongPasswordIsRefusedByTheBroker) {
  auto [c, text] = check(configuration(broker_->plain_port, "wrong"));
  EXPECT_EQ(c.outcome, BrokerCheck::Outcome::refused);
  // Either of the two refusal texts passes.
  EXPECT_TRUE(text == "The broker refused the connection: not authorised. Check the user name and "
                      "password." ||
              text == "The broker refused the login: check the user name and password.")
      << text;
}

// Only the CA that signed the broker's certificate connects; other_ca.crt ends in tls_failed.
TEST_F(BrokerCheckTest, TlsWithTheSigningCaConnectsAndAnotherCaFailsTheHandshake) {
  auto [good, good_text] = check(tls_configuration("ca.crt"));
  EXPECT_TRUE(good.ok()) << good_text;

  auto [bad, bad_text] = check(tls_configuration("other_ca.crt"));
  EXPECT_EQ(bad.outcome, BrokerCheck::Outcome::tls_failed) << bad_text;
  EXPECT_EQ(bad_text,
            "TLS handshake failed: the broker's certificate is not signed by the configured CA.");
}

TEST_F(BrokerCheckTest, ACertificateForAnotherAddressFailsTheHandshake) {
  ParGenDocument d = tls_configuration("ca.crt");
  d.set("MQTT_Server_Port", std::to_string(broker_->other_name_port));
  auto [c, text] = check(d);
  EXPECT_EQ(c.outcome, BrokerCheck::Outcome::tls_failed) << text;
  EXPECT_EQ(text,
            "TLS handshake failed: the broker's certificate is not issued for the name 127.0.0.1.");
}

TEST_F(BrokerCheckTest, UnreachableBrokersAreToldApart) {
  // free_port gives a port nothing listens on, so the connect is refused.
  ParGenDocument nothing = configuration(test::free_port(false));
  auto [c1, t1] = check(nothing);
  EXPECT_EQ(c1.outcome, BrokerCheck::Outcome::not_listening) << t1;
  EXPECT_EQ(t1, "Nothing accepts connections at 127.0.0.1 on port " +
                    nothing.value("MQTT_Server_Port") + ".");

  ParGenDocument unknown = configuration(broker_->plain_port);
  // A name under .invalid never resolves, so the check stops before any connection.
  unknown.set("MQTT_Server_URL", "no-such-host.invalid");
  auto [c2, t2] = check(unknown);
  EXPECT_EQ(c2.outcome, BrokerCheck::Outcome::not_resolved) << t2;
  EXPECT_EQ(t2, "The name no-such-host.invalid could not be resolved.");

  // A port that takes the connection and never answers the CONNECT.
  int silent = socket(AF_INET, SOCK_STREAM, 0);
  // Binding to port 0 on the loopback lets the system pick a free port, which getsockname reads
  // back.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
  // After listen the kernel completes the TCP connect, but nothing accepts or answers, so the
  // check waits out its 1-second timeout.
  listen(silent, 4);
  socklen_t len = sizeof a;
  getsockname(silent, reinterpret_cast<sockaddr *>(&a), &len);
  auto [c3, t3] = check(configuration(ntohs(a.sin_port)), 1);
  // Closed only after the check, so the port stays open while the check waits.
  close(silent);
  EXPECT_EQ(c3.outcome, BrokerCheck::Outcome::no_answer) << t3;
  EXPECT_EQ(t3, "No answer from 127.0.0.1 on port " + std::to_string(ntohs(a.sin_port)) +
                    " within 1 seconds.");
}

// The client_auth_port asks for a client certificate: the right key password connects, a wrong one
// gives tls_files, and switching client authentication off gives client_cert_required.
TEST_F(BrokerCheckTest, TheClientCertificateGoesAlongWithItsKeyPassword) {
  ParGenDocument d = tls_configuration("ca.crt");
  d.set("MQTT_Server_Port", std::to_string(broker_->client_auth_port));
  d.set_flag("TLS_En_Client_Auth", true);
  d.set("TLS_Client_CA_Certificate", "ca.crt");
  d.set("TLS_Client_Auth_Certificate", "client.crt");
  d.set("TLS_Client_Auth_Key", "client.key");
  d.set("TLS_Client_Auth_Key_Password", test::TestBroker::key_password);
  auto [good, good_text] = check(d);
  EXPECT_TRUE(good.ok()) << good_text;

  d.set("TLS_Client_Auth_Key_Password", "wrong");
  auto [bad, bad_text] = check(d);
  EXPECT_EQ(bad.outcome, BrokerCheck::Outcome::tls_files) << bad_text;
  EXPECT_EQ(bad_text, "The TLS files cannot be used: the client key cannot be read (wrong key or "
                      "key password)");

  // Without its certificate the broker ends the handshake, and says why.
  d.set_flag("TLS_En_Client_Auth", false);
  auto [none, none_text] = check(d);
  EXPECT_EQ(none.outcome, BrokerCheck::Outcome::client_cert_required)
      << none_text << " / " << none.detail;
  EXPECT_EQ(none_text, "The broker asks for a client certificate: switch client authentication "
                       "on with a certificate and key the broker accepts.");
}

// TLS on the plain port and plain MQTT on the TLS port each get their own outcome; the 3-second
// timeout keeps the failed attempts short.
TEST_F(BrokerCheckTest, TlsAndPortThatDoNotMatchAreNamed) {
  ParGenDocument tls_on_plain = tls_configuration("ca.crt");
  tls_on_plain.set("MQTT_Server_Port", std::to_string(broker_->plain_port));
  auto [c1, t1] = check(tls_on_plain, 3);
  EXPECT_EQ(c1.outcome, BrokerCheck::Outcome::tls_on_plain) << t1 << " / " << c1.detail;
  EXPECT_EQ(t1, "TLS is switched on, but 127.0.0.1 on port " + std::to_string(broker_->plain_port) +
                    " did not answer with TLS: the port may be one without TLS (usually 1883). "
                    "Check the port, or switch TLS off.");

  auto [c2, t2] = check(configuration(broker_->tls_port), 3);
  EXPECT_EQ(c2.outcome, BrokerCheck::Outcome::plain_on_tls) << t2 << " / " << c2.detail;
  EXPECT_EQ(t2, "127.0.0.1 on port " + std::to_string(broker_->tls_port) +
                    " closed the connection without an answer: the port may expect TLS (usually "
                    "8883). Switch TLS on, or check the port.");
}

// The keys the test uses pass the window's own checks before anything is
// sent; a fault elsewhere in the window does not stop the test.
TEST_F(BrokerCheckTest, NothingOkWouldRefuseIsSent) {
  ParGenDocument d = configuration(broker_->plain_port);
  // An empty NTP_Poll_Time is a fault for the full Controllo_Dati but not for broker_keys_check,
  // which looks at the broker keys; a CheckResult is true when it holds a fault.
  d.set("NTP_Poll_Time", "");
  EXPECT_TRUE(Controllo_Dati(d, texts_));
  EXPECT_FALSE(broker_keys_check(d, texts_));
  // Each bad port must fault in broker_keys_check with the message Controllo_Dati gives once the
  // NTP fault is cleared; the NTP fault is then restored for the next port.
  for (const char *port : {"99999", "0", "x", ""}) {
    d.set("MQTT_Server_Port", port);
    CheckResult fault = broker_keys_check(d, texts_);
    ASSERT_TRUE(fault) << port;
    d.set("NTP_Poll_Time", "60");
    EXPECT_EQ(fault->message, Controllo_Dati(d, texts_)->message) << port;
    d.set("NTP_Poll_Time", "");
  }
}

// A converter connected under its own Client ID, with a retained connection
// message on its status topic.
class StandInConverter {
public:
  // Connects with a clean session and this object as user data, so the callbacks, run on
  // libmosquitto's own thread, set the flags; waits up to 500 × 10 ms = 5 s for the connect, and
  // callers check connected().
  StandInConverter(int port, const char *id) {
    mosquitto_lib_init();
    m_ = mosquitto_new(id, true, this);
    mosquitto_username_pw_set(m_, test::TestBroker::user, test::TestBroker::password);
    mosquitto_connect_callback_set(m_, [](mosquitto *, void *self, int rc) {
      if (rc == 0)
        static_cast<StandInConverter *>(self)->connected_ = true;
    });
    mosquitto_disconnect_callback_set(m_, [](mosquitto *, void *self, int) {
      static_cast<StandInConverter *>(self)->dropped_ = true;
    });
    mosquitto_connect(m_, "127.0.0.1", port, 60);
    mosquitto_loop_start(m_);
    for (int i = 0; i < 500 && !connected_; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Disconnects, then waits for the network thread to stop before the client is destroyed.
  ~StandInConverter() {
    mosquitto_disconnect(m_);
    mosquitto_loop_stop(m_, false);
    mosquitto_destroy(m_);
  }
  bool connected() const { return connected_; }
  bool dropped() const { return dropped_; }
  // Publishes with QoS 1 and retain set, then waits 200 ms for the broker to store the message.
  void publish_retained(const char *topic, const std::string &payload) {
    int mid = 0;
    mosquitto_publish(m_, &mid, topic, static_cast<int>(payload.size()), payload.data(), 1, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }

private:
  mosquitto *m_ = nullptr;
  // Atomic because libmosquitto's thread writes them while the test thread reads them.
  std::atomic<bool> connected_{false}, dropped_{false};
};

// The retained message of a topic (one must be there).
std::string retained(int port, const char *topic) {
  mosquitto_message *msg = nullptr;
  if (mosquitto_subscribe_simple(&msg, 1, true, topic, 0, "127.0.0.1", port, "retained-reader", 10,
                                 true, test::TestBroker::user, test::TestBroker::password, nullptr,
                                 nullptr) != MOSQ_ERR_SUCCESS ||
      !msg)
    return "<none>";
  std::string payload(static_cast<const char *>(msg->payload),
                      static_cast<std::size_t>(msg->payloadlen));
  mosquitto_message_free(&msg);
  return payload;
}

TEST_F(BrokerCheckTest, ALiveConverterIsLeftAloneUnlessTheTestIsAsTheConverter) {
  ParGenDocument d = configuration(broker_->plain_port);
  d.set("MQTT_Client_ID", "converter-7");
  d.set_flag("MQTT_PublishTopicConnection", true);
  d.set("MQTT_Connection_Topic_Name", "converter-7/status");
  d.set("MQTT_Connection_Message", "online (test)");
  d.set_flag("MQTT_Connection_Retained", true);
  StandInConverter converter(broker_->plain_port, "converter-7");
  ASSERT_TRUE(converter.connected());
  converter.publish_retained("converter-7/status", "online since 06:00");

  auto [c, text] = check(d);
  EXPECT_TRUE(c.ok()) << text;
  EXPECT_EQ(c.client_id, "converter-7-test");
  EXPECT_FALSE(c.published);
  EXPECT_NE(text.find("The test connected with the Client ID converter-7-test, so a converter "
                      "connected under its own ID stays connected; the connection message was "
                      "not published."),
            std::string::npos)
      << text;
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(converter.dropped());
  EXPECT_EQ(retained(broker_->plain_port, "converter-7/status"), "online since 06:00");

  // As the converter: the broker drops the converter, the retained message
  // is the test's.
  auto [dc, dtext] = check(d, 10, true);
  EXPECT_TRUE(dc.ok()) << dtext;
  EXPECT_TRUE(dc.published);
  for (int i = 0; i < 100 && !converter.dropped(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(converter.dropped());
  EXPECT_EQ(retained(broker_->plain_port, "converter-7/status"), "online (test)");
}

// What the configuration of a case points at.
enum class BrokerTarget { test_broker, nothing_listening, no_configuration, port_out_of_range };
// The directory to prepare, the exit status test-broker must give and the start its standard
// output must have; an empty start matches any output.
struct CliCase {
  BrokerTarget target;
  int status;
  const char *out;
};
const CliCase cli_cases[] = {
    {BrokerTarget::test_broker, 0, "Connected to the MQTT broker 127.0.0.1"},
    {BrokerTarget::nothing_listening, 1, "Nothing accepts connections"},
    {BrokerTarget::no_configuration, 2, ""},
    {BrokerTarget::port_out_of_range, 1, ""},
};
// The names are indexed by the enum's value, so they must stay in BrokerTarget's order.
std::string cli_case_name(const testing::TestParamInfo<CliCase> &info) {
  const char *const names[] = {"test_broker", "nothing_listening", "no_configuration",
                               "port_out_of_range"};
  return names[static_cast<int>(info.param.target)];
}
class BrokerCheckCli : public BrokerCheckTest, public testing::WithParamInterface<CliCase> {
protected:
  // The message Controllo_Dati gives for d with the English texts, or nothing when d passes.
  std::optional<std::string> english_fault(const ParGenDocument &d) const {
    CheckResult f = Controllo_Dati(d, texts_);
    return f ? std::optional(f->message) : std::nullopt;
  }
};

// Each case writes ParGen.xml into a fresh directory, except no_configuration, which leaves it
// empty, then runs test-broker on it with a 5-second timeout.
TEST_P(BrokerCheckCli, CliExitsByOutcome) {
  SKIP_WITHOUT_CLI();
  const CliCase &c = GetParam();
  test::TempDir config;
  auto write_config = [&](const ParGenDocument &d) {
    ASSERT_FALSE(save_par_gen_document(d, config / "ParGen.xml"));
  };
  const std::string dir = test::shell_quote(config.path());
  if (c.target == BrokerTarget::test_broker)
    write_config(configuration(broker_->plain_port));
  if (c.target == BrokerTarget::nothing_listening)
    write_config(configuration(test::free_port(false)));
  if (c.target == BrokerTarget::port_out_of_range) {
    // Port 99999 would go out as 34463: the check's own message, nothing sent.
    ParGenDocument d = configuration(broker_->plain_port);
    d.set("MQTT_Server_Port", "99999");
    write_config(d);
  }
  test::CliRun r = test::run_cli("test-broker " + dir + " --timeout 5");
  EXPECT_EQ(r.status, c.status) << r.out << r.err;
  // rfind from position 0 tests that the output starts with c.out.
  EXPECT_EQ(r.out.rfind(c.out, 0), 0u) << r.out;
  // stderr must hold exactly the full check's message for the same configuration, with
  // NTP_Poll_Time 60 so only the port fault is left, and stdout stays empty.
  if (c.target == BrokerTarget::port_out_of_range) {
    ParGenDocument d = configuration(99999);
    d.set("NTP_Poll_Time", "60");
    EXPECT_EQ(r.err, *english_fault(d) + "\n");
    EXPECT_EQ(r.out, "");
  }
}
INSTANTIATE_TEST_SUITE_P(Cases, BrokerCheckCli, testing::ValuesIn(cli_cases), cli_case_name);

// With no directory argument test-broker exits with status 2, as when the directory holds no
// configuration.
TEST_F(BrokerCheckTest, CliExitsByOutcome) {
  SKIP_WITHOUT_CLI();
  EXPECT_EQ(test::run_cli("test-broker").status, 2);
}

} // namespace
} // namespace tessitor
