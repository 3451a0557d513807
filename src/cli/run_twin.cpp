// `run` itself: the configuration checked and built as `build` does, then the
// twin run with its events printed. Linked into tessitor-live only.
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/update_step.h"
#include "cli/commands.h"
#include "common/product.h"
#include "common/text.h"
#include "i18n/text_table.h"
#include "twin/twin.h"
#include "twin/twin_values.h"

namespace tessitor::cli {

namespace {

// Set by Ctrl+C (and SIGTERM); the twin's loop looks at it at least every
// 100 ms.
std::atomic<bool> stop_requested{false};

// Only stores to the atomic flag. The twin's loop, not the handler, acts on it.
extern "C" void on_stop_signal(int) {
  stop_requested.store(true);
}

// An --agent-port value: "PORT" for every agent, or "ADDRESS=PORT".
bool read_agent_port(const std::string &value, TwinOptions &options, std::string &error) {
  const std::size_t eq = value.find('=');
  const std::string address = eq == std::string::npos ? "" : trim(value.substr(0, eq));
  const std::string port_text = trim(eq == std::string::npos ? value : value.substr(eq + 1));
  const auto port = parse_int32(port_text);
  // The port is checked before the address, so "x=0" is reported as a bad port.
  if (!port || *port < 1 || *port > 65535) {
    error = "--agent-port " + value + ": the port must be a number from 1 to 65535";
    return false;
  }
  if (eq == std::string::npos) {
    options.agent_port = *port;
    return true;
  }
  in_addr parsed{};
  // inet_pton returns 1 only for a valid IPv4 text. 0 (not an address) and -1 both lead to the
  // refusal.
  if (inet_pton(AF_INET, address.c_str(), &parsed) != 1) {
    error = "--agent-port " + value + ": \"" + address + "\" is no dotted IPv4 address";
    return false;
  }
  char normal[INET_ADDRSTRLEN];
  // The key is the text inet_ntop writes for the parsed address. A later value for the same key
  // replaces the earlier one.
  inet_ntop(AF_INET, &parsed, normal, sizeof normal);
  options.agent_ports[normal] = *port;
  return true;
}

std::string printable(const std::string &text) {
  // Text that is not valid UTF-8 is taken as CP1252 and converted, so topics and payloads always
  // print as UTF-8.
  return is_valid_utf8(text) ? text : cp1252_to_utf8(text);
}

std::string event_line(const TwinEvent &e, const TextTable &texts) {
  char head[64];
  // The time is 9 characters wide with 3 decimals and the kind is left-aligned in 9, so columns
  // line up: time 2.5 gives "    2.500".
  std::snprintf(head, sizeof head, "%9.3f %-9s", e.time,
                std::string(twin_event_kind_name(e.kind)).c_str());
  std::string line = head;
  // " -" stands in the table/row column for events that have no row, keeping the columns in place.
  line += e.row.has_row()
              ? " " + std::string(twin_table_name(e.row.table)) + " " + std::to_string(e.row.row)
              : std::string(" -");
  if (e.position >= 0)
    line += " @" + std::to_string(e.position);
  if (!e.bytes.empty())
    line += " [" + twin_hex(e.bytes.data(), e.bytes.size()) + "]";
  if (!e.topic.empty())
    line += " " + printable(e.topic);
  // Publish and receive events print their payload even when it is empty, so an empty message
  // shows as "".
  if (!e.payload.empty() || e.kind == TwinEventKind::publish || e.kind == TwinEventKind::receive)
    line += " " + json_quote(printable(e.payload));
  const std::string detail = twin_event_detail(e, texts);
  if (!detail.empty())
    line += ": " + detail;
  return line;
}

// The same fields as event_line, under the same conditions. A field that event_line leaves out is
// absent from the object, and bytes are written as a number array.
std::string event_json(const TwinEvent &e, const TextTable &texts) {
  char time[32];
  std::snprintf(time, sizeof time, "%.3f", e.time);
  std::string out = std::string("{\"time\":") + time +
                    ",\"kind\":" + json_quote(std::string(twin_event_kind_name(e.kind)));
  if (e.row.has_row())
    out += ",\"table\":" + json_quote(std::string(twin_table_name(e.row.table))) +
           ",\"row\":" + std::to_string(e.row.row);
  if (e.position >= 0)
    out += ",\"position\":" + std::to_string(e.position);
  if (!e.bytes.empty()) {
    out += ",\"bytes\":[";
    for (std::size_t i = 0; i < e.bytes.size(); ++i)
      out += (i ? "," : "") + std::to_string(e.bytes[i]);
    out += "]";
  }
  if (!e.topic.empty())
    out += ",\"topic\":" + json_quote(printable(e.topic));
  if (!e.payload.empty() || e.kind == TwinEventKind::publish || e.kind == TwinEventKind::receive)
    out += ",\"payload\":" + json_quote(printable(e.payload));
  const std::string detail = twin_event_detail(e, texts);
  if (!detail.empty())
    out += ",\"detail\":" + json_quote(detail);
  return out + "}";
}

} // namespace

// Exit status: 2 for a bad --agent-port value or an image the twin rejects, build's own status
// when the check or build fails, then 0 for a clean run, 1 when unreachable, and 2 otherwise.
int run_twin(const RunRequest &request) {
  TextTable texts;
  Fill_English_Texts(texts);
  TwinOptions options;
  options.as_device = request.as_device;
  options.trap_port = request.trap_port;
  for (const std::string &value : request.agent_ports) {
    std::string error;
    if (!read_agent_port(value, options, error)) {
      std::cerr << error << '\n';
      return 2;
    }
  }

  // Refused exactly as `build` refuses: the device would never get these.
  UpdateStepOutcome built = check_and_build_images(request.dir, texts);
  if (!built.ok()) {
    std::cerr << built.message << '\n';
    // The build step supplies its own status, so `run` ends as `build` would on the same
    // configuration.
    return built.exit_status;
  }
  Twin twin({built.images.bank1, built.images.bank2, built.images.request_rows}, options);
  // The twin may reject the built images before anything is sent. That is reported with the fault
  // text and status 2.
  if (auto fault = twin.image_fault()) {
    std::cerr << fill_text(texts[1372], {*fault}) << '\n';
    return 2;
  }

  if (request.as_device)
    std::cerr << fill_text(texts[1369], {twin.client_id()}) << '\n';
  std::cerr << fill_text(texts[1371], {request.dir, twin.client_id()}) << '\n';

  // Cleared before the handlers are installed, so a stop from an earlier run in this process
  // cannot end this one at once.
  stop_requested.store(false);
  std::signal(SIGINT, on_stop_signal);
  std::signal(SIGTERM, on_stop_signal);
  std::optional<std::chrono::milliseconds> duration;
  if (request.seconds)
    duration = std::chrono::milliseconds(static_cast<long long>(*request.seconds * 1000.0));
  const bool as_json = request.json;
  TwinRunOutcome outcome = twin.run(stop_requested, duration, [&](const TwinEvent &e) {
    std::cout << (as_json ? event_json(e, texts) : event_line(e, texts)) << '\n';
    // Flushed after each event, so a pipe or log sees events as they happen, not when the buffer
    // fills.
    std::cout.flush();
  });
  // Default handlers come back after the run, so a later Ctrl+C ends the process normally.
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  switch (outcome) {
  case TwinRunOutcome::clean:
    return 0;
  case TwinRunOutcome::unreachable:
    return 1;
  case TwinRunOutcome::bad_images:
    break;
  }
  // bad_images and any other outcome end with 2.
  return 2;
}

} // namespace tessitor::cli
