#include "update/echo_request.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#include "common/ipv4.h"

#ifdef _WIN32
// winsock2.h before windows.h; iphlpapi.h before icmpapi.h.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <windows.h>

#include <iphlpapi.h>

#include <icmpapi.h>
#else
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace tessitor {

namespace {

constexpr std::size_t data_size = 24;

// The address is taken as four decimal values and never handed to a
// resolver: a resolver reads "0127.0.0.1" as octal and would ping 87.0.0.1.
std::optional<in_addr> resolve(const std::string &host) {
  auto octets = ipv4_octets(host);
  if (!octets)
    return std::nullopt;
  in_addr address{};
  std::memcpy(&address, octets->data(), 4); // already in network order
  return address;
}

} // namespace

#ifdef _WIN32

EchoReply echo_request(const std::string &host, std::chrono::milliseconds timeout) {
  static const bool winsock_ready = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  if (!winsock_ready)
    return EchoReply::error;
  std::optional<in_addr> address = resolve(host);
  if (!address)
    return EchoReply::error;
  HANDLE icmp = IcmpCreateFile();
  if (icmp == INVALID_HANDLE_VALUE)
    return EchoReply::error;
  char request[data_size];
  std::memcpy(request, Echo_Data, data_size);
  // Room for one reply, its data and an ICMP error message, as the service
  // asks.
  std::array<unsigned char, sizeof(ICMP_ECHO_REPLY) + data_size + 8 + 64> reply{};
  DWORD replies = IcmpSendEcho(icmp, address->S_un.S_addr, request, WORD(data_size), nullptr,
                               reply.data(), DWORD(reply.size()), DWORD(timeout.count()));
  DWORD failure = replies == 0 ? GetLastError() : 0;
  IcmpCloseHandle(icmp);
  if (replies == 0)
    return failure == IP_REQ_TIMED_OUT || failure == ERROR_TIMEOUT ? EchoReply::no_data
                                                                   : EchoReply::error;
  const auto *echo = reinterpret_cast<const ICMP_ECHO_REPLY *>(reply.data());
  return echo->Status == IP_SUCCESS && echo->DataSize > 0 ? EchoReply::data : EchoReply::no_data;
}

#else

namespace {

class Socket {
public:
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() {
    if (fd_ >= 0)
      close(fd_);
  }
  Socket(const Socket &) = delete;
  Socket &operator=(const Socket &) = delete;
  int fd() const { return fd_; }

private:
  int fd_;
};

std::uint16_t checksum(const unsigned char *bytes, std::size_t size) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i + 1 < size; i += 2)
    sum += std::uint32_t(bytes[i] << 8 | bytes[i + 1]);
  if (size % 2)
    sum += std::uint32_t(bytes[size - 1] << 8);
  while (sum >> 16)
    sum = (sum & 0xFFFF) + (sum >> 16);
  return std::uint16_t(~sum);
}

bool refused_by_policy(int error) {
  return error == EPERM || error == EACCES || error == EPROTONOSUPPORT || error == ESOCKTNOSUPPORT;
}

} // namespace

EchoReply echo_request(const std::string &host, std::chrono::milliseconds timeout) {
  std::optional<in_addr> address = resolve(host);
  if (!address)
    return EchoReply::error;

  // An ICMP datagram socket needs no privilege where the system's
  // ping_group_range admits our group; a raw socket needs root or
  // CAP_NET_RAW.
  bool raw = false;
  int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
  if (fd < 0) {
    raw = true;
    fd = socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
  }
  if (fd < 0)
    return refused_by_policy(errno) ? EchoReply::not_permitted : EchoReply::error;
  Socket sock(fd);

  // A raw socket sees every echo reply that reaches the machine: the
  // identifier tells ours from those of other programs. A datagram socket
  // gets its identifier from the system and only its own replies.
  static std::atomic<unsigned> counter{0};
  const std::uint16_t id = std::uint16_t(unsigned(getpid()) * 257u + counter++);
  std::array<unsigned char, 8 + data_size> packet{};
  packet[0] = 8; // echo request, code 0
  packet[4] = std::uint8_t(id >> 8);
  packet[5] = std::uint8_t(id);
  // packet[6..7]: sequence number 0
  std::memcpy(packet.data() + 8, Echo_Data, data_size);
  const std::uint16_t sum = checksum(packet.data(), packet.size());
  packet[2] = std::uint8_t(sum >> 8);
  packet[3] = std::uint8_t(sum);

  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr = *address;
  if (sendto(sock.fd(), packet.data(), packet.size(), 0, reinterpret_cast<const sockaddr *>(&to),
             sizeof(to)) < 0)
    return EchoReply::error;

  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::array<unsigned char, 2048> buffer{};
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
      return EchoReply::no_data;
    pollfd p{sock.fd(), POLLIN, 0};
    int ready = poll(&p, 1, int(left.count()));
    if (ready < 0 && errno == EINTR)
      continue;
    if (ready <= 0)
      return EchoReply::no_data;
    sockaddr_in from{};
    socklen_t from_size = sizeof(from);
    ssize_t got = recvfrom(sock.fd(), buffer.data(), buffer.size(), 0,
                           reinterpret_cast<sockaddr *>(&from), &from_size);
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN)
        continue;
      return EchoReply::no_data; // an ICMP error for our request: no answer
    }
    const unsigned char *icmp = buffer.data();
    std::size_t size = std::size_t(got);
    if (raw) {
      std::size_t header = std::size_t(buffer[0] & 0x0F) * 4;
      if (size < header + 8)
        continue;
      icmp += header;
      size -= header;
    }
    if (size < 8 || icmp[0] != 0 || from.sin_addr.s_addr != address->s_addr)
      continue; // not an echo reply from the host
    if (icmp[6] != 0 || icmp[7] != 0)
      continue;
    if (raw && (icmp[4] != std::uint8_t(id >> 8) || icmp[5] != std::uint8_t(id)))
      continue;
    return size > 8 ? EchoReply::data : EchoReply::no_data;
  }
}

#endif

} // namespace tessitor
