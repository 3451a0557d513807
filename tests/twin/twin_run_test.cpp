// The twin against a real broker and a real agent, both on 127.0.0.1 and
// started by the test: what it polls lands in the array and on the broker,
// what arrives on a subscribe topic goes to the agent, a silent agent's bytes
// are cleared where Cancel says so, and a payload that does not fit changes
// nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <mosquitto.h>
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include "app/update_step.h"
#include "i18n/text_table.h"
#include "live/request_probe.h"
#include "support/english.h"
#include "support/live_servers.h"
#include "support/temp_dir.h"
#include "support/twin_configs.h"
#include "twin/twin.h"

namespace tessitor {
namespace {

using namespace std::chrono_literals;

constexpr const char *sys_services = "1.3.6.1.2.1.1.7.0"; // INTEGER 72
constexpr const char *sys_contact = "1.3.6.1.2.1.1.4.0";  // writable with "private"
constexpr const char *sys_location = "1.3.6.1.2.1.1.6.0"; // "Test bench"

// A client of the test broker that watches topics and publishes.
class TestClient {
public:
  // Blocks until the CONNACK or five seconds pass. The callbacks are capture-free lambdas, so they
  // convert to plain function pointers and reach this object through the userdata pointer given to
  // mosquitto_new.
  explicit TestClient(int port) {
    mosquitto_lib_init();
    m_ = mosquitto_new(nullptr, true, this);
    mosquitto_username_pw_set(m_, test::TestBroker::user, test::TestBroker::password);
    // connected_ turns true only on a zero return code, so a refused login leaves the constructor
    // waiting out the whole limit.
    mosquitto_connect_callback_set(m_, [](mosquitto *, void *self, int rc) {
      static_cast<TestClient *>(self)->connected_ = rc == 0;
    });
    mosquitto_subscribe_callback_set(m_, [](mosquitto *, void *self, int, int, const int *) {
      ++static_cast<TestClient *>(self)->subscribed_;
    });
    mosquitto_publish_callback_set(
        m_, [](mosquitto *, void *self, int) { ++static_cast<TestClient *>(self)->published_; });
    // Messages arrive on the network thread that mosquitto_loop_start runs. That is why the list
    // is guarded by mutex_ and payloads() copies it under the same lock.
    mosquitto_message_callback_set(m_, [](mosquitto *, void *self, const mosquitto_message *msg) {
      auto *c = static_cast<TestClient *>(self);
      std::lock_guard lock(c->mutex_);
      c->messages_.emplace_back(msg->topic, std::string(static_cast<const char *>(msg->payload),
                                                        static_cast<std::size_t>(msg->payloadlen)));
    });
    mosquitto_connect(m_, "127.0.0.1", port, 30);
    mosquitto_loop_start(m_);
    wait([&] { return connected_.load(); });
  }
  ~TestClient() {
    // Disconnect first so the loop thread can end. loop_stop with false waits for that thread
    // rather than forcing it, and only then is the handle destroyed.
    mosquitto_disconnect(m_);
    mosquitto_loop_stop(m_, false);
    mosquitto_destroy(m_);
  }
  void watch(const char *topic) {
    const int before = subscribed_;
    // QoS 1 subscription. The counter is read before the call and the method returns only after
    // the SUBACK, so anything published afterwards reaches this client.
    mosquitto_subscribe(m_, nullptr, topic, 1);
    wait([&] { return subscribed_ > before; });
  }
  // QoS 1 publish that returns after the broker's PUBACK fires the publish callback. retain keeps
  // the payload on the broker for clients that subscribe later.
  void publish(const char *topic, const std::string &payload, bool retain = false) {
    const int before = published_;
    mosquitto_publish(m_, nullptr, topic, static_cast<int>(payload.size()), payload.data(), 1,
                      retain);
    wait([&] { return published_ > before; });
  }
  std::vector<std::string> payloads(const std::string &topic) {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto &[t, p] : messages_)
      if (t == topic)
        out.push_back(p);
    return out;
  }
  // Polls ready every 10 ms until it holds or limit (5 s by default) passes. It returns false on
  // timeout so callers can ASSERT on it.
  static bool wait(const std::function<bool()> &ready, std::chrono::milliseconds limit = 5s) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!ready()) {
      if (std::chrono::steady_clock::now() > until)
        return false;
      std::this_thread::sleep_for(10ms);
    }
    return true;
  }

