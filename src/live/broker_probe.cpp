/*
 * Tests a TMQTT configuration against its broker with libmosquitto, builds the TLS side with
 * OpenSSL, and turns the outcome into a text. broker_model builds the model from a parameter
 * document. check_broker checks the client identifier, sets the options, starts an asynchronous
 * connect and drives mosquitto_loop on the calling thread until a CONNACK, the deadline, a
 * cancellation or an error. Callbacks write into a Session passed as user data and into
 * thread-local flags that OpenSSL's callbacks set during the handshake; check_broker resets these
 * before each connect. classify_loop_error sorts failures into a BrokerCheck outcome, and
 * broker_check_text maps that outcome to entries of the text table.
 */
#include "live/broker_probe.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>

#include <mosquitto.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include "common/text.h"
#include "image/param_block.h"
#include "params/par_gen_validation.h"

namespace tessitor {

// The parameter block is thrown away: Read_Parameters fills both, but only the MQTT model leaves
// this function.
std::optional<Message> broker_model(pugi::xml_node root,
                                    const std::filesystem::path &certificates_dir, TMQTT &mqtt) {
  Init_MQTT_Model(mqtt);
  TParam_Block block;
  Init_Param_Block(block);
  return Read_Parameters(root, certificates_dir, block, mqtt);
}

std::optional<Message> broker_model(const ParGenDocument &document,
                                    const std::filesystem::path &certificates_dir, TMQTT &mqtt) {
  // The encoded document lives until the read returns, since the root node points into it.
  pugi::xml_document doc = encode_par_gen_document(document);
  return broker_model(doc.document_element(), certificates_dir, mqtt);
}

CheckResult broker_keys_check(const ParGenDocument &document, const TextTable &texts) {
  // Every other key at the default of a new configuration, or where that is
  // left empty for the engineer to fill, at the device's own value: such a
  // document passes, so only a fault of the keys used can stop the test.
  ParGenDocument used = ParGenDocument::new_configuration();
  // values() is indexed like par_gen_keys(), so position i names the same key in both documents.
  const auto &keys = par_gen_keys();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i].name.starts_with("MQTT_") || keys[i].name.starts_with("TLS_"))
      used.values()[i] = document.values()[i];
    else if (used.values()[i].empty())
      used.values()[i] = keys[i].builder_missing;
  }
  return Controllo_Dati(used, texts);
}

