#include "update/reachability.h"

#include <thread>

#include "common/ipv4.h"

namespace tessitor {

PingHooks default_ping_hooks() {
  PingHooks hooks;
  hooks.echo = [](const std::string &host) { return echo_request(host, Echo_Timeout); };
  hooks.now = [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
  };
  hooks.sleep = [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); };
  return hooks;
}

PingOutcome Send_Ping(const std::string &host, const PingHooks &hooks) {
  PingOutcome out;
  const auto start = hooks.now();
  int count = 0;
  // The address is read as the dialog shows it, four decimal numbers
  // ("0127.0.0.1" is 127.0.0.1); what is not one is an address that cannot
  // be used, and nothing is sent. Blanks around the parts stay in what is
  // written for the updater.
  const auto octets = ipv4_octets(host);
  if (!octets)
    return out;
  const std::string target = dotted_address(*octets);
  do {
    const auto attempt = hooks.now();
    switch (hooks.echo(target)) {
    case EchoReply::data:
      out.ping_res = 1;
      break;
    case EchoReply::no_data:
      out.ping_res = 2;
      break;
    case EchoReply::error:
      out.answered = false;
      return out;
    case EchoReply::not_permitted:
      out.answered = false;
      out.not_permitted = true;
      return out;
    }
    // The reply has already been taken; this pause lets the window repaint
    // between attempts.
    do {
      hooks.sleep(Ping_Pause);
    } while (out.ping_res == 0 && hooks.now() - attempt <= Echo_Timeout);
    if (out.ping_res == 1 && ++count >= 2)
      break;
  } while (hooks.now() - start <= Ping_Check_Limit);
  out.answered = out.ping_res == 1;
  return out;
}

PingMessage ping_failure_message(const PingOutcome &outcome, const TextTable &texts) {
  if (outcome.not_permitted)
    return {false, texts[1038]};
  if (outcome.ping_res == 2)
    return {true, texts[1036]};
  return {false, texts[1037]};
}

std::string join_ip_fields(const std::string &ip1, const std::string &ip2, const std::string &ip3,
                           const std::string &ip4) {
  return ip1 + "." + ip2 + "." + ip3 + "." + ip4;
}

} // namespace tessitor
