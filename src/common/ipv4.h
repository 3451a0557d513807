#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessitor {

struct SplitAddress {
  std::array<std::string, 4> parts; // each trimmed, as typed (" 010" gives "010")
  bool valid = false;
};

// Splits a dotted IPv4 address: three parts up to a '.', the fourth the whole
// rest. Valid exactly when all four parts are integers from 0 to 255.
SplitAddress Split_IP_Address(std::string_view text);
// Split_IP_Address(text).valid, without copying the parts.
bool is_ipv4_address(std::string_view text);

// The four values Split_IP_Address reads from `text`, nullopt when it is not
// valid. " 0127.0.0.1" is 127.0.0.1: every part is decimal, whatever a
// system resolver would make of leading zeros.
std::optional<std::array<std::uint8_t, 4>> ipv4_octets(std::string_view text);

// The four values written as "A.B.C.D", without leading zeros.
std::string dotted_address(const std::array<std::uint8_t, 4> &octets);

} // namespace tessitor
