/*
 * Runs a live twin of a device from its two binary images. make_plan decodes bank1 and bank2 into
 * SNMP request rows, MQTT publish and subscribe rows, and the byte fields they map. One Engine run
 * drives everything on the calling thread with a single poll loop over the broker socket, each
 * SNMP session socket and the trap listener, plus a min-heap of timers. SNMP answers, traps and
 * subscribed messages write into the shared byte array under the mutex, and after_write then fires
 * OnChange and OnCMD sends and publishes. Every event passes through emit, which updates the
 * shared counters and forwards the event to the sink.
 */
#include "twin/twin.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <queue>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/select.h>
#include <sys/socket.h>

#include <mosquitto.h>
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include "common/text.h"
#include "i18n/text_table.h"
#include "image/image_inspect.h"
#include "image/le_bytes.h"
#include "image/param_block.h"
#include "live/broker_probe.h"
#include "live/request_probe.h"
#include "twin/twin_values.h"

namespace tessitor {

namespace {

using Clock = std::chrono::steady_clock;

// Text numbers of the twin's own messages.
constexpr int text_connection_lost = 1350, text_no_server = 1352, text_no_answer = 1353,
              text_template_mismatch = 1356, text_template_no_value = 1357,
              text_set_not_integer = 1365, text_publish_failed = 1366, text_subscribe_failed = 1367,
              text_trap_port = 1368, text_outside_array = 1354;
// Shared with `test-request`: the answer is no number; only Num Bytes were kept.
constexpr int text_not_stored = 1216, text_truncated = 1209;

// Request modes as the SNMP area stores them; any other value is a Trap row (2).
constexpr std::uint8_t Mode_Get = 0, Mode_Set = 1;
// Publish options.
constexpr std::uint32_t Publish_On_Change = 1, Publish_On_Command = 2, Publish_On_Timer = 4;

// A poll waits for its answer at most this long (and never longer than its
// period).
constexpr int Longest_Wait_Ms = 5000;
// After a failed connect or a lost connection, the reconnect timer (kind 2) is scheduled this far
// ahead.
constexpr auto Reconnect_Delay = std::chrono::seconds(5);
// What the twin appends to the Client ID, so that a converter on the broker
// under its own ID stays connected.
constexpr const char *Twin_Client_Suffix = "-twin";

// One SNMP request row of a run. session indexes sessions_ and stays -1 until a session has been
// opened. outstanding blocks a second send while an answer is still awaited.
struct RequestRow {
  SnmpRequestSpec target;
  TwinRow row;
  int session = -1;
  int timeout_ms = 1000;
  bool outstanding = false;
  std::vector<std::uint8_t> last_sent; // a Set's bytes at its last send
  bool is_get() const { return target.record.Mode == Mode_Get; }
  bool is_set() const { return target.record.Mode == Mode_Set; }
  // Any Mode other than Get (0) or Set (1) counts as a Trap row; such rows are never sent, only
  // matched against incoming traps.
  bool is_trap() const { return target.record.Mode != Mode_Get && target.record.Mode != Mode_Set; }
  bool flag(std::uint32_t f) const { return (target.record.Flags & f) != 0; }
};

// last starts as Length zero bytes (see make_plan), so an OnChange topic goes out at its first
// check only when its bytes are no longer all zero.
struct PublishRow {
  TMQTT_Publish_Data data;
  TwinRow row;
  TwinDataType type = TwinDataType::String;
  std::vector<std::uint8_t> last; // the bytes at the last publish
};

struct SubscribeRow {
  TMQTT_Subscribe_Data data;
  std::string filter;
  int qos = 0;
  TwinRow row;
  TwinDataType type = TwinDataType::String;
};

// When fault is set, the rest of the plan is not to be used. fields lists the mapped byte region
// of each row, in the order requests, then subscribe rows, then publish rows.
struct Plan {
  std::optional<std::string> fault;
  TMQTT mqtt;
  std::vector<RequestRow> requests;
  std::vector<PublishRow> publish;
  std::vector<SubscribeRow> subscribe;
  std::vector<TwinField> fields;
};

// Convert 1 stores a float, and Convert 2 or 3 a signed integer. Any other Convert falls back to
// the Type_Int flag: integer when the flag is set, string otherwise.
TwinDataType request_type(const SNMP_Request &r) {
  if (r.Convert == 1)
    return TwinDataType::Float;
  if (r.Convert == 2 || r.Convert == 3)
    return TwinDataType::SInt;
  return (r.Flags & snmp_flag::Type_Int) ? TwinDataType::Int : TwinDataType::String;
}

// Stops at the first problem found, naming the image it came from: bank1 must be recognised as
// "bank1" and report no problems before bank2 is decoded with the request count read from bank1.
Plan make_plan(const TwinImages &images) {
  Plan plan;
  const std::string bank1(images.bank1.begin(), images.bank1.end());
  const std::string bank2(images.bank2.begin(), images.bank2.end());
  InspectReport block = inspect_image(bank1);
  if (block.kind != "bank1") {
    plan.fault = "bank1.bin: " + (block.problems.empty() ? std::string() : block.problems[0]);
    return plan;
  }
  if (!block.problems.empty()) {
    plan.fault = "bank1.bin: " + block.problems[0];
    return plan;
  }
  // A little-endian 32-bit count read at the offset param_field gives for SNMP_Request_Count;
  // decode_bank2 expects exactly that many requests.
  const std::size_t count = get_u32(images.bank1.data() + param_field("SNMP_Request_Count").offset);
  DecodedBank2 decoded = decode_bank2(bank2, count);
  if (!decoded.problems.empty()) {
    plan.fault = "bank2.bin: " + decoded.problems[0];
    return plan;
  }
  plan.mqtt = std::move(decoded.mqtt);
  for (const DecodedRequest &d : decoded.requests) {
    RequestRow r;
    r.target.record = d.record;
    r.target.oid = d.oid;
    r.target.credential = d.credential;
    r.target.auth_pass = d.auth_pass;
    r.target.priv_pass = d.priv_pass;
    // The document row the request came from. Without a mapping entry it falls back to the 1-based
    // index; for example index 4, with only 3 entries, gives row 5.
    const std::size_t row =
        d.index < images.request_rows.size() ? images.request_rows[d.index] : d.index + 1;
    r.row = {MapTable::requests, static_cast<int>(row)};
    // The answer timeout is the period, capped at 5000 ms and raised to at least 50 ms. A Time of
    // 200 gives 200 ms, 60000 gives 5000 ms, and 0 gives 50 ms.
    const int period = static_cast<int>(std::min<std::uint32_t>(d.record.Time, Longest_Wait_Ms));
    r.timeout_ms = std::max(period, 50);
    plan.fields.push_back(
        {r.row, d.record.Position, d.record.Number_Bytes, request_type(d.record)});
    plan.requests.push_back(std::move(r));
  }
  // Topic_Filters and Topic_Filter_QoS are read at the same index as Subscribe_Data, so they must
  // be at least as long. Rows are numbered from 1 in that order.
  for (std::size_t i = 0; i < plan.mqtt.Subscribe_Data.size(); ++i) {
    SubscribeRow s;
    s.data = plan.mqtt.Subscribe_Data[i];
    s.filter = plan.mqtt.Topic_Filters[i].CString;
    s.qos = plan.mqtt.Topic_Filter_QoS[i];
    s.row = {MapTable::subscribe, static_cast<int>(i + 1)};
    s.type = twin_data_type(s.data.Type_SubData);
    plan.fields.push_back(
        {s.row, static_cast<int>(s.data.Position), static_cast<int>(s.data.Length), s.type});
    plan.subscribe.push_back(std::move(s));
  }
  for (std::size_t i = 0; i < plan.mqtt.Publish_Data.size(); ++i) {
    PublishRow p;
    p.data = plan.mqtt.Publish_Data[i];
    p.row = {MapTable::publish, static_cast<int>(i + 1)};
    p.type = twin_data_type(p.data.Type_Data);
    p.last.assign(p.data.Length, 0);
    plan.fields.push_back(
        {p.row, static_cast<int>(p.data.Position), static_cast<int>(p.data.Length), p.type});
    plan.publish.push_back(std::move(p));
  }
  return plan;
}

// Computed in 64 bits so that position + length cannot overflow. Position 10 with length 4 needs
// 14 <= Data_Array_Size.
bool inside_array(std::int64_t position, std::int64_t length) {
  return position >= 0 && length >= 0 && position + length <= Data_Array_Size;
}

// Tests half-open ranges; an empty range never overlaps. For a = 10 with length 4 (bytes 10 to
// 13), b = 13 with length 2 overlaps, while b = 14 does not.
bool overlaps(std::int64_t a, std::int64_t alen, std::int64_t b, std::int64_t blen) {
  return alen > 0 && blen > 0 && a < b + blen && b < a + alen;
}

// Joins the sub-identifiers with dots and no leading dot, so {1,3,6} gives "1.3.6". This is the
// form normal_oid gives a configured OID.
std::string dotted(const oid *name, std::size_t length) {
  std::string out;
  for (std::size_t i = 0; i < length; ++i)
    out += (i ? "." : "") + std::to_string(name[i]);
  return out;
}

// Trims and removes a single leading dot only; two leading dots leave one in place, and that OID
// then never matches a trap.
std::string normal_oid(std::string_view text) {
  std::string t = trim(text);
  if (!t.empty() && t[0] == '.')
    t.erase(0, 1);
  return t;
}

// What a twin holds between runs and shares with the threads that look at
// it.
struct TwinShared {
  TwinImages images;
  TwinOptions options;
  Plan plan;
  mutable std::mutex mutex;
  TwinSnapshot shared; // guarded by mutex
};

// One run of the twin on the calling thread.
class Engine {
public:
  // Holds references into the TwinShared and the sink, so it must not outlive either; Twin::run
  // keeps it on the stack for a single run.
  Engine(TwinShared &state, const Twin::EventSink &sink)
      : s_(state), plan_(state.plan), opt_(state.options), sink_(sink) {}