namespace {

// Message numbers for TLS set-up failures and for a missing server address.
constexpr int text_no_tls_context = 1508;
constexpr int text_server_certificate_not_pem = 1509;
constexpr int text_ca_certificate_not_pem = 1510;
constexpr int text_client_certificate_not_pem = 1511;
constexpr int text_client_key_unreadable = 1512;
constexpr int text_client_key_mismatch = 1513;
constexpr int text_no_server_url = 1514;

using Clock = std::chrono::steady_clock;
using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;

// call_once runs the library set-up once per process, even when checks run on several threads.
void init_library() {
  static std::once_flag once;
  std::call_once(once, [] { mosquitto_lib_init(); });
}

// The handshake runs inside mosquitto_loop on the calling thread, so the
// verification callback can leave its finding here.
thread_local int verify_error = 0;

// The last alert the broker sent during the connection (its description
// code), or -1.
thread_local int alert_received = -1;

// The broker asked for a client certificate during the handshake and none
// was configured.
thread_local bool certificate_asked = false;

// Installed only when no client certificate is configured. Returning 0 gives OpenSSL nothing to
// send, and the flag lets classify_handshake name the cause.
int on_certificate_asked(SSL *, X509 **, EVP_PKEY **) {
  certificate_asked = true;
  return 0; // none to give
}

// For an alert, the low byte of ret is the alert's description; the level byte is dropped.
void on_info(const SSL *, int where, int ret) {
  if (where & SSL_CB_READ_ALERT)
    alert_received = ret & 0xFF;
}

// Keeps only the first failure in the chain, and returns ok unchanged so that OpenSSL still ends
// the handshake under SSL_VERIFY_PEER.
int on_verify(int ok, X509_STORE_CTX *store) {
  if (!ok && verify_error == 0)
    verify_error = X509_STORE_CTX_get_error(store);
  return ok;
}

// Copies at most size bytes and no terminator, since OpenSSL takes the returned count as the
// length; a longer password is cut to fit the buffer.
int key_password(char *buf, int size, int, void *user) {
  const auto *password = static_cast<const std::string *>(user);
  int n = static_cast<int>(std::min<std::size_t>(password->size(), static_cast<std::size_t>(size)));
  std::memcpy(buf, password->data(), static_cast<std::size_t>(n));
  return n;
}

// BIO_new_mem_buf reads the string's bytes in place, so the string must outlive the BIO.
Bio memory_bio(const std::string &text) {
  return Bio(BIO_new_mem_buf(text.data(), static_cast<int>(text.size())), &BIO_free);
}

// Adds every certificate of a PEM text to the trusted ones; false when it
// holds none.
bool add_trusted(SSL_CTX *ctx, const std::string &pem) {
  Bio bio = memory_bio(pem);
  int count = 0;
  // Reading stops at the first failure, which includes reaching the end of the data; that end
  // leaves an error queued, which is why the queue is cleared afterwards.
  while (X509 *cert = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) {
    // The store takes its own reference, so the local one is freed.
    X509_STORE_add_cert(SSL_CTX_get_cert_store(ctx), cert);
    X509_free(cert);
    ++count;
  }
  ERR_clear_error();
  return count > 0;
}

// The first certificate is the leaf, and it alone decides the result; each further one is added to
// the chain. add0 takes ownership only on success, so a rejected certificate is freed here.
bool use_certificate_chain(SSL_CTX *ctx, const std::string &pem) {
  Bio bio = memory_bio(pem);
  X509 *leaf = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr);
  if (!leaf)
    return false;
  bool ok = SSL_CTX_use_certificate(ctx, leaf) == 1;
  X509_free(leaf);
  while (X509 *extra = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr))
    if (SSL_CTX_add0_chain_cert(ctx, extra) != 1)
      X509_free(extra);
  ERR_clear_error();
  return ok;
}

bool is_ip_address(const std::string &host) {
  // 16 bytes hold an IPv6 address; the result decides whether the broker's certificate is matched
  // by IP or by host name.
  unsigned char buf[16];
  return inet_pton(AF_INET, host.c_str(), buf) == 1 || inet_pton(AF_INET6, host.c_str(), buf) == 1;
}

using Context = std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)>;

// The TLS side as the converter sets it up: with server authentication the
// broker must present a certificate for its name signed by the configured
// certificate (and the CA of the client side); with client authentication the
// client certificate and key go along.
Context make_context(const TMQTT &m, Message &error) {
  Context ctx(SSL_CTX_new(TLS_client_method()), &SSL_CTX_free);
  if (!ctx) {
    error = Message(text_no_tls_context);
    return ctx;
  }
  const bool client_auth = m.TLS_Client_Authentication != 0;
  // The library defaults are switched off in check_broker and no default paths are loaded here, so
  // verification trusts only the texts added below.
  if (m.TLS_Server_Authentication != 0) {
    if (!m.TLS_Server_Cert.empty() && !add_trusted(ctx.get(), m.TLS_Server_Cert)) {
      error = Message(text_server_certificate_not_pem);
      return Context(nullptr, &SSL_CTX_free);
    }
    if (client_auth && !m.TLS_CA_Cert.empty() && !add_trusted(ctx.get(), m.TLS_CA_Cert)) {
      error = Message(text_ca_certificate_not_pem);
      return Context(nullptr, &SSL_CTX_free);
    }
    SSL_CTX_set_verify(ctx.get(), SSL_VERIFY_PEER, on_verify);
    X509_VERIFY_PARAM *param = SSL_CTX_get0_param(ctx.get());
    // An IP address is matched against the certificate's IP entries, and a name against its DNS
    // names.
    if (is_ip_address(m.Server_Address))
      X509_VERIFY_PARAM_set1_ip_asc(param, m.Server_Address.c_str());
    else
      X509_VERIFY_PARAM_set1_host(param, m.Server_Address.c_str(), m.Server_Address.size());
  } else {
    // Without server authentication any certificate is accepted, so verify_error stays 0.
    SSL_CTX_set_verify(ctx.get(), SSL_VERIFY_NONE, nullptr);
  }
  SSL_CTX_set_info_callback(ctx.get(), on_info);
  // Without client authentication, the callback records whether the broker asked for a
  // certificate.
  if (!client_auth)
    SSL_CTX_set_client_cert_cb(ctx.get(), on_certificate_asked);
  if (client_auth) {
    if (!use_certificate_chain(ctx.get(), m.TLS_Client_Cert)) {
      error = Message(text_client_certificate_not_pem);
      return Context(nullptr, &SSL_CTX_free);
    }
    Bio bio = memory_bio(m.TLS_Client_Key);
    // A local copy is handed to the callback through its void pointer.
    std::string password = m.TLS_Client_Key_Pass;
    EVP_PKEY *key = PEM_read_bio_PrivateKey(bio.get(), nullptr, key_password, &password);
    // The read's errors are reported through this function's own message, so OpenSSL's queue is
    // emptied.
    ERR_clear_error();
    if (!key) {
      error = Message(text_client_key_unreadable);
      return Context(nullptr, &SSL_CTX_free);
    }
    // The key must be accepted and must match the certificate's public key; a mismatch gets a
    // different message from an unreadable key.
    bool ok =
        SSL_CTX_use_PrivateKey(ctx.get(), key) == 1 && SSL_CTX_check_private_key(ctx.get()) == 1;
    EVP_PKEY_free(key);
    ERR_clear_error();
    if (!ok) {
      error = Message(text_client_key_mismatch);
      return Context(nullptr, &SSL_CTX_free);
    }
  }
  return ctx;
}