private:
  mosquitto *m_ = nullptr;
  std::atomic<bool> connected_{false};
  std::atomic<int> subscribed_{0}, published_{0};
  std::mutex mutex_;
  std::vector<std::pair<std::string, std::string>> messages_;
};

// A twin running on its own thread, its events kept.
class Running {
public:
  Running(TwinImages images, TwinOptions options) : twin_(std::move(images), options) {
    // twin_ is built in the initializer list and the thread is started only in the body, so the
    // lambda never sees an unbuilt twin.
    thread_ = std::thread([this] {
      outcome_ = twin_.run(stop_, 20s, [this](const TwinEvent &e) {
        std::lock_guard lock(mutex_);
        events_.push_back(e);
      });
      done_ = true;
    });
  }
  // Joining here keeps a joinable std::thread from being destroyed, which would terminate. It also
  // keeps twin_ alive until run returns.
  ~Running() { finish(); }
  // outcome_ is read only after the join, so it never races the run thread. Later calls return the
  // same value.
  TwinRunOutcome finish() {
    stop_ = true;
    if (thread_.joinable())
      thread_.join();
    return outcome_;
  }
  Twin &twin() { return twin_; }
  // The events of one kind for one row so far.
  std::vector<TwinEvent> events(TwinEventKind kind, MapTable table, int row) {
    // The run thread appends through the callback while tests read, so both sides hold mutex_ and
    // this returns a copy.
    std::lock_guard lock(mutex_);
    std::vector<TwinEvent> out;
    for (const TwinEvent &e : events_)
      if (e.kind == kind && e.row.table == table && e.row.row == row)
        out.push_back(e);
    return out;
  }
  // Waits until at least count events of that kind exist for the row, for example count 5 for five
  // answers in the polling test.
  bool wait_for(TwinEventKind kind, MapTable table, int row, std::size_t count = 1) {
    return TestClient::wait([&] { return events(kind, table, row).size() >= count; });
  }

private:
  Twin twin_;
  std::atomic<bool> stop_{false}, done_{false};
  // Stays bad_images unless run has returned.
  TwinRunOutcome outcome_ = TwinRunOutcome::bad_images;
  std::mutex mutex_;
  std::vector<TwinEvent> events_;
  std::thread thread_;
};

class TwinRunTest : public ::testing::Test {
protected:
  // One broker and one agent start once for the whole suite and are shared. A test that must stop
  // its agent starts its own.
  static void SetUpTestSuite() {
    broker_ = std::make_unique<test::TestBroker>();
    agent_ = std::make_unique<test::TestAgent>(true);
  }
  static void TearDownTestSuite() {
    broker_.reset();
    agent_.reset();
  }
  // A broker or agent that failed to start fails each test with its message, instead of every wait
  // timing out.
  void SetUp() override {
    if (!broker_->error.empty())
      GTEST_FAIL() << broker_->error; // scripts/setup.sh installs mosquitto
    if (!agent_->error.empty())
      GTEST_FAIL() << agent_->error; // and snmpd
    // Every test's configuration points at the shared broker's plain port.
    config_.broker_port = broker_->plain_port;
  }
  // Writes config_ into this test's temporary directory and builds images from it with the English
  // texts. It uses EXPECT, not ASSERT, because the helper returns a value.
  TwinImages images() {
    test::write_twin_configuration(dir_.path(), config_);
    TextTable texts;
    Fill_English_Texts(texts);
    UpdateStepOutcome built = check_and_build_images(dir_.path(), texts);
    EXPECT_TRUE(built.ok()) << built.message;
    return {built.images.bank1, built.images.bank2, built.images.request_rows};
  }
  TwinOptions on(int agent_port) {
    TwinOptions o;
    o.agent_port = agent_port;
    return o;
  }
  // Copies n bytes starting at at; at + n must lie within the snapshot's bytes.
  static std::vector<std::uint8_t> bytes(const TwinSnapshot &s, int at, int n) {
    return {s.bytes.begin() + at, s.bytes.begin() + at + n};
  }