  TwinRunOutcome run(const std::atomic<bool> &stop,
                     std::optional<std::chrono::milliseconds> duration);

private:
  // operator> together with std::greater<> in timers_ turns the priority queue into a min-heap, so
  // top() is always the earliest due timer.
  struct Timer {
    Clock::time_point due;
    int kind; // 0 request, 1 publish, 2 reconnect
    std::size_t index;
    bool operator>(const Timer &o) const { return due > o.due; }
  };
  // key joins the agent, port, security bits, timeout and credentials. outstanding counts sent
  // requests whose answer or timeout has not yet been handled.
  struct Session {
    std::string key;
    void *handle = nullptr;
    int outstanding = 0;
  };
  // The callback argument for one request row. magic_ is filled once at the start of run and never
  // resized, so the pointers handed to net-snmp stay valid for the whole run.
  struct Magic {
    Engine *engine;
    std::size_t index;
  };

  double since_start() const {
    return std::chrono::duration<double>(Clock::now() - start_).count();
  }
  void emit(TwinEvent e);
  // The message text and args are copied only when why names a text, that is, when text > 0.
  void event(TwinEventKind kind, TwinRow row, Message why = {}) {
    TwinEvent e;
    e.kind = kind;
    e.row = row;
    if (why.text > 0) {
      e.text = why.text;
      e.args = std::move(why.args);
    }
    emit(std::move(e));
  }

  bool write(TwinRow row, std::int64_t position, const std::vector<std::uint8_t> &bytes);
  std::vector<std::uint8_t> read(std::int64_t position, std::int64_t length) const;
  void after_write(std::int64_t position, std::int64_t length, bool command);

  void schedule(Clock::time_point due, int kind, std::size_t index) {
    timers_.push({due, kind, index});
  }
  void fire(const Timer &t);

  // SNMP
  int agent_port(const SnmpRequestSpec &target) const;
  int session_for(std::size_t index);
  void send_request(std::size_t index);
  static int on_answer(int op, netsnmp_session *, int, netsnmp_pdu *pdu, void *magic);
  void answer(std::size_t index, int op, netsnmp_pdu *pdu);
  void open_trap_listener();
  static int on_trap(int op, netsnmp_session *, int, netsnmp_pdu *pdu, void *magic);
  void trap(netsnmp_pdu *pdu);

  // MQTT
  void connect_broker();
  void broker_failed(const BrokerCheck &check);
  static void on_connect(mosquitto *, void *obj, int rc, int flags);
  static void on_disconnect(mosquitto *, void *obj, int rc);
  static void on_message(mosquitto *, void *obj, const mosquitto_message *message);
  void receive(const mosquitto_message *message);
  void publish(std::size_t index);
  void publish_changed();

  void loop_once(Clock::time_point end);
  void finish();

  TwinShared &s_;
  Plan &plan_;
  const TwinOptions &opt_;
  const Twin::EventSink &sink_;
  Clock::time_point start_;
  std::priority_queue<Timer, std::vector<Timer>, std::greater<>> timers_;
  std::vector<Session> sessions_;
  std::vector<Magic> magic_;
  // Only the first version 3 session opened in a run is asked to forget previously known users;
  // every later one keeps them.
  bool forget_users_ = true;
  void *trap_session_ = nullptr;

