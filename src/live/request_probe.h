// A trial SNMP request to one agent, made the way the converter sends the
// request of one row: the row is read by the image builder's own request pass
// (defaults, version, credentials and security bits included) and sent with
// net-snmp to the agent's address. It blocks the calling thread (at most the
// time-out) and can be cancelled from another thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "common/check_result.h"
#include "grid/grid.h"
#include "i18n/text_table.h"
#include "image/snmp_area.h"

namespace tessitor {

constexpr int request_check_timeout_seconds = 5;
constexpr int snmp_agent_port = 161;

// One request as the converter holds it, with its texts.
struct SnmpRequestSpec {
  SNMP_Request record;
  std::string oid, credential, auth_pass, priv_pass;
  std::string agent() const; // the dotted address the converter sends to
  bool is_int() const { return (record.Flags & snmp_flag::Type_Int) != 0; }
};

// The request of a `row` element of SNMP_Manager.xml, or of row `row`
// (1-based) of the request grid. The row is taken as enabled: the check is
// for the request itself. An error text when the request pass refuses it.
std::optional<SnmpRequestSpec> request_spec(pugi::xml_node row, Message *error = nullptr);
std::optional<SnmpRequestSpec> request_spec(const Grid &grid, int row, Message *error = nullptr);

// The request window's OK checks of row `row` (1-based) of the request grid,
// taken as enabled and on its own (a duplicate of another row is no fault
// of the request itself). The fault names the row as the grid numbers it.
// The test sends nothing that OK would refuse.
CheckResult request_row_check(const Grid &grid, int row, const TextTable &texts);

struct SnmpValue {
  std::string type;   // "INTEGER", "OCTET STRING", "Counter32", ...
  std::string text;   // the value as shown
  std::string octets; // the bytes of a string value
  std::optional<double> number;
};

struct RequestCheck {
  enum class Outcome {
    answered,       // GET: a value came back
    set_done,       // SET: the agent took the value
    no_answer,      // time-out (also a wrong community: agents stay silent)
    no_such_object, // unknown OID
    auth_failed,    // version 3 user, authentication or privacy refused
    set_refused,    // the agent answered the SET with an error
    snmp_error,     // any other error, in detail
    cancelled,
    not_stored,    // GET: a value came back that the converter cannot store for the row
    value_refused, // SET: the value cannot be sent for the row's type; nothing was sent
    port_closed,   // time-out from an address of this machine where nothing uses the port
  };
  Outcome outcome = Outcome::snmp_error;
  SnmpValue value;
  Message detail;
  int port = snmp_agent_port; // the agent's UDP port the request went to
  bool ok() const { return outcome == Outcome::answered || outcome == Outcome::set_done; }
};

// Sends the GET, or the SET of `set_value` when given, to the request's
// agent on `port`. A SET value an Int row cannot send (not a whole number
// that fits an INTEGER) is refused before anything is sent. A GET whose answer
// the converter cannot store for the row (text for an Int or converted row)
// is no success.
RequestCheck check_request(const SnmpRequestSpec &target,
                           const std::optional<std::string> &set_value = std::nullopt,
                           int port = snmp_agent_port,
                           int timeout_seconds = request_check_timeout_seconds,
                           const std::atomic<bool> *cancel = nullptr);

struct StoredValue {
  std::vector<std::uint8_t> bytes; // what lands in the internal data array
  bool truncated = false;          // the value needs more bytes than the row has
  bool not_number = false;         // a conversion or Int row got text that is no number
};

// The bytes the converter stores for an answer, after the row's conversion
// and byte count: integers and converted values little-endian in Num Bytes
// bytes ("Float" as a 4-byte IEEE single, "Float * 10" and "Float * 100" as
// the rounded integer), strings as their first Num Bytes bytes, zero-padded.
StoredValue stored_value(const SnmpValue &value, const SnmpRequestSpec &target);

// The outcome in the program's words, one sentence per line.
std::string request_check_text(const RequestCheck &check, const SnmpRequestSpec &target,
                               const TextTable &texts,
                               int timeout_seconds = request_check_timeout_seconds);

} // namespace tessitor
