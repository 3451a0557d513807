// A trial connection to the configured MQTT broker, made the way the converter
// connects: the same address, port, connect data, will, credentials, TLS
// files and connection message, taken from ParGen.xml through the image
// builder's own parameter pass. It blocks the calling thread (at most the
// time-out, plus name resolution) and can be cancelled from another thread.
#pragma once

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>

#include <pugixml.hpp>

#include "common/check_result.h"
#include "i18n/text_table.h"
#include "image/mqtt_model.h"
#include "params/par_gen_document.h"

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

} // namespace tessitor