  BrokerClient broker_;
  bool broker_wanted_ = false, connected_ = false, ever_connected_ = false, connecting_ = false;
  Clock::time_point connect_deadline_;
  Engine *self_ = this;

  // At the end of run these decide whether the agents count as unreachable.
  bool any_answer_ = false, any_timeout_ = false;
  bool closing_ = false;
};

// Stamps the event with the run time, counts it and updates the shared time under the lock, then
// calls the sink outside the lock. Because std::mutex is not recursive, a sink that calls
// Twin::snapshot would otherwise deadlock.
void Engine::emit(TwinEvent e) {
  e.time = since_start();
  {
    std::lock_guard lock(s_.mutex);
    TwinCounters &c = s_.shared.counters;
    // A Set counts as a poll, and a store counts in no counter.
    switch (e.kind) {
    case TwinEventKind::poll:
    case TwinEventKind::set:
      ++c.polls;
      break;
    case TwinEventKind::answer:
      ++c.answers;
      break;
    case TwinEventKind::publish:
      ++c.publishes;
      break;
    case TwinEventKind::receive:
      ++c.receives;
      break;
    case TwinEventKind::no_answer:
    case TwinEventKind::refuse:
    case TwinEventKind::error:
      ++c.errors;
      break;
    case TwinEventKind::store:
      break;
    }
    s_.shared.time = e.time;
  }
  if (sink_)
    sink_(e);
}

// Bytes outside the array read as zero, and a negative length gives an empty vector.
std::vector<std::uint8_t> Engine::read(std::int64_t position, std::int64_t length) const {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(std::max<std::int64_t>(length, 0)), 0);
  std::lock_guard lock(s_.mutex);
  for (std::int64_t i = 0; i < length; ++i)
    if (position + i >= 0 && position + i < Data_Array_Size)
      out[static_cast<std::size_t>(i)] = s_.shared.bytes[static_cast<std::size_t>(position + i)];
  return out;
}

// Out-of-range bytes are reported as an error event and nothing is written. Otherwise a store
// event is always emitted, but the return is true only when at least one byte's value changed,
// which is what callers test before calling after_write.
bool Engine::write(TwinRow row, std::int64_t position, const std::vector<std::uint8_t> &bytes) {
  const auto length = static_cast<std::int64_t>(bytes.size());
  TwinEvent e;
  e.kind = TwinEventKind::store;
  e.row = row;
  e.position = static_cast<int>(position);
  e.bytes = bytes;
  if (!inside_array(position, length)) {
    e.kind = TwinEventKind::error;
    e.text = text_outside_array;
    e.args = {std::to_string(position), std::to_string(position + length - 1),
              std::to_string(Data_Array_Size - 1)};
    emit(std::move(e));
    return false;
  }
  bool changed = false;
  const double now = since_start();
  {
    std::lock_guard lock(s_.mutex);
    for (std::int64_t i = 0; i < length; ++i) {
      const auto at = static_cast<std::size_t>(position + i);
      // The last row that wrote the byte, and when its value last changed
      // (or when it was first written).
      TwinByteWriter &w = s_.shared.writers[at];
      // A byte's first writer stamps the time even when the value is unchanged, so every written
      // byte has a time.
      const bool first = !w.row.has_row();
      w.row = row;
      if (s_.shared.bytes[at] != bytes[static_cast<std::size_t>(i)]) {
        s_.shared.bytes[at] = bytes[static_cast<std::size_t>(i)];
        changed = true;
        w.time = now;
      } else if (first) {
        w.time = now;
      }
    }
  }
  emit(std::move(e));
  return changed;
}

// After bytes were written: OnChange publish topics and Set requests whose
// bytes differ from their last send go out; with `command` (a message on a
// subscribe topic), OnCMD rows over those bytes go out whether or not they
// changed.
void Engine::after_write(std::int64_t position, std::int64_t length, bool command) {
  // Trap rows and rows whose byte range misses the written range are skipped. With command set, an
  // On_Command row of any other mode, Get included, is sent without a change check.
  for (std::size_t i = 0; i < plan_.requests.size(); ++i) {
    RequestRow &r = plan_.requests[i];
    if (r.is_trap() ||
        !overlaps(position, length, r.target.record.Position, r.target.record.Number_Bytes))
      continue;
    if (command && r.flag(snmp_flag::On_Command)) {
      send_request(i);
      continue;
    }
    // Only Set rows compare against their bytes at the last send, so writing the same value again
    // does not resend.
    if (r.is_set() && r.flag(snmp_flag::On_Change) &&
        read(r.target.record.Position, r.target.record.Number_Bytes) != r.last_sent)
      send_request(i);
  }
  for (std::size_t i = 0; i < plan_.publish.size(); ++i) {
    PublishRow &p = plan_.publish[i];
    if (!overlaps(position, length, p.data.Position, p.data.Length))
      continue;
    if (command && (p.data.Options & Publish_On_Command)) {
      publish(i);
      continue;
    }
    // Compared with the bytes of the last successful publish, not with the bytes before this
    // write.
    if ((p.data.Options & Publish_On_Change) && read(p.data.Position, p.data.Length) != p.last)
      publish(i);
  }
}

// A per-agent entry in agent_ports wins over the default port; the lookup key is the agent text.
int Engine::agent_port(const SnmpRequestSpec &target) const {
  auto it = opt_.agent_ports.find(target.agent());
  return it != opt_.agent_ports.end() ? it->second : opt_.agent_port;
}

// The session a request goes out on, opened at its first use; requests to
// the same agent with the same credentials share one.
int Engine::session_for(std::size_t index) {
  // The session index is cached on the row, so the key is built only at the row's first send.
  RequestRow &r = plan_.requests[index];
  if (r.session >= 0)
    return r.session;
  const SnmpRequestSpec &q = r.target;
  // Rows that differ in these masked flag bits get separate sessions.
  const std::uint32_t security = q.record.Flags & 0x3F0F0u;
  const std::string key = q.agent() + ":" + std::to_string(agent_port(q)) + "|" +
                          std::to_string(security) + "|" + std::to_string(r.timeout_ms) + "|" +
                          q.credential + "|" + q.auth_pass + "|" + q.priv_pass;
  for (std::size_t i = 0; i < sessions_.size(); ++i)
    if (sessions_[i].key == key)
      return r.session = static_cast<int>(i);
  RequestCheck failure;
  void *handle = nullptr;
  {
    // The library mutex is held while the session is opened, along with the forget-users choice
    // that goes with it.
    std::lock_guard lock(snmp_library_mutex());
    const bool v3 = (q.record.Flags & snmp_flag::Version_3) != 0;
    // net-snmp takes the timeout in microseconds: 1000 ms becomes 1000000.
    handle =
        open_request_session(q, agent_port(q), r.timeout_ms * 1000L, v3 && forget_users_, failure);
    if (v3)
      forget_users_ = false;
  }
  // A failed open leaves r.session at -1, so the next send tries to open the session again.
  if (!handle) {
    if (failure.outcome == RequestCheck::Outcome::no_answer) {
      any_timeout_ = true;
      event(TwinEventKind::no_answer, r.row,
            {text_no_answer, {q.agent(), std::to_string(r.timeout_ms)}});
    } else {
      event(TwinEventKind::error, r.row, request_failure_text(failure, q));
    }
    return -1;
  }
  // The answers to many requests sent at the same moment arrive together;
  // the system's default buffer would drop some of them.
  if (netsnmp_transport *t = snmp_sess_transport(handle); t && t->sock >= 0) {
    // 1 << 20 asks for a receive buffer of 1 MiB.
    const int size = 1 << 20;
    setsockopt(t->sock, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
  }
  sessions_.push_back({key, handle, 0});
  return r.session = static_cast<int>(sessions_.size() - 1);
}

void Engine::send_request(std::size_t index) {
  RequestRow &r = plan_.requests[index];
  // Checked first, so a timer that fires while an answer is pending skips the send but is still
  // rescheduled by fire.
  if (r.outstanding)
    return; // the last one still waits for its answer
  const SNMP_Request &rec = r.target.record;
  std::optional<std::string> value;
  std::vector<std::uint8_t> bytes;
  if (r.is_set()) {
    bytes = read(rec.Position, rec.Number_Bytes);
    if (r.target.is_int()) {
      // The unsigned little-endian integer of Num Bytes; four bytes go out as
      // the 32 bits of the INTEGER, so a negative value read by a Get goes
      // back unchanged.
      std::uint64_t v = 0;
      // The bytes are read as a little-endian integer. Any nonzero byte past the fourth makes the
      // value not fit. For example {1,0,0,0,0} gives 1, while {0,0,0,0,1} is refused.
      bool fits = true;
      for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i >= 4 && bytes[i] != 0)
          fits = false;
        else if (i < 4)
          v |= std::uint64_t{bytes[i]} << (8 * i);
      }
      if (!fits) {
        TwinEvent e;
        e.kind = TwinEventKind::refuse;
        e.row = r.row;
        e.position = rec.Position;
        e.bytes = bytes;
        e.text = text_set_not_integer;
        e.args = {twin_hex(bytes.data(), bytes.size())};
        emit(std::move(e));
        return;
      }
      // The low 32 bits are taken as signed, so {FF,FF,FF,FF} gives 4294967295 and is sent as
      // "-1".
      value = std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
    } else {
      value = twin_format_value(TwinDataType::String, bytes.data(), bytes.size());
    }
  }
  RequestCheck failure;
  // The PDU is built before a session is looked up, so a bad value is reported without opening
  // one.
  netsnmp_pdu *pdu = make_request_pdu(r.target, value, failure);
  if (!pdu) {
    event(TwinEventKind::error, r.row, request_failure_text(failure, r.target));
    return;
  }
  const int si = session_for(index);
  if (si < 0) {
    snmp_free_pdu(pdu);
    return;
  }
  Session &session = sessions_[static_cast<std::size_t>(si)];
  // snmp_sess_async_send returns 0 on failure and leaves the PDU with the caller, hence the free
  // here. The library's error text becomes the event detail.
  if (snmp_sess_async_send(session.handle, pdu, &Engine::on_answer, &magic_[index]) == 0) {
    snmp_free_pdu(pdu);
    int liberr = 0, syserr = 0;
    char *text = nullptr;
    snmp_sess_error(session.handle, &liberr, &syserr, &text);
    RequestCheck sent;
    sent.detail = text ? text : "";
    SNMP_FREE(text);
    event(TwinEventKind::error, r.row, request_failure_text(sent, r.target));
    return;
  }
  // outstanding is set only after a successful send. last_sent records the bytes as they were when
  // sent, not when answered.
  r.outstanding = true;
  ++session.outstanding;
  TwinEvent e;
  e.kind = r.is_set() ? TwinEventKind::set : TwinEventKind::poll;
  e.row = r.row;
  e.position = rec.Position;
  if (r.is_set()) {
    r.last_sent = bytes;
    e.bytes = std::move(bytes);
    e.payload = *value;
  }
  emit(std::move(e));
}