  static std::unique_ptr<test::TestBroker> broker_;
  static std::unique_ptr<test::TestAgent> agent_;
  test::TempDir dir_;
  test::TwinConfiguration config_;
};
std::unique_ptr<test::TestBroker> TwinRunTest::broker_;
std::unique_ptr<test::TestAgent> TwinRunTest::agent_;

TEST_F(TwinRunTest, APolledIntegerReachesTheArrayAndTheBrokerThroughItsTemplate) {
  // The poll result lands at byte 10, and both publish rows below read it.
  config_.requests = {{.oid = sys_services, .position = "10", .bytes = "2", .time = "100"}};
  // The first row publishes through a JSON template only when the bytes change. The second keeps
  // the default $VALUE$ template and publishes every 150 regardless, so its payload is the bare
  // "72".
  config_.publish = {
      {.topic = "twin/services",
       .position = "10",
       .tpl = "{\"services\":$VALUE$}",
       .on_change = "Y"},
      {.topic = "twin/services/timer", .position = "10", .on_timer = "Y", .time = "150"}};
  // The watcher subscribes before the twin starts, so the first on-change publish is not missed.
  TestClient watcher(broker_->plain_port);
  watcher.watch("twin/#");
  Running run(images(), on(agent_->port));

  ASSERT_TRUE(TestClient::wait([&] { return !watcher.payloads("twin/services").empty(); }));
  EXPECT_EQ(watcher.payloads("twin/services")[0], "{\"services\":72}");
  const auto stores = run.events(TwinEventKind::store, MapTable::requests, 1);
  ASSERT_FALSE(stores.empty());
  EXPECT_EQ(stores[0].position, 10);
  // 72 as a 2-byte little-endian Int.
  EXPECT_EQ(stores[0].bytes, (std::vector<std::uint8_t>{72, 0}));

  // Further polls bring the same value: OnChange publishes nothing more,
  // while the timer keeps its rhythm.
  ASSERT_TRUE(run.wait_for(TwinEventKind::answer, MapTable::requests, 1, 5));
  ASSERT_TRUE(
      TestClient::wait([&] { return watcher.payloads("twin/services/timer").size() >= 2; }));
  // Five answers have brought the same 72, yet OnChange published only the first.
  EXPECT_EQ(watcher.payloads("twin/services").size(), 1u);
  EXPECT_EQ(watcher.payloads("twin/services/timer")[0], "72");

  const TwinSnapshot s = run.twin().snapshot();
  EXPECT_EQ(bytes(s, 10, 2), (std::vector<std::uint8_t>{72, 0}));
  // writers hold the row that last wrote each byte. Byte 12 lies just past the 2-byte field, so
  // row 0 marks it as untouched.
  EXPECT_EQ(s.writers[10].row.table, MapTable::requests);
  EXPECT_EQ(s.writers[10].row.row, 1);
  EXPECT_EQ(s.writers[12].row.row, 0); // never written
  EXPECT_GE(s.counters.polls, 5u);
  // One publish on change plus two or more on the timer gives at least three.
  EXPECT_GE(s.counters.publishes, 3u);
  EXPECT_EQ(s.counters.errors, 0u);
  EXPECT_EQ(run.finish(), TwinRunOutcome::clean);
}

