// One ICMP echo request to a host, the only place that touches the network
// for the reachability check.
#pragma once

#include <chrono>
#include <string>

namespace tessitor {

enum class EchoReply {
  data,          // an echo reply carrying data came back
  no_data,       // no reply in time, or a reply without data
  error,         // the host cannot be used (not resolvable, no route, ...)
  not_permitted, // the system allows this program no ICMP socket
};

// The 24 data characters every echo request carries.
constexpr const char *Echo_Data = "abcdefghijklmnopqrstuvwa";
constexpr std::chrono::milliseconds Echo_Timeout{400};

// Sends one echo request (sequence number 0, Echo_Data as its data) to `host`
// (four decimal numbers as Split_IP_Address reads them; a name or any other
// text is an error, nothing is resolved) and waits up to `timeout` for the reply.
// On Linux it uses an unprivileged ICMP datagram socket where the system
// allows one (net.ipv4.ping_group_range), else a raw socket (root or
// CAP_NET_RAW); on Windows the system's ICMP service.
EchoReply echo_request(const std::string &host, std::chrono::milliseconds timeout = Echo_Timeout);

} // namespace tessitor
