// The reachability check of the update dialog: echo requests to the device
// until it has answered twice or 5000 ms have passed.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "i18n/text_table.h"
#include "update/echo_request.h"

namespace tessitor {

constexpr std::chrono::milliseconds Ping_Check_Limit{5000};
constexpr std::chrono::milliseconds Ping_Pause{10};

// What the check needs from the outside world, so that it can run against a
// scripted device and a simulated clock.
struct PingHooks {
  std::function<EchoReply(const std::string &host)> echo; // one echo request
  std::function<std::chrono::milliseconds()> now;         // a monotonic clock
  std::function<void(std::chrono::milliseconds)> sleep;   // a pause (the window repaints)
};

// The real network, the steady clock and a plain sleep.
PingHooks default_ping_hooks();

struct PingOutcome {
  bool answered = false;      // the last echo request was answered with data
  int ping_res = 0;           // 0 none yet, 1 reply with data, 2 no reply or no data
  bool not_permitted = false; // the system allows no echo request at all
};

// Sends echo requests to `host` until two have been answered with data, or
// until more than 5000 ms have passed since the start. `host` is read as
// Split_IP_Address reads it and the echo goes to those four values, written
// without leading zeros; a text that is not such an address sends nothing and
// is unanswered with ping_res 0. An error ends the check at once, unanswered;
// ping_res keeps its last value.
PingOutcome Send_Ping(const std::string &host, const PingHooks &hooks);

struct PingMessage {
  bool warning = false; // else an error
  std::string text;
};

// The message of a failed check: "Device Not Found!" (a warning) when the
// device did not answer, "Error!!! Check the Ip Address" when the address
// could not be used, and a message of its own when the system refuses echo
// requests, which is no fault of the address.
PingMessage ping_failure_message(const PingOutcome &outcome, const TextTable &texts);

// The host the check pings: the four address field texts joined with ".".
std::string join_ip_fields(const std::string &ip1, const std::string &ip2, const std::string &ip3,
                           const std::string &ip4);

} // namespace tessitor