TEST_F(TwinRunTest, AMessageOnASubscribeTopicIsSetOnTheAgent) {
  // The subscribe row and the Set request share the 16 bytes at 100, so a message stored there
  // sets off the OnChange Set.
  config_.subscribe = {
      {.topic = "twin/contact", .data_type = "String", .dimension = "16", .position = "100"}};
  config_.requests = {{.oid = sys_contact,
                       .type = "String",
                       .mode = "Set",
                       .position = "100",
                       .bytes = "16",
                       .community = "private",
                       .on_change = "Y",
                       .on_timer = "N"}};
  TestClient sender(broker_->plain_port);
  // Because the message is retained, the broker hands it to the twin whenever the twin's
  // subscription arrives.
  sender.publish("twin/contact", "lab-7", true); // waiting for the twin's subscription
  Running run(images(), on(agent_->port));

  ASSERT_TRUE(run.wait_for(TwinEventKind::answer, MapTable::requests, 1));
  const auto sets = run.events(TwinEventKind::set, MapTable::requests, 1);
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].payload, "lab-7");
  // The String row pads "lab-7" with eleven zeros to fill its 16 bytes.
  std::vector<std::uint8_t> expected(16, 0);
  std::copy_n("lab-7", 5, expected.begin());
  EXPECT_EQ(bytes(run.twin().snapshot(), 100, 16), expected);

  // A separate Get with the public community reads the value back from the agent itself.
  // 0x7F000001 is 127.0.0.1.
  SnmpRequestSpec get;
  get.record.IP_Address = 0x7F000001;
  get.record.Flags = snmp_flag::Version_2;
  get.record.Number_Bytes = 16;
  get.oid = sys_contact;
  get.credential = "public";
  RequestCheck back = check_request(get, std::nullopt, agent_->port);
  ASSERT_TRUE(back.ok()) << back.detail;
  EXPECT_EQ(back.value.octets, "lab-7");
}

TEST_F(TwinRunTest, CancelClearsTheBytesOfASilentAgentAndOnlyThose) {
  test::TestAgent agent; // stopped in the middle, so its own
  ASSERT_EQ(agent.error, "");
  // Rows at 200 (2 bytes) and 202 (4 bytes) sit side by side, so one six-byte read covers both.
  // Only the first has Cancel.
  config_.requests = {
      {.oid = sys_services, .position = "200", .bytes = "2", .time = "100", .cancel = "Y"},
      {.oid = sys_location,
       .type = "String",
       .position = "202",
       .bytes = "4",
       .time = "100",
       .cancel = "N"}};
  Running run(images(), on(agent.port));
  ASSERT_TRUE(run.wait_for(TwinEventKind::store, MapTable::requests, 1));
  ASSERT_TRUE(run.wait_for(TwinEventKind::store, MapTable::requests, 2));
  // The 4-byte String row keeps the first four bytes of "Test bench".
  EXPECT_EQ(bytes(run.twin().snapshot(), 200, 6),
            (std::vector<std::uint8_t>{72, 0, 'T', 'e', 's', 't'}));

  agent.process.stop();
  ASSERT_TRUE(run.wait_for(TwinEventKind::no_answer, MapTable::requests, 1));
  ASSERT_TRUE(run.wait_for(TwinEventKind::no_answer, MapTable::requests, 2));
  // The clearing is waited for on its own rather than assumed to have happened by the time the
  // no_answer events are seen.
  ASSERT_TRUE(TestClient::wait([&] { return run.twin().snapshot().bytes[200] == 0; }));
  EXPECT_EQ(bytes(run.twin().snapshot(), 200, 6),
            (std::vector<std::uint8_t>{0, 0, 'T', 'e', 's', 't'}));
  // The row's latest store event is the clearing one, and it carries zeros.
  const auto cleared = run.events(TwinEventKind::store, MapTable::requests, 1).back();
  EXPECT_EQ(cleared.bytes, (std::vector<std::uint8_t>{0, 0}));
  EXPECT_EQ(run.finish(), TwinRunOutcome::clean); // the agent did answer before
}

