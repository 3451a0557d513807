#pragma once

#include <array>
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

} // namespace tessitor
