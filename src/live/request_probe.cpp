/*
 * Turns one row of the SNMP request table into a request, checks that row with the table's own
 * validation, and sends a single GET or SET to the agent through net-snmp. request_spec reads the
 * row through the table reader, check_request runs send_request and then refines its outcome,
 * stored_value derives the bytes the answer would occupy, and request_check_text puts the outcome
 * into the program's words with fill_text. The net-snmp library is set up once per process, and
 * its process-wide version 3 user list is emptied before each check. A mutex lets only one check
 * talk to the library at a time.
 */
#include "live/request_probe.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include "common/text.h"
#include "image/string_pool.h"
#include "snmp/request_document.h"
#include "snmp/request_validation.h"

namespace tessitor {

namespace {

// Message numbers for the details this file sets itself; they become words only when the outcome
// is composed with the text table.
constexpr int text_request_not_sent = 1515;
constexpr int text_empty_answer = 1516;
constexpr int text_oid_not_dotted = 1517;
constexpr int text_auth_password_unusable = 1518;
constexpr int text_priv_password_unusable = 1519;

} // namespace

std::string SnmpRequestSpec::agent() const {
  const std::uint32_t a = record.IP_Address;
  return std::to_string(a >> 24) + "." + std::to_string((a >> 16) & 0xFF) + "." +
         std::to_string((a >> 8) & 0xFF) + "." + std::to_string(a & 0xFF);
}

// The row is copied under a fresh root so the table reader sees a one-row document, and Enable is
// forced to Y so the row is read as an active one whatever its saved switch.
std::optional<SnmpRequestSpec> request_spec(pugi::xml_node row, Message *error) {
  pugi::xml_document doc;
  pugi::xml_node copy = doc.append_child(request_root_name).append_copy(row);
  if (copy.attribute("Enable"))
    copy.attribute("Enable").set_value("Y");
  SNMP_Table table{};
  StringPool pool;
  SNMPReadResult read = Read_SNMP_Requests(doc.document_element(), table, pool);
  // Anything other than exactly one record fails; the caller gets the reader's message, or an
  // empty Message when the reader reported none.
  if (read.error || read.count != 1) {
    if (error)
      *error = read.error.value_or(Message());
    return std::nullopt;
  }
  SnmpRequestSpec target;
  target.record = table[0];
  // Strings live in the pool by position, and position 0 stands for no string, which gives an
  // empty text.
  auto text = [&](std::uint32_t position) {
    return position == 0 ? std::string() : pool.at(position);
  };
  target.oid = text(target.record.OID);
  target.credential = text(target.record.Credential);
  target.auth_pass = text(target.record.Auth_Pass);
  target.priv_pass = text(target.record.Priv_Pass);
  return target;
}

// Grid rows count from 1. Each column becomes an attribute named after it, so a row not saved yet
// goes through the same reading as a saved one.
std::optional<SnmpRequestSpec> request_spec(const Grid &grid, int row, Message *error) {
  if (row < 1 || row > grid.row_count())
    return std::nullopt;
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("row");
  for (int c = 1; c <= grid.column_count(); ++c)
    node.append_attribute(grid.column(c).name.c_str()).set_value(grid.cell(row, c).c_str());
  return request_spec(node, error);
}

CheckResult request_row_check(const Grid &grid, int row, const TextTable &texts) {
  if (row < 1 || row > grid.row_count())
    return std::nullopt;
  // A one-row grid makes the table check judge only this row, so faults in other rows do not stop
  // its test. Enable is set to Y for the same reason as in request_spec.
  Grid alone(grid.columns(), 1);
  for (int c = 1; c <= grid.column_count(); ++c)
    alone.cell(1, c) = grid.cell(row, c);
  alone.cell(1, rq_enable) = "Y";
  CheckResult fault = Controllo_dati(alone, texts);
  // Only faults that name a row are renumbered. A message from the single-row grid always begins
  // with the row-error text followed by "1", and that prefix is replaced with the real row number,
  // for example 7.
  if (fault && fault->row) {
    // "Error row 1..." of the row alone becomes the row's own number.
    const std::string alone_prefix = texts[4037] + "1";
    if (fault->message.starts_with(alone_prefix))
      fault->message =
          texts[4037] + std::to_string(row) + fault->message.substr(alone_prefix.size());
    fault->row = row;
  }
  return fault;
}

namespace {

using Clock = std::chrono::steady_clock;

// True when `address` (network order) is one of this machine's own.
bool own_address(in_addr address) {
  if ((ntohl(address.s_addr) >> 24) == 127)
    return true;
  // If the interface list cannot be read, the address is treated as foreign, so no port_closed
  // conclusion is drawn.
  ifaddrs *list = nullptr;
  if (getifaddrs(&list) != 0)
    return false;
  bool found = false;
  // Only IPv4 interface addresses are compared, and the loop stops at the first match.
  for (ifaddrs *i = list; i && !found; i = i->ifa_next)
    found = i->ifa_addr && i->ifa_addr->sa_family == AF_INET &&
            reinterpret_cast<const sockaddr_in *>(i->ifa_addr)->sin_addr.s_addr == address.s_addr;
  freeifaddrs(list);
  return found;
}

// After a time-out from an address of this machine: true when nothing uses
// the UDP port there, which we learn by taking the port ourselves for a
// moment (nothing is sent). A port in use, or one we may not take, tells
// nothing.
bool nothing_listens_here(const std::string &agent, int port) {
  in_addr address{};
  // Text that is not a dotted IPv4 address, or an address of another machine, leaves the time-out
  // as it was.
  if (inet_pton(AF_INET, agent.c_str(), &address) != 1 || !own_address(address))
    return false;
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr = address;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  // A successful bind means no socket holds that UDP port on that address. The socket is closed at
  // once, so the port is held only for a moment.
  const bool free = bind(fd, reinterpret_cast<const sockaddr *>(&a), sizeof a) == 0;
  close(fd);
  return free;
}

// The SET value of an Int row: a whole number an INTEGER holds.
bool int_set_value(const std::string &value) {
  // The value is trimmed and must fit a 32-bit INTEGER: " -5 " passes, while "2147483648" is
  // refused.
  auto n = parse_int64(trim(value));
  return n && *n >= std::numeric_limits<std::int32_t>::min() &&
         *n <= std::numeric_limits<std::int32_t>::max();
}

void init_library() {
  static std::once_flag once;
  // call_once makes a second, concurrent first check wait until the setup below has finished.
  std::call_once(once, [] {
    // A check leaves no trace: no configuration or persistent files are read
    // or written, no MIB is loaded, nothing is logged to the terminal.
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_READ_CONFIGS, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_LOAD, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_SAVE, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_PERSIST_STATE, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_MIB_ERRORS, 0);
    netsnmp_ds_set_int(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_MIB_WARNINGS, 0);
    // Numeric OIDs need no MIB: an empty module list keeps the library from
    // reading (and complaining about) the system's MIB files.
    setenv("MIBS", "", 1);
    snmp_disable_log();
    // Runs after the settings above, so the library starts up with them in force.
    init_snmp("tessitor");
  });
}

// A dotted numeric OID; false when it is not one.
bool parse_oid(const std::string &text, oid *out, std::size_t &len) {
  // Splits the text on dots, and each part must be a number from 0 to 2^32-1. "1.3.6" gives three
  // parts, "5" fails for having fewer than two, and a trailing dot makes one more, empty, part be
  // parsed.
  len = 0;
  std::size_t i = 0;
  if (text.empty())
    return false;
  while (i <= text.size()) {
    std::size_t end = text.find('.', i);
    if (end == std::string::npos)
      end = text.size();
    auto part = parse_int64(trim(std::string_view(text).substr(i, end - i)));
    if (!part || *part < 0 || *part > 0xFFFFFFFFLL || len == MAX_OID_LEN)
      return false;
    out[len++] = static_cast<oid>(*part);
    i = end + 1;
  }
  return len >= 2;
}

// Space-separated upper-case byte pairs: the bytes 0x41 0x42 give "41 42". The 4-byte buffer holds
// two digits and the terminator.
std::string hex(const std::string &bytes) {
  std::string out;
  char buf[4];
  for (unsigned char b : bytes) {
    std::snprintf(buf, sizeof buf, "%02X", b);
    if (!out.empty())
      out += ' ';
    out += buf;
  }
  return out;
}

// The unsigned 32-bit types are masked to their low 32 bits, since they arrive in a long.
// Counter64 joins its halves, so high 1 and low 5 give 4294967301. Strings are quoted when every
// byte is printable ASCII, otherwise shown in hex, and their number stays empty.
SnmpValue read_value(const netsnmp_variable_list *v) {
  SnmpValue out;
  auto unsigned_value = [&](const char *type) {
    out.type = type;
    const unsigned long n = *v->val.integer & 0xFFFFFFFFUL;
    out.number = static_cast<double>(n);
    out.text = std::to_string(n);
  };
  switch (v->type) {
  case ASN_INTEGER:
    out.type = "INTEGER";
    out.number = static_cast<double>(*v->val.integer);
    out.text = std::to_string(*v->val.integer);
    break;
  case ASN_COUNTER:
    unsigned_value("Counter32");
    break;
  case ASN_GAUGE:
    unsigned_value("Gauge32");
    break;
  case ASN_TIMETICKS:
    unsigned_value("TimeTicks");
    break;
  case ASN_COUNTER64: {
    out.type = "Counter64";
    const unsigned long long n =
        (static_cast<unsigned long long>(v->val.counter64->high) << 32) | v->val.counter64->low;
    out.number = static_cast<double>(n);
    out.text = std::to_string(n);
    break;
  }
  case ASN_IPADDRESS:
    out.type = "IpAddress";
    if (v->val_len == 4)
      out.text = std::to_string(v->val.string[0]) + "." + std::to_string(v->val.string[1]) + "." +
                 std::to_string(v->val.string[2]) + "." + std::to_string(v->val.string[3]);
    break;
  case ASN_OBJECT_ID:
    out.type = "OBJECT IDENTIFIER";
    for (std::size_t i = 0; i < v->val_len / sizeof(oid); ++i)
      out.text += (i ? "." : "") + std::to_string(v->val.objid[i]);
    break;
  case ASN_OCTET_STR:
  case ASN_OPAQUE: {
    out.type = v->type == ASN_OCTET_STR ? "OCTET STRING" : "Opaque";
    out.octets.assign(reinterpret_cast<const char *>(v->val.string), v->val_len);
    bool printable = true;
    for (unsigned char c : out.octets)
      printable = printable && c >= 0x20 && c < 0x7F;
    out.text = printable ? "\"" + out.octets + "\"" : hex(out.octets);
    break;
  }
  case ASN_NULL:
    out.type = "NULL";
    break;
  default:
    out.type = "type " + std::to_string(v->type);
    break;
  }
  return out;
}

// Shared between send_request and on_response through the callback pointer. done ends the wait
// loop, and set selects the SET outcomes.
struct Exchange {
  bool done = false;
  bool set = false;
  RequestCheck result;
};

// Called by the library from snmp_sess_read or snmp_sess_timeout inside the wait loop, and every
// path marks the exchange done. The checks run in order: time-out, failure to send, version 3
// report, error status, then the first variable only.
int on_response(int op, netsnmp_session *, int, netsnmp_pdu *pdu, void *magic) {
  auto *x = static_cast<Exchange *>(magic);
  x->done = true;
  RequestCheck &r = x->result;
  using O = RequestCheck::Outcome;
  if (op == NETSNMP_CALLBACK_OP_TIMED_OUT) {
    r.outcome = O::no_answer;
    return 1;
  }
  if (op != NETSNMP_CALLBACK_OP_RECEIVED_MESSAGE || !pdu) {
    r.outcome = O::snmp_error;
    r.detail = Message(text_request_not_sent);
    return 1;
  }
  if (pdu->command == SNMP_MSG_REPORT) {
    const int code = snmpv3_get_report_type(pdu);
    // Only these four report types are counted as a credential problem; any other report is a
    // plain SNMP error.
    r.outcome = code == SNMPERR_UNKNOWN_USER_NAME || code == SNMPERR_AUTHENTICATION_FAILURE ||
                        code == SNMPERR_DECRYPTION_ERR || code == SNMPERR_UNSUPPORTED_SEC_LEVEL
                    ? O::auth_failed
                    : O::snmp_error;
    r.detail = quoted_detail(snmp_api_errstring(code));
    return 1;
  }
  if (pdu->errstat != SNMP_ERR_NOERROR) {
    // noSuchName means the OID is absent, for GET and SET alike. Any other error status on a SET
    // counts as the agent refusing the write.
    r.outcome = pdu->errstat == SNMP_ERR_NOSUCHNAME ? O::no_such_object
                : x->set                            ? O::set_refused
                                                    : O::snmp_error;
    r.detail = quoted_detail(snmp_errstring(static_cast<int>(pdu->errstat)));
    return 1;
  }
  const netsnmp_variable_list *v = pdu->variables;
  if (!v) {
    r.outcome = O::snmp_error;
    r.detail = Message(text_empty_answer);
  } else if (v->type == SNMP_NOSUCHOBJECT || v->type == SNMP_NOSUCHINSTANCE ||
             v->type == SNMP_ENDOFMIBVIEW) {
    r.outcome = O::no_such_object;
  } else {
    r.outcome = x->set ? O::set_done : O::answered;
    r.value = read_value(v);
  }
  return 1;
}

RequestCheck error(RequestCheck::Outcome outcome, Message detail) {
  RequestCheck r;
  r.outcome = outcome;
  r.detail = std::move(detail);
  return r;
}

// A SET value refused here: the value and the type it cannot be sent as.
RequestCheck refused_value(const std::string &value, const char *type) {
  // The type name travels as the detail's words, and request_check_text reads it back to choose
  // its message.
  RequestCheck r = error(RequestCheck::Outcome::value_refused, type);
  r.value.text = value;
  return r;
}

// Does the local work first (library setup, OID and SET value checks) so that no packet leaves for
// a request that could never be sent. Only then does it take the lock, clear the cached users and
// open a session.
RequestCheck send_request(const SnmpRequestSpec &target,
                          const std::optional<std::string> &set_value, int port,
                          int timeout_seconds, const std::atomic<bool> *cancel) {
  using O = RequestCheck::Outcome;
  init_library();
  oid name[MAX_OID_LEN];
  std::size_t name_len = 0;
  if (!parse_oid(target.oid, name, name_len))
    return error(O::snmp_error, Message(text_oid_not_dotted, {target.oid}));

  // A value the row cannot send is ours to refuse, before the agent is asked.
  if (set_value && target.is_int() && !int_set_value(*set_value))
    return refused_value(*set_value, "INTEGER");

  // One check at a time: the library keeps its version 3 users process-wide.
  static std::mutex one_at_a_time;
  // Held until the answer or the time-out, so a second check waits for the whole of the first.
  std::lock_guard lock(one_at_a_time);
  // The library would reuse the keys of a user it met before under the same
  // name, so a corrected (or wrong) password would not be tried at all.
  while (struct usmUser *cached = usm_get_userList()) {
    // Each pass removes and frees the current head of the list, so the loop runs until the list is
    // empty.
    usm_remove_user(cached); // answers the new head of the list, not the user
    usm_free_user(cached);
  }

  netsnmp_session session;
  snmp_sess_init(&session);
  // peername and the security name point into these local strings, which outlive the session. The
  // time-out is in microseconds, so 10 s gives 10,000,000, and with no retries a single request is
  // sent.
  std::string peer = "udp:" + target.agent() + ":" + std::to_string(port);
  session.peername = peer.data();
  session.timeout = static_cast<long>(timeout_seconds) * 1000000L;
  session.retries = 0;
  const std::uint32_t flags = target.record.Flags;
  std::string credential = target.credential;
  if (flags & snmp_flag::Version_3) {
    session.version = SNMP_VERSION_3;
    session.securityName = credential.data();
    session.securityNameLen = credential.size();
    // Privacy needs authentication: the Priv flag without Auth gives noAuthNoPriv, not authPriv.
    const bool auth = flags & snmp_flag::Auth, priv = auth && (flags & snmp_flag::Priv);
    session.securityLevel = priv   ? SNMP_SEC_LEVEL_AUTHPRIV
                            : auth ? SNMP_SEC_LEVEL_AUTHNOPRIV
                                   : SNMP_SEC_LEVEL_NOAUTH;
    if (auth) {
      const bool md5 = flags & snmp_flag::Auth_MD5;
      session.securityAuthProto = snmp_duplicate_objid(
          md5 ? usmHMACMD5AuthProtocol : usmHMACSHA1AuthProtocol, USM_AUTH_PROTO_MD5_LEN);
      session.securityAuthProtoLen = USM_AUTH_PROTO_MD5_LEN;
      session.securityAuthKeyLen = USM_AUTH_KU_LEN;
      // generate_Ku derives the key from the password with the chosen hash. When the library
      // rejects the password, the duplicated protocol OID is freed and nothing is sent.
      if (generate_Ku(session.securityAuthProto, static_cast<u_int>(session.securityAuthProtoLen),
                      reinterpret_cast<const u_char *>(target.auth_pass.data()),
                      target.auth_pass.size(), session.securityAuthKey,
                      &session.securityAuthKeyLen) != SNMPERR_SUCCESS) {
        SNMP_FREE(session.securityAuthProto);
        return error(O::auth_failed, Message(text_auth_password_unusable));
      }
    }
    if (priv) {
      const bool des = flags & snmp_flag::Priv_DES;
      session.securityPrivProto = snmp_duplicate_objid(
          des ? usmDESPrivProtocol : usmAESPrivProtocol, USM_PRIV_PROTO_DES_LEN);
      session.securityPrivProtoLen = USM_PRIV_PROTO_DES_LEN;
      session.securityPrivKeyLen = USM_PRIV_KU_LEN;
      // The privacy key is derived with the authentication hash, which is why the auth protocol is
      // passed here as well.
      if (generate_Ku(session.securityAuthProto, static_cast<u_int>(session.securityAuthProtoLen),
                      reinterpret_cast<const u_char *>(target.priv_pass.data()),
                      target.priv_pass.size(), session.securityPrivKey,
                      &session.securityPrivKeyLen) != SNMPERR_SUCCESS) {
        SNMP_FREE(session.securityAuthProto);
        SNMP_FREE(session.securityPrivProto);
        return error(O::auth_failed, Message(text_priv_password_unusable));
      }
    }
  } else {
    // Version 1 only when its flag is set, otherwise version 2c; the credential is sent as the
    // community.
    session.version = (flags & snmp_flag::Version_1) ? SNMP_VERSION_1 : SNMP_VERSION_2c;
    session.community = reinterpret_cast<u_char *>(credential.data());
    session.community_len = credential.size();
  }

  // Opening a version 3 session asks the agent for its engine identifier
  // within the session's time-out.
  void *sess = snmp_sess_open(&session);
  // The duplicated protocol OIDs are freed right after the open, on the success path as well as
  // the failure path.
  SNMP_FREE(session.securityAuthProto);
  SNMP_FREE(session.securityPrivProto);
  if (!sess) {
    // A time-out while opening, such as a version 3 engine discovery that got no answer, is
    // reported as no answer; any other failure carries the library's words.
    if (session.s_snmp_errno == SNMPERR_TIMEOUT)
      return error(O::no_answer, {});
    char *text = nullptr;
    snmp_error(&session, nullptr, nullptr, &text);
    std::string detail = text ? text : "";
    SNMP_FREE(text);
    return error(O::snmp_error, quoted_detail(detail));
  }
  // Closes the session on every return below, including a cancel or a deadline.
  std::unique_ptr<void, decltype(&snmp_sess_close)> closer(sess, &snmp_sess_close);

  Exchange x;
  x.set = set_value.has_value();
  // A GET carries a null value for the OID. A SET sends 'i' with the trimmed value for Int rows,
  // and 's' with the value as typed otherwise.
  netsnmp_pdu *pdu = snmp_pdu_create(x.set ? SNMP_MSG_SET : SNMP_MSG_GET);
  if (x.set) {
    const std::string value = target.is_int() ? trim(*set_value) : *set_value;
    // The library refuses a value it cannot encode as that type, which is reported as
    // value_refused before any packet goes out.
    if (snmp_add_var(pdu, name, name_len, target.is_int() ? 'i' : 's', value.c_str()) != 0) {
      snmp_free_pdu(pdu);
      return refused_value(*set_value, target.is_int() ? "INTEGER" : "OCTET STRING");
    }
  } else {
    snmp_add_null_var(pdu, name, name_len);
  }
  // The PDU is freed here only when sending fails, because a PDU that was sent passes to the
  // library.
  if (snmp_sess_async_send(sess, pdu, on_response, &x) == 0) {
    snmp_free_pdu(pdu);
    int liberr = 0, syserr = 0;
    char *text = nullptr;
    snmp_sess_error(sess, &liberr, &syserr, &text);
    std::string detail = text ? text : "";
    SNMP_FREE(text);
    // A version 3 request first asks the agent for its engine identifier;
    // no answer to that is no answer at all (the library leaves its finding
    // in snmp_errno; the lock above keeps it ours).
    if (liberr == SNMPERR_TIMEOUT || (liberr == 0 && snmp_errno == SNMPERR_TIMEOUT))
      return error(O::no_answer, {});
    return error(O::snmp_error, quoted_detail(detail));
  }

  // The library's own time-out ends the wait; the 100 ms slices only let a
  // cancel through.
  const auto deadline = Clock::now() + std::chrono::seconds(timeout_seconds + 2);
  while (!x.done) {
    if (cancel && cancel->load())
      return error(O::cancelled, "");
    if (Clock::now() >= deadline)
      return error(O::no_answer, "");
    int fds = 0, block = 0;
    fd_set set;
    FD_ZERO(&set);
    timeval tv{0, 100000};
    snmp_sess_select_info(sess, &fds, &set, &tv, &block);
    // The library may ask for a longer wait, or none at all when block is set; the wait is capped
    // at 100 ms so a cancel is seen within about that time.
    if (block || tv.tv_sec > 0 || tv.tv_usec > 100000)
      tv = {0, 100000};
    int n = select(fds, &set, nullptr, nullptr, &tv);
    // Ready data is read, which may call on_response. An empty select lets the library run its
    // timers, and it reports TIMED_OUT through on_response once its time-out has passed; a select
    // error just goes round the loop again.
    if (n > 0)
      snmp_sess_read(sess, &set);
    else if (n == 0)
      snmp_sess_timeout(sess);
  }
  return x.result;
}

} // namespace

