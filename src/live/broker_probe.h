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

#include "i18n/text_table.h"
#include "image/mqtt_model.h"
#include "params/par_gen_document.h"

namespace tessitor {

constexpr int broker_check_timeout_seconds = 10;

// The broker part of the MQTT model as the converter would receive it, from
// the root of a loaded ParGen.xml or from values not saved yet. An error
// message when a certificate file exists but cannot be read.
std::optional<std::string> broker_model(pugi::xml_node root,
                                        const std::filesystem::path &certificates_dir, TMQTT &mqtt);
std::optional<std::string> broker_model(const ParGenDocument &document,
                                        const std::filesystem::path &certificates_dir, TMQTT &mqtt);

struct BrokerCheck {
  enum class Outcome {
    connected,
    refused,       // CONNACK with a return code other than 0
    tls_failed,    // the handshake failed
    tls_files,     // the certificate, key or key password cannot be used
    no_answer,     // nothing within the time-out
    not_resolved,  // the broker's name does not resolve
    not_listening, // the address refuses TCP connections on the port
    cancelled,
    failed, // anything else, with the library's words in detail
  };
  Outcome outcome = Outcome::failed;
  int refusal_code = 0;         // CONNACK return code when refused
  int certificate_error = 0;    // the verification error when the handshake failed
  bool session_present = false; // when connected
  bool published = false;       // the connection message went out
  std::string detail;

  bool ok() const { return outcome == Outcome::connected; }
};

BrokerCheck check_broker(const TMQTT &mqtt, int timeout_seconds = broker_check_timeout_seconds,
                         const std::atomic<bool> *cancel = nullptr);

// The outcome in the program's words, one sentence per line.
std::string broker_check_text(const BrokerCheck &check, const TMQTT &mqtt, const TextTable &texts,
                              int timeout_seconds = broker_check_timeout_seconds);

} // namespace tessitor