// The callbacks fill this while mosquitto_loop runs, and check_broker reads it between loop calls.
struct Session {
  bool connack = false;
  int connack_rc = 0;
  // Bit 0 is the session-present flag.
  int connack_flags = 0;
  // Stays -1 until mosquitto_publish stores the id of the onconnect message.
  int publish_mid = -1;
  bool publish_sent = false;
  bool disconnected = false;
  std::string last_error; // the library's last error line
};

// rc is the CONNACK return code, which is 0 when the connection is accepted.
void on_connect(mosquitto *, void *obj, int rc, int flags) {
  auto *s = static_cast<Session *>(obj);
  s->connack = true;
  s->connack_rc = rc;
  s->connack_flags = flags;
}
// Only the onconnect message counts; at QoS 0 the callback fires once the message has been sent.
void on_publish(mosquitto *, void *obj, int mid) {
  auto *s = static_cast<Session *>(obj);
  if (mid == s->publish_mid)
    s->publish_sent = true;
}
void on_disconnect(mosquitto *, void *obj, int) {
  static_cast<Session *>(obj)->disconnected = true;
}
// Only error-level lines are kept, each replacing the one before; classify_handshake searches this
// text.
void on_log(mosquitto *, void *obj, int level, const char *line) {
  if (level & MOSQ_LOG_ERR)
    static_cast<Session *>(obj)->last_error = line;
}

// A null pointer means the check cannot be cancelled.
bool cancelled(const std::atomic<bool> *cancel) {
  return cancel && cancel->load();
}

BrokerCheck failed(BrokerCheck::Outcome outcome, Message detail = {}) {
  BrokerCheck r;
  r.outcome = outcome;
  r.detail = std::move(detail);
  return r;
}

bool contains(const std::string &text, const char *part) {
  return text.find(part) != std::string::npos;
}

// A handshake that failed without a finding about the broker's certificate:
// a broker that wants a client certificate, or a port that speaks no TLS.
BrokerCheck classify_handshake(const Session &s, bool client_auth) {
  const std::string &e = s.last_error;
  // A handshake failure alone can have other causes; only a request for a
  // certificate we did not send, or the broker's own words, name it.
  constexpr int certificate_required = 116;
  // A certificate request is tested first. It is shown by the broker's certificate_required alert,
  // by a request that came when no client certificate was set, or by the library's log line.
  if (alert_received == certificate_required || (!client_auth && certificate_asked) ||
      contains(e, "certificate required"))
    return failed(BrokerCheck::Outcome::client_cert_required, quoted_detail(e));
  // These phrases point to a peer that does not speak TLS, and an empty log counts the same way,
  // so a TLS client is taken to have reached a plain port.
  if (contains(e, "wrong version number") || contains(e, "packet length too long") ||
      contains(e, "unexpected eof") || contains(e, "record layer failure") || e.empty())
    return failed(BrokerCheck::Outcome::tls_on_plain, quoted_detail(e));
  return failed(BrokerCheck::Outcome::tls_failed, quoted_detail(e));
}