// A static trampoline: magic points at the row's magic_ entry, which names the engine and the row
// index.
int Engine::on_answer(int op, netsnmp_session *, int, netsnmp_pdu *pdu, void *magic) {
  auto *m = static_cast<Magic *>(magic);
  m->engine->answer(m->index, op, pdu);
  return 1;
}

void Engine::answer(std::size_t index, int op, netsnmp_pdu *pdu) {
  // Closing a session ends its outstanding requests: the run is over, no
  // agent failed to answer.
  if (closing_)
    return;
  RequestRow &r = plan_.requests[index];
  // outstanding is cleared before anything else, so even after a timeout or an error the next
  // timer can send the row again.
  r.outstanding = false;
  if (r.session >= 0)
    --sessions_[static_cast<std::size_t>(r.session)].outstanding;
  using O = RequestCheck::Outcome;
  RequestCheck c = response_outcome(op, pdu, r.is_set());
  const SNMP_Request &rec = r.target.record;
  if (c.outcome == O::no_answer) {
    any_timeout_ = true;
    event(TwinEventKind::no_answer, r.row,
          {text_no_answer, {r.target.agent(), std::to_string(r.timeout_ms)}});
    // A Get row with the Cancel flag zeroes its bytes when no answer comes; after_write runs only
    // when that changed a byte.
    if (r.is_get() && r.flag(snmp_flag::Cancel)) {
      const std::vector<std::uint8_t> zeros(rec.Number_Bytes, 0);
      if (write(r.row, rec.Position, zeros))
        after_write(rec.Position, rec.Number_Bytes, false);
    }
    return;
  }
  // Only a received message counts as an answer; other callback operations do not.
  if (op == NETSNMP_CALLBACK_OP_RECEIVED_MESSAGE)
    any_answer_ = true;
  // A Set's confirmation is reported but stores nothing.
  if (c.outcome == O::set_done) {
    TwinEvent e;
    e.kind = TwinEventKind::answer;
    e.row = r.row;
    e.position = rec.Position;
    e.payload = c.value.text;
    emit(std::move(e));
    return;
  }
  if (c.outcome != O::answered) {
    event(TwinEventKind::error, r.row, request_failure_text(c, r.target));
    return;
  }
  const StoredValue stored = stored_value(c.value, r.target);
  TwinEvent e;
  e.kind = TwinEventKind::answer;
  e.row = r.row;
  e.position = rec.Position;
  e.payload = c.value.text;
  e.bytes = stored.bytes;
  emit(std::move(e));
  // A value that is not a number is reported after the answer event and stored nowhere.
  if (stored.not_number) {
    TwinEvent refuse;
    refuse.kind = TwinEventKind::refuse;
    refuse.row = r.row;
    refuse.position = rec.Position;
    refuse.payload = c.value.text;
    refuse.text = text_not_stored;
    refuse.args = {c.value.text};
    emit(std::move(refuse));
    return;
  }
  if (stored.truncated) {
    // The store goes ahead with the bytes the row has; the engineer is told.
    TwinEvent note;
    note.kind = TwinEventKind::refuse;
    note.row = r.row;
    note.position = rec.Position;
    note.payload = c.value.text;
    note.text = text_truncated;
    note.args = {std::to_string(rec.Number_Bytes)};
    emit(std::move(note));
  }
  if (write(r.row, rec.Position, stored.bytes))
    after_write(rec.Position, rec.Number_Bytes, false);
}