RequestCheck check_request(const SnmpRequestSpec &target,
                           const std::optional<std::string> &set_value, int port,
                           int timeout_seconds, const std::atomic<bool> *cancel) {
  RequestCheck r = send_request(target, set_value, port, timeout_seconds, cancel);
  r.port = port;
  using O = RequestCheck::Outcome;
  if (r.outcome == O::answered && stored_value(r.value, target).not_number)
    r.outcome = O::not_stored;
  if (r.outcome == O::no_answer && nothing_listens_here(target.agent(), port))
    r.outcome = O::port_closed;
  return r;
}

// Builds the Number_Bytes bytes the answer would occupy, little-endian. Rows that convert, and Int
// rows, need a number: when the answer has none, the whole trimmed text must parse, so "12.5"
// passes and "12 V" gives not_number. Other string rows copy their bytes without parsing.
StoredValue stored_value(const SnmpValue &value, const SnmpRequestSpec &target) {
  StoredValue out;
  const std::size_t n = target.record.Number_Bytes;
  const int convert = target.record.Convert;
  std::optional<double> number = value.number;
  if (!number && (convert != 0 || target.is_int())) {
    std::string text(trim(value.octets.empty() ? value.text : value.octets));
    char *end = nullptr;
    double d = text.empty() ? 0 : std::strtod(text.c_str(), &end);
    if (text.empty() || !end || *end != '\0' || !std::isfinite(d)) {
      out.not_number = true;
      return out;
    }
    number = d;
  }
  auto little_endian = [&](std::int64_t v) {
    // Bytes past the eighth repeat the sign. truncated accepts both the signed and the unsigned
    // range: with 2 bytes, -32768 to 65535 fit, while 70000 is truncated.
    for (std::size_t i = 0; i < n; ++i)
      out.bytes.push_back(i < 8
                              ? static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i))
                              : (v < 0 ? 0xFF : 0));
    if (n < 8) {
      const std::int64_t lo = -(std::int64_t{1} << (8 * n - 1)) * (n > 0);
      const std::int64_t hi = n == 0 ? 0 : (std::int64_t{1} << (8 * n)) - 1;
      out.truncated = v < lo || v > hi;
    }
  };
  auto rounded = [&](double d) {
    // Clamped to about ±9.2e18 before rounding, so the result fits an int64.
    const double lim = 9.2e18;
    return static_cast<std::int64_t>(std::llround(std::clamp(d, -lim, lim)));
  };
  // Convert 1 stores the float32 bits, zero-padded beyond 4 bytes, and fewer than 4 bytes is
  // marked truncated. Convert 2 and 3 scale by 10 and 100: 21.37 with Convert 3 gives 2137, stored
  // in 2 bytes as 59 08.
  if (convert == 1) {
    const float f = static_cast<float>(*number);
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    for (std::size_t i = 0; i < n; ++i)
      out.bytes.push_back(i < 4 ? static_cast<std::uint8_t>(bits >> (8 * i)) : 0);
    out.truncated = n < 4;
  } else if (convert == 2 || convert == 3) {
    little_endian(rounded(*number * (convert == 2 ? 10.0 : 100.0)));
  } else if (target.is_int()) {
    little_endian(rounded(*number));
  } else {
    // Raw bytes, zero-padded: "abc" in 2 bytes gives 61 62, marked truncated.
    const std::string &bytes = value.octets.empty() ? value.text : value.octets;
    for (std::size_t i = 0; i < n; ++i)
      out.bytes.push_back(i < bytes.size() ? static_cast<std::uint8_t>(bytes[i]) : 0);
    out.truncated = bytes.size() > n;
  }
  return out;
}