TEST_F(TwinRunTest, APayloadThatDoesNotFitItsTemplateOrRowChangesNothing) {
  // The defaults make this a 2-byte Int row at 300. "level=5" does not match the template.
  config_.subscribe = {{.topic = "twin/level", .position = "300", .tpl = "{\"level\":$VALUE$}"}};
  TestClient sender(broker_->plain_port);
  sender.publish("twin/level", "level=5", true);
  Running run(images(), on(agent_->port));

  ASSERT_TRUE(run.wait_for(TwinEventKind::refuse, MapTable::subscribe, 1));
  TwinEvent refused = run.events(TwinEventKind::refuse, MapTable::subscribe, 1)[0];
  EXPECT_EQ(refused.text, 1356);
  EXPECT_EQ(refused.payload, "level=5");
  // 70000 matches the template but exceeds 65535, the largest 2-byte unsigned value, so a second
  // refusal follows with another text number.
  sender.publish("twin/level", "{\"level\":70000}");
  ASSERT_TRUE(run.wait_for(TwinEventKind::refuse, MapTable::subscribe, 1, 2));
  EXPECT_EQ(run.events(TwinEventKind::refuse, MapTable::subscribe, 1)[1].text, 1359);
  EXPECT_TRUE(run.events(TwinEventKind::store, MapTable::subscribe, 1).empty());
  // Neither refusal wrote anything, so the bytes still read zero.
  EXPECT_EQ(bytes(run.twin().snapshot(), 300, 2), (std::vector<std::uint8_t>{0, 0}));

  // 513 is 0x0201, stored little-endian as 1, 2.
  sender.publish("twin/level", "{\"level\":513}");
  ASSERT_TRUE(run.wait_for(TwinEventKind::store, MapTable::subscribe, 1));
  EXPECT_EQ(bytes(run.twin().snapshot(), 300, 2), (std::vector<std::uint8_t>{1, 2}));
  // Every message received counts, the two refused ones included.
  EXPECT_EQ(run.twin().snapshot().counters.receives, 3u);
}

TEST_F(TwinRunTest, ASubscribeRowBeyondTheArrayIsRefusedNotWritten) {
  // With position left at its default, this is a 4-byte String row at 0.
  config_.subscribe = {{.topic = "twin/huge", .data_type = "String", .dimension = "4"}};
  TwinImages crafted = images();
  // No check passes such a row; an image may still carry one. The subscribe
  // record's Length (record at the address in header offset 109, field 4).
  const std::size_t area = 0x10000;
  // Reads the record's address as a 4-byte little-endian value at offset 109 of the area at
  // 0x10000, then subtracts 0x80000 to turn it into an index into bank2.
  const auto &b = crafted.bank2;
  const std::size_t record = (b[area + 109] | b[area + 110] << 8 | b[area + 111] << 16 |
                              std::size_t{b[area + 112]} << 24) -
                             0x80000;
  // Byte 3 of the little-endian Length is its most significant, so the configured 4 becomes
  // 0x7F000004.
  crafted.bank2[record + 4 + 3] = 0x7F; // 0x7F000004 bytes
  TestClient sender(broker_->plain_port);
  sender.publish("twin/huge", "abc", true);
  // The retained "abc" arrives on subscription. The row's length reaches far past the array, so
  // the message is refused and nothing is stored.
  Running run(crafted, on(agent_->port));
  ASSERT_TRUE(run.wait_for(TwinEventKind::refuse, MapTable::subscribe, 1));
  EXPECT_EQ(run.events(TwinEventKind::refuse, MapTable::subscribe, 1)[0].text, 1354);
  EXPECT_TRUE(run.events(TwinEventKind::store, MapTable::subscribe, 1).empty());
}