// Opens a listener only when some row is a Trap row and trap_port is positive; if the port cannot
// be opened, the error event carries errno's text.
void Engine::open_trap_listener() {
  bool any = false;
  for (const RequestRow &r : plan_.requests)
    any = any || r.is_trap();
  if (!any || opt_.trap_port <= 0)
    return;
  init_snmp_library();
  const std::string where = "udp:" + std::to_string(opt_.trap_port);
  netsnmp_transport *transport = netsnmp_transport_open_server("snmptrap", where.c_str());
  if (!transport) {
    event(TwinEventKind::error, {},
          {text_trap_port, {std::to_string(opt_.trap_port), std::strerror(errno)}});
    return;
  }
  netsnmp_session session;
  snmp_sess_init(&session);
  session.peername = SNMP_DEFAULT_PEERNAME;
  session.version = SNMP_DEFAULT_VERSION;
  session.community_len = SNMP_DEFAULT_COMMUNITY_LEN;
  session.retries = SNMP_DEFAULT_RETRIES;
  session.timeout = SNMP_DEFAULT_TIMEOUT;
  session.local_port = static_cast<u_short>(opt_.trap_port);
  session.callback = &Engine::on_trap;
  session.callback_magic = this;
  session.isAuthoritative = SNMP_SESS_UNKNOWNAUTH;
  // The lock covers snmp_sess_add. The engine itself is the callback magic, so on_trap can reach
  // it.
  std::lock_guard lock(snmp_library_mutex());
  trap_session_ = snmp_sess_add(&session, transport, nullptr, nullptr);
  if (!trap_session_)
    event(TwinEventKind::error, {}, {text_trap_port, {std::to_string(opt_.trap_port), "net-snmp"}});
}

// Only trap, trap version 2 and inform messages are passed on; every other operation or PDU is
// ignored.
int Engine::on_trap(int op, netsnmp_session *, int, netsnmp_pdu *pdu, void *magic) {
  if (op == NETSNMP_CALLBACK_OP_RECEIVED_MESSAGE && pdu &&
      (pdu->command == SNMP_MSG_TRAP || pdu->command == SNMP_MSG_TRAP2 ||
       pdu->command == SNMP_MSG_INFORM))
    static_cast<Engine *>(magic)->trap(pdu);
  return 1;
}

// A trap stores every variable that carries a Trap row's OID and comes from
// the row's agent, by the storing rule of a Get answer.
void Engine::trap(netsnmp_pdu *pdu) {
  // from stays 0 when the sender is unknown or not IPv4, and 0 then matches every agent. Otherwise
  // the row's IP_Address, compared in host byte order, must equal the sender.
  std::uint32_t from = 0;
  if (pdu->transport_data && pdu->transport_data_length >= static_cast<int>(sizeof(sockaddr_in))) {
    const auto *addr = static_cast<const sockaddr_in *>(pdu->transport_data);
    if (addr->sin_family == AF_INET)
      from = ntohl(addr->sin_addr.s_addr);
  }
  for (netsnmp_variable_list *v = pdu->variables; v; v = v->next_variable) {
    const std::string name = dotted(v->name, v->name_length);
    for (std::size_t i = 0; i < plan_.requests.size(); ++i) {
      // Several rows may match one variable, and each of them gets its own store.
      RequestRow &r = plan_.requests[i];
      if (!r.is_trap() || normal_oid(r.target.oid) != name ||
          (from != 0 && r.target.record.IP_Address != from))
        continue;
      any_answer_ = true;
      const SnmpValue value = read_snmp_value(v);
      const StoredValue stored = stored_value(value, r.target);
      TwinEvent e;
      e.kind = TwinEventKind::answer;
      e.row = r.row;
      e.position = r.target.record.Position;
      e.payload = value.text;
      e.bytes = stored.bytes;
      emit(std::move(e));
      if (stored.not_number) {
        event(TwinEventKind::refuse, r.row, {text_not_stored, {value.text}});
        continue;
      }
      if (write(r.row, r.target.record.Position, stored.bytes))
        after_write(r.target.record.Position, r.target.record.Number_Bytes, false);
    }
  }
}

// Clears both connection flags before reporting, so fire's kind-2 timer will call connect_broker
// again.
void Engine::broker_failed(const BrokerCheck &check) {
  connecting_ = false;
  connected_ = false;
  event(TwinEventKind::error, {}, broker_failure_text(check, plan_.mqtt));
  schedule(Clock::now() + Reconnect_Delay, 2, 0);
}