// A certificate finding is checked first and is reported with OpenSSL's text for its code; without
// one, a TLS error goes to classify_handshake.
BrokerCheck classify_loop_error(int rc, int err, const Session &s, bool tls, bool client_auth) {
  if (rc == MOSQ_ERR_TLS || (tls && verify_error != 0)) {
    if (verify_error == 0)
      return classify_handshake(s, client_auth);
    BrokerCheck r = failed(BrokerCheck::Outcome::tls_failed, quoted_detail(s.last_error));
    r.certificate_error = verify_error;
    r.detail = quoted_detail(X509_verify_cert_error_string(verify_error));
    return r;
  }
  // A refusal at the socket level means nothing is listening on the port.
  if (rc == MOSQ_ERR_CONN_REFUSED || (rc == MOSQ_ERR_ERRNO && err == ECONNREFUSED))
    return failed(BrokerCheck::Outcome::not_listening);
  // A timeout, or an unreachable host or network, counts as no answer.
  if (rc == MOSQ_ERR_ERRNO && (err == ETIMEDOUT || err == EHOSTUNREACH || err == ENETUNREACH))
    return failed(BrokerCheck::Outcome::no_answer, system_error_message(err));
  Message detail =
      rc == MOSQ_ERR_ERRNO ? system_error_message(err) : quoted_detail(mosquitto_strerror(rc));
  // The connection was taken and then ended during or right after the
  // handshake.
  if (tls)
    return classify_handshake(s, client_auth);
  // A TLS port answers a plain CONNECT by closing the connection (or with
  // bytes that are no MQTT answer).
  if (rc == MOSQ_ERR_CONN_LOST || rc == MOSQ_ERR_PROTOCOL || rc == MOSQ_ERR_MALFORMED_PACKET ||
      (rc == MOSQ_ERR_ERRNO && (err == ECONNRESET || err == EPIPE)))
    return failed(BrokerCheck::Outcome::plain_on_tls, detail);
  return failed(BrokerCheck::Outcome::failed, detail);
}

} // namespace

