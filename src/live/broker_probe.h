// A trial connection to the configured MQTT broker, made the way the converter
// connects: the same address, port, connect data, will, credentials, TLS
// files and connection message, taken from ParGen.xml through the image
// builder's own parameter pass. It blocks the calling thread (at most the
// time-out, plus name resolution) and can be cancelled from another thread.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <pugixml.hpp>

#include "common/check_result.h"
#include "i18n/text_table.h"
#include "image/mqtt_model.h"
#include "params/par_gen_document.h"

struct mosquitto;

namespace tessitor {

constexpr int broker_check_timeout_seconds = 10;

// The broker part of the MQTT model as the converter would receive it, from
// the root of a loaded ParGen.xml or from values not saved yet. An error
// message when a certificate file exists but cannot be read.
std::optional<Message> broker_model(pugi::xml_node root,
                                    const std::filesystem::path &certificates_dir, TMQTT &mqtt);
std::optional<Message> broker_model(const ParGenDocument &document,
                                    const std::filesystem::path &certificates_dir, TMQTT &mqtt);

// The communication window's OK checks of the keys the broker test uses (the
// broker, its connect data, will, credentials, connection message and TLS);
// the other keys take no part, so a fault elsewhere does not stop the test.
// The test sends nothing that OK would refuse.
CheckResult broker_keys_check(const ParGenDocument &document, const TextTable &texts);

// What the test appends to the Client ID when it does not connect as the
// converter, so that a converter connected now is not thrown off the broker.
constexpr const char *test_client_id_suffix = "-test";

struct BrokerCheck {
  enum class Outcome {
    connected,
    refused,              // CONNACK with a return code other than 0
    tls_failed,           // the handshake failed
    tls_files,            // the certificate, key or key password cannot be used
    no_answer,            // nothing within the time-out
    not_resolved,         // the broker's name does not resolve
    not_listening,        // the address refuses TCP connections on the port
    tls_on_plain,         // TLS asked for, but the port answered the handshake without TLS
    plain_on_tls,         // no TLS asked for, and the port closed the connection unanswered
    client_cert_required, // the broker asks for a client certificate none was sent
    cancelled,
    failed, // anything else, with the library's words in detail
  };
  Outcome outcome = Outcome::failed;
  int refusal_code = 0;         // CONNACK return code when refused
  int certificate_error = 0;    // the verification error when the handshake failed
  bool session_present = false; // when connected
  bool published = false;       // the connection message went out
  bool as_device = false;       // connected with the converter's own Client ID
  std::string client_id;        // the Client ID the test connected with
  Message detail;

  bool ok() const { return outcome == Outcome::connected; }
};

// Connects to the broker and disconnects. By default the test leaves a live
// converter alone: it connects with the Client ID followed by "-test" and
// publishes no connection message. `as_device` connects with the converter's
// own Client ID and publishes its connection message, as the converter does:
// a converter connected under that ID is disconnected by the broker, and a
// retained connection message replaced.
BrokerCheck check_broker(const TMQTT &mqtt, int timeout_seconds = broker_check_timeout_seconds,
                         const std::atomic<bool> *cancel = nullptr, bool as_device = false);

// The outcome in the program's words, one sentence per line.
std::string broker_check_text(const BrokerCheck &check, const TMQTT &mqtt, const TextTable &texts,
                              int timeout_seconds = broker_check_timeout_seconds);

// Why a connection failed (every outcome but `connected`), as the sentence
// broker_check_text shows: a text number and its values.
Message broker_failure_text(const BrokerCheck &check, const TMQTT &mqtt,
                            int timeout_seconds = broker_check_timeout_seconds);

// The client both the test and the twin connect with, set up one way from
// the MQTT model: protocol 3.1.1, Client ID, clean session, user and password,
// will, the TLS context (trusted certificates, host check, client certificate
// and key), keep-alive. Every libmosquitto callback receives the BrokerClient
// as its object; `owner` carries the caller's own state.
struct BrokerClient {
  std::unique_ptr<mosquitto, void (*)(mosquitto *)> mosq{nullptr, nullptr};
  std::string client_id;
  int keepalive = 0; // seconds, as the library accepts it
  bool tls = false, client_auth = false;
  std::string last_error; // the library's last error line
  void *owner = nullptr;
};

// The Client ID to connect with: the converter's own when as_device, else the
// ID followed by `suffix`; an empty ID stays empty (the broker gives each
// such client its own, so no converter can be thrown off).
std::string broker_client_id(const TMQTT &mqtt, bool as_device, const char *suffix);

// Sets the client up; the failure (no Server URL, an empty ID without clean
// session, unusable TLS files, a will the library refuses) when it cannot.
std::optional<BrokerCheck> make_broker_client(const TMQTT &mqtt, const std::string &client_id,
                                              BrokerClient &client);

// Starts connecting without waiting for the broker's answer; the failure
// when it cannot even start (a name that does not resolve, a refused port).
std::optional<BrokerCheck> start_broker_connection(BrokerClient &client, const TMQTT &mqtt);

// A libmosquitto error while connecting (rc and the errno of that moment),
// classified as the test classifies it.
BrokerCheck broker_connection_failure(const BrokerClient &client, int rc, int err);

} // namespace tessitor