// The first call builds and configures the client; when that fails, mosq is reset and later calls
// rebuild it. Once a client exists, later calls only start an asynchronous reconnect with a fresh
// deadline.
void Engine::connect_broker() {
  if (!broker_.mosq) {
    broker_.owner = this;
    const std::string id = broker_client_id(plan_.mqtt, opt_.as_device, Twin_Client_Suffix);
    if (auto fault = make_broker_client(plan_.mqtt, id, broker_)) {
      broker_.mosq.reset();
      // A client that cannot be set up (no URL, TLS files) stays so.
      if (plan_.mqtt.Server_Address.empty())
        event(TwinEventKind::error, {}, {text_no_server, {}});
      else
        event(TwinEventKind::error, {}, broker_failure_text(*fault, plan_.mqtt));
      return;
    }
    mosquitto *m = broker_.mosq.get();
    // Publishes are only queued where they are made and written together
    // once the loop looks at the socket, so a thousand topics due at the
    // same moment do not each wait for a write.
    mosquitto_threaded_set(m, true);
    mosquitto_connect_with_flags_callback_set(m, &Engine::on_connect);
    mosquitto_disconnect_callback_set(m, &Engine::on_disconnect);
    mosquitto_message_callback_set(m, &Engine::on_message);
    connecting_ = true;
    // loop_once checks this deadline and treats an unanswered connect as a failure.
    connect_deadline_ = Clock::now() + std::chrono::seconds(broker_check_timeout_seconds);
    if (auto fault = start_broker_connection(broker_, plan_.mqtt))
      broker_failed(*fault);
    return;
  }
  connecting_ = true;
  connect_deadline_ = Clock::now() + std::chrono::seconds(broker_check_timeout_seconds);
  // errno is cleared so that the failure report sees only what this call set.
  errno = 0;
  const int rc = mosquitto_reconnect_async(broker_.mosq.get());
  if (rc != MOSQ_ERR_SUCCESS)
    broker_failed(broker_connection_failure(broker_, rc, errno));
}

// obj is the BrokerClient, whose owner connect_broker set to this engine. A nonzero rc is a
// refusal: the client disconnects and a reconnect is scheduled.
void Engine::on_connect(mosquitto *m, void *obj, int rc, int) {
  auto *e = static_cast<Engine *>(static_cast<BrokerClient *>(obj)->owner);
  e->connecting_ = false;
  if (rc != 0) {
    BrokerCheck refused;
    refused.outcome = BrokerCheck::Outcome::refused;
    refused.refusal_code = rc;
    e->event(TwinEventKind::error, {}, broker_failure_text(refused, e->plan_.mqtt));
    mosquitto_disconnect(m);
    e->schedule(Clock::now() + Reconnect_Delay, 2, 0);
    return;
  }
  e->connected_ = true;
  e->ever_connected_ = true;
  for (const SubscribeRow &s : e->plan_.subscribe) {
    // Subscriptions are renewed on every connect, with QoS clamped to 0..2. A failed one is
    // reported against its row and not retried.
    const int sub = mosquitto_subscribe(m, nullptr, s.filter.c_str(), std::clamp(s.qos, 0, 2));
    if (sub != MOSQ_ERR_SUCCESS)
      e->event(TwinEventKind::error, s.row,
               {text_subscribe_failed, {s.filter, mosquitto_strerror(sub)}});
  }
  const TMQTT &mq = e->plan_.mqtt;
  // Only when the twin acts as the device, and the connect message is enabled, is it published at
  // QoS 0 and reported as an event with no row.
  if (e->opt_.as_device && mq.onconnectFlag != 0) {
    const std::string &payload = mq.onconnect.conn_message.CString;
    mosquitto_publish(m, nullptr, mq.onconnect.topicName.CString.c_str(),
                      static_cast<int>(payload.size()), payload.data(), 0,
                      mq.onconnect.reteined != 0);
    TwinEvent p;
    p.kind = TwinEventKind::publish;
    p.topic = mq.onconnect.topicName.CString;
    p.payload = payload;
    e->emit(std::move(p));
  }
  // What changed while the broker was away goes out now.
  e->publish_changed();
}

// A clean disconnect (rc 0), such as the one finish makes, schedules no reconnect.
void Engine::on_disconnect(mosquitto *, void *obj, int rc) {
  auto *e = static_cast<Engine *>(static_cast<BrokerClient *>(obj)->owner);
  // A connection that fails before the broker answered is reported by the
  // loop, with the error that ended it.
  const bool was = e->connected_;
  if (!was)
    return;
  e->connected_ = false;
  if (rc != 0) {
    e->event(TwinEventKind::error, {},
             {text_connection_lost,
              {e->plan_.mqtt.Server_Address, std::to_string(e->plan_.mqtt.Server_Port),
               std::to_string(
                   std::chrono::duration_cast<std::chrono::seconds>(Reconnect_Delay).count())}});
    e->schedule(Clock::now() + Reconnect_Delay, 2, 0);
  }
}

void Engine::on_message(mosquitto *, void *obj, const mosquitto_message *message) {
  static_cast<Engine *>(static_cast<BrokerClient *>(obj)->owner)->receive(message);
}

// Every subscribe row whose filter matches is handled separately, so one message can store into
// several places. Each refusal ends only that row's handling.
void Engine::receive(const mosquitto_message *message) {
  const std::string topic = message->topic ? message->topic : "";
  // A negative payload length is taken as empty.
  const std::string payload(static_cast<const char *>(message->payload),
                            static_cast<std::size_t>(std::max(message->payloadlen, 0)));
  for (const SubscribeRow &s : plan_.subscribe) {
    bool match = false;
    if (mosquitto_topic_matches_sub(s.filter.c_str(), topic.c_str(), &match) != MOSQ_ERR_SUCCESS ||
        !match)
      continue;
    TwinEvent got;
    got.kind = TwinEventKind::receive;
    got.row = s.row;
    got.position = static_cast<int>(s.data.Position);
    got.topic = topic;
    got.payload = payload;
    emit(std::move(got));

    TwinEvent refuse;
    refuse.kind = TwinEventKind::refuse;
    refuse.row = s.row;
    refuse.position = static_cast<int>(s.data.Position);
    refuse.topic = topic;
    refuse.payload = payload;
    const std::string &tpl = s.data.Input_Template;
    if (!inside_array(s.data.Position, s.data.Length)) {
      // An image no check passed may name bytes the array does not have.
      refuse.text = text_outside_array;
      refuse.args = {std::to_string(s.data.Position),
                     std::to_string(std::int64_t{s.data.Position} + s.data.Length - 1),
                     std::to_string(Data_Array_Size - 1)};
      emit(std::move(refuse));
      continue;
    }
    if (!twin_template_has_value(tpl)) {
      refuse.text = text_template_no_value;
      refuse.args = {tpl};
      emit(std::move(refuse));
      continue;
    }
    auto value = twin_match_template(tpl, payload);
    if (!value) {
      refuse.text = text_template_mismatch;
      refuse.args = {tpl};
      emit(std::move(refuse));
      continue;
    }
    TwinParsed parsed = twin_parse_value(s.type, *value, s.data.Length);
    if (!parsed.ok()) {
      refuse.text = parsed.refusal->text;
      refuse.args = parsed.refusal->args;
      emit(std::move(refuse));
      continue;
    }
    // after_write runs with command set even when write changed nothing or refused, so OnCMD rows
    // over the bytes still go out.
    write(s.row, s.data.Position, parsed.bytes);
    after_write(s.data.Position, s.data.Length, true);
  }
}