// A version 2c trap to 127.0.0.1:port carrying `variable` as an INTEGER.
void send_trap(int port, const char *variable, const char *value) {
  init_snmp_library();
  netsnmp_session s;
  snmp_sess_init(&s);
  s.version = SNMP_VERSION_2c;
  std::string peer = "udp:127.0.0.1:" + std::to_string(port);
  // peer and community are locals read through these pointers when snmp_sess_open runs, so they
  // must live until then.
  s.peername = peer.data();
  std::string community = "public";
  s.community = reinterpret_cast<u_char *>(community.data());
  s.community_len = community.size();
  void *session = snmp_sess_open(&s);
  ASSERT_TRUE(session);
  netsnmp_pdu *pdu = snmp_pdu_create(SNMP_MSG_TRAP2);
  auto add = [&](const char *name, char type, const char *text) {
    oid parsed[MAX_OID_LEN];
    std::size_t length = MAX_OID_LEN;
    ASSERT_TRUE(read_objid(name, parsed, &length)) << name;
    ASSERT_EQ(snmp_add_var(pdu, parsed, length, type, text), 0) << name;
  };
  // An SNMPv2 trap carries sysUpTime.0 and snmpTrapOID.0 as its first two variables. 't' marks
  // TimeTicks and 'o' an OID value.
  add("1.3.6.1.2.1.1.3.0", 't', "0");
  add("1.3.6.1.6.3.1.1.4.1.0", 'o', "1.3.6.1.4.1.8072.2.3.0.1");
  // 'i' adds the test's variable as an INTEGER, parsed from its text.
  add(variable, 'i', value);
  // snmp_sess_send takes the PDU when it sends it. It returns 0 on failure, and then the PDU is
  // still the caller's to free.
  if (snmp_sess_send(session, pdu) == 0)
    snmp_free_pdu(pdu);
  snmp_sess_close(session);
}

TEST_F(TwinRunTest, ATrapCarryingARowsOidIsStoredAsItsAnswer) {
  constexpr const char *trap_oid = "1.3.6.1.4.1.8072.9999.1.0";
  // The row has no timer, so its 2 bytes at 400 are written only by a trap that names its OID.
  config_.requests = {
      {.oid = trap_oid, .mode = "Trap", .position = "400", .bytes = "2", .on_timer = "N"}};
  TwinOptions options = on(agent_->port);
  // A free port of its own for this run's trap listener.
  options.trap_port = test::free_port(true);
  Running run(images(), options);
  // The listener opens with the run; traps are sent until one is taken.
  ASSERT_TRUE(TestClient::wait([&] {
    send_trap(options.trap_port, "1.3.6.1.4.1.8072.9999.2.0", "7"); // no row's OID
    send_trap(options.trap_port, trap_oid, "513");
    std::this_thread::sleep_for(50ms);
    return !run.events(TwinEventKind::store, MapTable::requests, 1).empty();
  }));
  // 513 is stored as 1, 2, while byte 402, just past the 2-byte field, stays unwritten.
  EXPECT_EQ(bytes(run.twin().snapshot(), 400, 2), (std::vector<std::uint8_t>{1, 2}));
  EXPECT_EQ(run.twin().snapshot().writers[402].row.row, 0);
}

TEST_F(TwinRunTest, StopEndsTheRunWithinASecond) {
  // A poll every 1000, so the run is waiting between polls when the stop arrives.
  config_.requests = {{.oid = sys_services, .position = "0", .bytes = "2", .time = "1000"}};
  TwinImages built = images();
  Twin twin(built, on(agent_->port));
  std::atomic<bool> stop{false};
  std::thread stopper([&] {
    std::this_thread::sleep_for(300ms);
    stop = true;
  });
  const auto start = std::chrono::steady_clock::now();
  // With std::nullopt where Running passes 20s, the stop flag set at 300 ms has to end this run.
  twin.run(stop, std::nullopt, nullptr);
  stopper.join();
  // 300 ms until the stop plus the one second allowed.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1300ms);
}

} // namespace
} // namespace tessitor