BrokerCheck check_broker(const TMQTT &m, int timeout_seconds, const std::atomic<bool> *cancel,
                         bool as_device) {
  init_library();
  const auto &cd = m.Connect_Data;
  // An empty Client ID stays empty: the broker gives each such client its
  // own, so no converter can be thrown off.
  const std::string client_id = as_device || cd.ClientID.CString.empty()
                                    ? cd.ClientID.CString
                                    : cd.ClientID.CString + test_client_id_suffix;
  // An empty address stops the check before any library object is made.
  if (m.Server_Address.empty())
    return failed(BrokerCheck::Outcome::failed, Message(text_no_server_url));
  // An empty identifier is only allowed with a clean session; the broker
  // answers such a CONNECT with "identifier rejected".
  if (cd.ClientID.CString.empty() && cd.CleanSession == 0) {
    // This is answered without connecting, using refusal code 2, which broker_check_text words
    // like a real refusal.
    BrokerCheck r = failed(BrokerCheck::Outcome::refused);
    r.refusal_code = 2;
    return r;
  }
  Session s;
  // s is declared first, so it outlives the client that holds its address as user data.
  std::unique_ptr<mosquitto, decltype(&mosquitto_destroy)> mosq(
      mosquitto_new(client_id.empty() ? nullptr : client_id.c_str(), cd.CleanSession != 0, &s),
      &mosquitto_destroy);
  if (!mosq)
    return failed(BrokerCheck::Outcome::failed, system_error_message(errno));
  // MQTT 3.1.1 is set before connecting; broker_check_text words its five CONNACK refusal codes.
  mosquitto_int_option(mosq.get(), MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
  mosquitto_connect_with_flags_callback_set(mosq.get(), on_connect);
  mosquitto_publish_callback_set(mosq.get(), on_publish);
  mosquitto_disconnect_callback_set(mosq.get(), on_disconnect);
  mosquitto_log_callback_set(mosq.get(), on_log);

  if (!cd.Username.CString.empty())
    mosquitto_username_pw_set(mosq.get(), cd.Username.CString.c_str(),
                              cd.Password.CString.empty() ? nullptr : cd.Password.CString.c_str());
  // The will is set before connecting, because it travels in the CONNECT packet.
  if (cd.WillFlag != 0) {
    const std::string &payload = cd.Will.WillMessage.CString;
    int rc = mosquitto_will_set(mosq.get(), cd.Will.TopicName.CString.c_str(),
                                static_cast<int>(payload.size()), payload.data(), cd.Will.QoS,
                                cd.Will.Retained != 0);
    if (rc != MOSQ_ERR_SUCCESS)
      return failed(BrokerCheck::Outcome::failed,
                    placed("will", quoted_detail(mosquitto_strerror(rc))));
  }
  // Client authentication counts only when TLS is on.
  const bool tls = m.TLS_Flag != 0;
  const bool client_auth = tls && m.TLS_Client_Authentication != 0;
  if (tls) {
    Message error;
    Context ctx = make_context(m, error);
    // A context error is reported as tls_files, carrying make_context's message.
    if (!ctx)
      return failed(BrokerCheck::Outcome::tls_files, error);
    // The context is complete as it is: the library must not add its defaults.
    mosquitto_int_option(mosq.get(), MOSQ_OPT_SSL_CTX_WITH_DEFAULTS, 0);
    mosquitto_void_option(mosq.get(), MOSQ_OPT_SSL_CTX, ctx.get()); // takes its own reference
  }

  // The library refuses keep-alives of 1 to 4 seconds; the check is over long
  // before any keep-alive matters.
  int keepalive = cd.KeepAliveInterval;
  // For example, 3 becomes 5, while 0 (no keep-alive) stays 0.
  if (keepalive > 0 && keepalive < 5)
    keepalive = 5;
  // The thread-local findings survive from an earlier check on this thread, so they are reset
  // before the handshake can set them.
  verify_error = 0;
  alert_received = -1;
  certificate_asked = false;
  // errno is cleared so that a stale value is not taken as this call's cause.
  errno = 0;
  int rc = mosquitto_connect_async(mosq.get(), m.Server_Address.c_str(), m.Server_Port, keepalive);
  // MOSQ_ERR_EAI means the host name lookup failed.
  if (rc == MOSQ_ERR_EAI)
    return failed(BrokerCheck::Outcome::not_resolved);
  if (rc != MOSQ_ERR_SUCCESS)
    return classify_loop_error(rc, errno, s, tls, client_auth);

  // Each loop call waits up to 100 ms, so the cancel flag and the deadline are checked about that
  // often; an error that arrives together with a CONNACK does not count.
  const auto deadline = Clock::now() + std::chrono::seconds(timeout_seconds);
  while (!s.connack) {
    if (cancelled(cancel))
      return failed(BrokerCheck::Outcome::cancelled);
    if (Clock::now() >= deadline)
      return failed(BrokerCheck::Outcome::no_answer);
    errno = 0;
    rc = mosquitto_loop(mosq.get(), 100, 1);
    if (rc != MOSQ_ERR_SUCCESS && !s.connack)
      return classify_loop_error(rc, errno, s, tls, client_auth);
  }

  BrokerCheck r;
  r.as_device = as_device;
  r.client_id = client_id;
  // A nonzero CONNACK code is a refusal, and the result is returned without a disconnect.
  if (s.connack_rc != 0) {
    r.outcome = BrokerCheck::Outcome::refused;
    r.refusal_code = s.connack_rc;
    return r;
  }
  r.outcome = BrokerCheck::Outcome::connected;
  r.session_present = (s.connack_flags & 1) != 0;

  // The publish wait and the disconnect share one 2-second budget.
  const auto finish_by = Clock::now() + std::chrono::seconds(2);
  // Only a check run as the device sends the onconnect message, at QoS 0.
  if (as_device && m.onconnectFlag != 0) {
    const std::string &payload = m.onconnect.conn_message.CString;
    rc = mosquitto_publish(mosq.get(), &s.publish_mid, m.onconnect.topicName.CString.c_str(),
                           static_cast<int>(payload.size()), payload.data(), 0,
                           m.onconnect.reteined != 0);
    if (rc != MOSQ_ERR_SUCCESS)
      r.detail = quoted_detail(mosquitto_strerror(rc));
    // Loops until the callback marks the message sent, the budget runs out, the check is cancelled
    // or a loop call fails; published is true only in the first case.
    while (rc == MOSQ_ERR_SUCCESS && !s.publish_sent && Clock::now() < finish_by &&
           !cancelled(cancel))
      rc = mosquitto_loop(mosq.get(), 100, 1);
    r.published = s.publish_sent;
  }
  // Further loop calls send the DISCONNECT until the callback confirms it, the budget runs out or
  // the loop fails.
  if (mosquitto_disconnect(mosq.get()) == MOSQ_ERR_SUCCESS)
    while (!s.disconnected && Clock::now() < finish_by &&
           mosquitto_loop(mosq.get(), 100, 1) == MOSQ_ERR_SUCCESS) {
    }
  return r;
}

std::string broker_check_text(const BrokerCheck &c, const TMQTT &m, const TextTable &t,
                              int timeout_seconds) {
  using O = BrokerCheck::Outcome;
  const std::string host = m.Server_Address, port = std::to_string(m.Server_Port);
  switch (c.outcome) {
  case O::connected: {
    // A connection is reported with host and port, followed by whether the broker kept a session.
    std::string text = fill_text(t[1182], {host, port}) + "\n" + t[c.session_present ? 1183 : 1184];
    // A test under its own identifier adds a line naming that identifier, whose wording depends on
    // whether onconnect is set. Run as the device, a sent message adds a line naming its topic,
    // and an unsent one adds the detail.
    if (!c.as_device)
      text += "\n" + fill_text(t[m.onconnectFlag != 0 ? 1456 : 1455], {c.client_id});
    else if (c.published)
      text += "\n" + fill_text(t[1185], {m.onconnect.topicName.CString});
    else if (m.onconnectFlag != 0)
      text += "\n" + fill_text(t[1201], {compose(c.detail, t)});
    return text;
  }
  case O::refused:
    // Codes 1 to 5 are the refusals that MQTT 3.1.1 defines; any other code is shown as a number.
    switch (c.refusal_code) {
    case 1:
      return t[1189];
    case 2:
      return t[1188];
    case 3:
      return t[1190];
    case 4:
      return t[1450];
    case 5:
      return t[1451];
    default:
      return fill_text(t[1191], {std::to_string(c.refusal_code)});
    }
  case O::tls_failed:
    // Certificate findings are grouped into untrusted issuer or signature, a name or IP mismatch
    // (which names the host), and the validity period; any other finding shows OpenSSL's text.
    switch (c.certificate_error) {
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
    case X509_V_ERR_CERT_UNTRUSTED:
    case X509_V_ERR_CERT_SIGNATURE_FAILURE:
      return t[1192];
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH:
      return fill_text(t[1193], {host});
    case X509_V_ERR_CERT_HAS_EXPIRED:
    case X509_V_ERR_CERT_NOT_YET_VALID:
      return t[1194];
    default:
      return fill_text(t[1195], {compose(c.detail, t)});
    }
  case O::tls_files:
    return fill_text(t[1200], {compose(c.detail, t)});
  case O::tls_on_plain:
    return fill_text(t[1452], {host, port});
  case O::plain_on_tls:
    return fill_text(t[1453], {host, port});
  case O::client_cert_required:
    return t[1454];
  case O::no_answer:
    return fill_text(t[1196], {host, port, std::to_string(timeout_seconds)});
  case O::not_resolved:
    return fill_text(t[1197], {host});
  case O::not_listening:
    return fill_text(t[1198], {host, port});
  case O::cancelled:
    return t[1199];
  // failed falls through to the generic text with the detail, the same text used for an onconnect
  // message that was not sent.
  case O::failed:
    break;
  }
  return fill_text(t[1201], {compose(c.detail, t)});
}

} // namespace tessitor