// p.last changes only on a successful publish, so an OnChange row skipped while offline still
// differs afterwards and publish_changed sends it once connected.
void Engine::publish(std::size_t index) {
  PublishRow &p = plan_.publish[index];
  if (!connected_)
    return; // OnChange catches up once connected; a timer's turn is missed
  const std::vector<std::uint8_t> bytes = read(p.data.Position, p.data.Length);
  const std::string payload = twin_fill_template(
      p.data.Output_Template, twin_format_value(p.type, bytes.data(), bytes.size()));
  const int rc =
      mosquitto_publish(broker_.mosq.get(), nullptr, p.data.Publish_Topic.CString.c_str(),
                        static_cast<int>(payload.size()), payload.data(),
                        std::clamp(p.data.QoS, 0, 2), p.data.Retained != 0);
  if (rc != MOSQ_ERR_SUCCESS) {
    event(TwinEventKind::error, p.row,
          {text_publish_failed, {p.data.Publish_Topic.CString, mosquitto_strerror(rc)}});
    return;
  }
  p.last = bytes;
  TwinEvent e;
  e.kind = TwinEventKind::publish;
  e.row = p.row;
  e.position = static_cast<int>(p.data.Position);
  e.bytes = bytes;
  e.topic = p.data.Publish_Topic.CString;
  e.payload = payload;
  emit(std::move(e));
}

// Publishes every OnChange topic whose bytes differ from their last publish; on_connect calls it.
void Engine::publish_changed() {
  for (std::size_t i = 0; i < plan_.publish.size(); ++i) {
    const PublishRow &p = plan_.publish[i];
    if ((p.data.Options & Publish_On_Change) && read(p.data.Position, p.data.Length) != p.last)
      publish(i);
  }
}

// When timer_lateness is given, it collects how many microseconds each timer fired after its due
// time.
void Engine::fire(const Timer &t) {
  if (opt_.timer_lateness)
    opt_.timer_lateness->push_back(
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t.due).count());
  switch (t.kind) {
  case 0: {
    const RequestRow &r = plan_.requests[t.index];
    send_request(t.index);
    // The next due time counts from the previous due time, not from now, so lateness does not add
    // up: with Time 1000, a timer due at 1000 that fires at 1003 is next due at 2000.
    schedule(t.due + std::chrono::milliseconds(r.target.record.Time), 0, t.index);
    break;
  }
  case 1: {
    publish(t.index);
    schedule(t.due + std::chrono::milliseconds(plan_.publish[t.index].data.Timer), 1, t.index);
    break;
  }
  default:
    // A reconnect timer does nothing while a connection exists or is being made.
    if (!connected_ && !connecting_)
      connect_broker();
  }
}

void Engine::loop_once(Clock::time_point end) {
  // Timers due now; one that fell a whole period behind keeps its rhythm.
  auto now = Clock::now();
  // now is fixed before the loop, so a timer rescheduled at or before now fires again in this same
  // pass. With Time 100 and a 350 ms stall, the timers due at 100, 200 and 300 all fire, and the
  // one due at 400 waits.
  while (!timers_.empty() && timers_.top().due <= now) {
    Timer t = timers_.top();
    timers_.pop();
    fire(t);
  }
  // An unanswered connect is cut off at its deadline; broker_failed then schedules the retry.
  if (connecting_ && Clock::now() > connect_deadline_) {
    BrokerCheck late;
    late.outcome = BrokerCheck::Outcome::no_answer;
    mosquitto_disconnect(broker_.mosq.get());
    broker_failed(late);
  }

  std::vector<pollfd> fds;
  fds.reserve(sessions_.size() + 2);
  mosquitto *m = broker_.mosq.get();
  const int msock = m ? mosquitto_socket(m) : -1;
  // The broker socket, when open, is always fds[0], and it asks for POLLOUT only while mosquitto
  // has data queued.
  if (msock >= 0)
    fds.push_back({msock, static_cast<short>(POLLIN | (mosquitto_want_write(m) ? POLLOUT : 0)), 0});
  // The SNMP entries start after the broker socket and follow sessions_ order. The trap socket,
  // when there is one, is last.
  const std::size_t first_snmp = fds.size();
  bool waiting = false;
  for (const Session &s : sessions_) {
    netsnmp_transport *t = snmp_sess_transport(s.handle);
    fds.push_back({t ? t->sock : -1, POLLIN, 0});
    waiting = waiting || s.outstanding > 0;
  }
  if (trap_session_) {
    netsnmp_transport *t = snmp_sess_transport(trap_session_);
    fds.push_back({t ? t->sock : -1, POLLIN, 0});
  }

  now = Clock::now();
  // Waits at most 10 ms while any request is outstanding, so snmp_sess_timeout runs often, and at
  // most 100 ms otherwise. The wait is always capped by the end of the run and the next timer.
  auto wake = std::min(end, now + std::chrono::milliseconds(waiting ? 10 : 100));
  if (!timers_.empty())
    wake = std::min(wake, timers_.top().due);
  const auto wait_ms = std::chrono::duration_cast<std::chrono::milliseconds>(wake - now).count();
  // poll counts whole milliseconds: a timer due within one is waited for by
  // a zero timeout, so it is late by less than that.
  const int timeout = wait_ms <= 0 ? 0 : static_cast<int>(wait_ms);
  // A negative fd is ignored by poll. After EINTR, n is negative, so the read steps below are
  // skipped and only the housekeeping runs.
  const int n = poll(fds.data(), fds.size(), timeout);
  if (n < 0 && errno != EINTR)
    return;

  if (msock >= 0 && n > 0) {
    const short re = fds[0].revents;
    int rc = MOSQ_ERR_SUCCESS;
    if (re & (POLLIN | POLLERR | POLLHUP))
      rc = mosquitto_loop_read(m, 1);
    if (rc == MOSQ_ERR_SUCCESS && (re & POLLOUT))
      rc = mosquitto_loop_write(m, 1);
    // While connecting, an error is a connect failure. When neither connected nor connecting, it
    // is dropped. When connected, it is a lost connection.
    if (rc != MOSQ_ERR_SUCCESS && rc != MOSQ_ERR_NO_CONN) {
      const int err = errno;
      if (connecting_ || !connected_) {
        if (connecting_)
          broker_failed(broker_connection_failure(broker_, rc, err));
      } else {
        connected_ = false;
        event(TwinEventKind::error, {},
              {text_connection_lost,
               {plan_.mqtt.Server_Address, std::to_string(plan_.mqtt.Server_Port), "5"}});
        schedule(Clock::now() + Reconnect_Delay, 2, 0);
      }
    }
  }
  // Runs mosquitto's keepalive housekeeping while a connection exists or is being made.
  if (m && (connected_ || connecting_))
    mosquitto_loop_misc(m);

  for (std::size_t i = 0; i < sessions_.size(); ++i) {
    const pollfd &p = fds[first_snmp + i];
    // snmp_sess_read takes an fd_set, so only descriptors below FD_SETSIZE are read.
    if (n > 0 && (p.revents & POLLIN) && p.fd >= 0 && p.fd < FD_SETSIZE) {
      fd_set set;
      FD_ZERO(&set);
      FD_SET(p.fd, &set);
      snmp_sess_read(sessions_[i].handle, &set);
    }
    // Lets net-snmp retry or time out pending requests; a timeout reaches answer through
    // on_answer.
    if (sessions_[i].outstanding > 0)
      snmp_sess_timeout(sessions_[i].handle);
  }
  if (trap_session_) {
    const pollfd &p = fds.back();
    if (n > 0 && (p.revents & POLLIN) && p.fd >= 0 && p.fd < FD_SETSIZE) {
      fd_set set;
      FD_ZERO(&set);
      FD_SET(p.fd, &set);
      snmp_sess_read(trap_session_, &set);
    }
  }
}