// An answer gives the value line and then either the not-a-number line or the position-and-bytes
// line, plus a truncation line when needed; a finished SET gives only the value line. snmp_error
// falls through to the general error line after the switch.
std::string request_check_text(const RequestCheck &c, const SnmpRequestSpec &target,
                               const TextTable &t, int timeout_seconds) {
  using O = RequestCheck::Outcome;
  const std::string agent = target.agent();
  switch (c.outcome) {
  case O::answered:
  case O::not_stored:
  case O::set_done: {
    std::string text = fill_text(t[1207], {agent, target.oid, c.value.text, c.value.type});
    if (c.outcome == O::set_done)
      return text;
    StoredValue stored = stored_value(c.value, target);
    if (stored.not_number)
      return text + "\n" + fill_text(t[1216], {c.value.text});
    std::string bytes;
    char buf[4];
    for (std::uint8_t b : stored.bytes) {
      std::snprintf(buf, sizeof buf, "%02X", b);
      bytes += (bytes.empty() ? "" : " ") + std::string(buf);
    }
    text += "\n" + fill_text(t[1208], {std::to_string(target.record.Position),
                                       std::to_string(target.record.Number_Bytes), bytes});
    if (stored.truncated)
      text += "\n" + fill_text(t[1209], {std::to_string(target.record.Number_Bytes)});
    return text;
  }
  case O::no_answer: {
    // With privacy, a wrong privacy password makes the agent drop the
    // request unanswered, as a wrong address would.
    const std::uint32_t f = target.record.Flags;
    const bool privacy =
        (f & snmp_flag::Version_3) && (f & snmp_flag::Auth) && (f & snmp_flag::Priv);
    return fill_text(t[privacy ? 1460 : 1210], {agent, std::to_string(timeout_seconds)});
  }
  case O::port_closed:
    return fill_text(t[1459], {std::to_string(c.port), agent});
  case O::value_refused:
    // refused_value stored the type name in the detail's words; "INTEGER" selects the message
    // without a type.
    return c.detail.words == "INTEGER" ? fill_text(t[1461], {c.value.text})
                                       : fill_text(t[1462], {c.value.text, c.detail.words});
  case O::no_such_object:
    return fill_text(t[1211], {agent, target.oid});
  case O::auth_failed:
    return fill_text(t[1212], {agent, compose(c.detail, t)});
  case O::set_refused:
    return fill_text(t[1213], {agent, compose(c.detail, t)});
  case O::cancelled:
    return t[1199];
  case O::snmp_error:
    break;
  }
  return fill_text(t[1214], {agent, compose(c.detail, t)});
}

} // namespace tessitor