// Gives a live broker up to 300 ms to flush the disconnect. closing_ is set before the sessions
// close, so the callbacks that closing fires for pending requests are ignored by answer.
void Engine::finish() {
  if (broker_.mosq && connected_) {
    mosquitto *m = broker_.mosq.get();
    if (mosquitto_disconnect(m) == MOSQ_ERR_SUCCESS) {
      const auto until = Clock::now() + std::chrono::milliseconds(300);
      while (Clock::now() < until && mosquitto_want_write(m) &&
             mosquitto_loop(m, 50, 1) == MOSQ_ERR_SUCCESS) {
      }
    }
  }
  broker_.mosq.reset();
  closing_ = true;
  std::lock_guard lock(snmp_library_mutex());
  for (Session &s : sessions_)
    snmp_sess_close(s.handle);
  sessions_.clear();
  if (trap_session_)
    snmp_sess_close(trap_session_);
  trap_session_ = nullptr;
}

// magic_ is built before anything can send. The broker is wanted when there are publish or
// subscribe rows or a server address is given.
TwinRunOutcome Engine::run(const std::atomic<bool> &stop,
                           std::optional<std::chrono::milliseconds> duration) {
  start_ = Clock::now();
  const auto end = duration ? start_ + *duration : Clock::time_point::max();
  magic_.clear();
  for (std::size_t i = 0; i < plan_.requests.size(); ++i)
    magic_.push_back({this, i});

  broker_wanted_ =
      !plan_.publish.empty() || !plan_.subscribe.empty() || !plan_.mqtt.Server_Address.empty();
  if (broker_wanted_)
    connect_broker();
  open_trap_listener();
  // Every timer fires first one period after the start.
  for (std::size_t i = 0; i < plan_.requests.size(); ++i) {
    const RequestRow &r = plan_.requests[i];
    if (!r.is_trap() && r.flag(snmp_flag::On_Timer) && r.target.record.Time > 0)
      schedule(start_ + std::chrono::milliseconds(r.target.record.Time), 0, i);
  }
  for (std::size_t i = 0; i < plan_.publish.size(); ++i) {
    const PublishRow &p = plan_.publish[i];
    if ((p.data.Options & Publish_On_Timer) && p.data.Timer > 0)
      schedule(start_ + std::chrono::milliseconds(p.data.Timer), 1, i);
  }
  while (!stop.load() && Clock::now() < end)
    loop_once(end);
  finish();
  (void)self_;
  // The run is unreachable when a wanted broker never connected, or when requests timed out and
  // nothing at all answered; one timeout among answered requests still counts as clean.
  if (broker_wanted_ && !ever_connected_)
    return TwinRunOutcome::unreachable;
  if (any_timeout_ && !any_answer_)
    return TwinRunOutcome::unreachable;
  return TwinRunOutcome::clean;
}

} // namespace

struct Twin::State : TwinShared {};

// The plan is built once here. When it has a fault, fields is cleared, so fields() returns nothing
// for bad images.
Twin::Twin(TwinImages images, TwinOptions options) : state_(std::make_unique<State>()) {
  state_->images = std::move(images);
  state_->options = std::move(options);
  state_->plan = make_plan(state_->images);
  if (state_->plan.fault)
    state_->plan.fields.clear();
}

Twin::~Twin() = default;

std::optional<std::string> Twin::image_fault() const {
  return state_->plan.fault;
}

// Bad images return at once, without running. Otherwise the counters and bytes are reset, and
// fresh request and publish rows replace the old ones, so no session index, outstanding flag or
// last-send bytes carry over. mqtt, subscribe rows and fields stay from construction.
TwinRunOutcome Twin::run(const std::atomic<bool> &stop,
                         std::optional<std::chrono::milliseconds> duration, const EventSink &sink) {
  if (state_->plan.fault)
    return TwinRunOutcome::bad_images;
  {
    std::lock_guard lock(state_->mutex);
    state_->shared = TwinSnapshot{};
  }
  // A second run starts from the images again.
  Plan fresh = make_plan(state_->images);
  state_->plan.requests = std::move(fresh.requests);
  state_->plan.publish = std::move(fresh.publish);
  Engine engine(*state_, sink);
  return engine.run(stop, duration);
}

// Copies the shared state under the lock, so it can be called from another thread while run works.
TwinSnapshot Twin::snapshot() const {
  std::lock_guard lock(state_->mutex);
  return state_->shared;
}

const std::vector<TwinField> &Twin::fields() const {
  return state_->plan.fields;
}

// The same ID the engine builds for its broker client, with the twin suffix.
std::string Twin::client_id() const {
  return broker_client_id(state_->plan.mqtt, state_->options.as_device, Twin_Client_Suffix);
}

} // namespace tessitor
