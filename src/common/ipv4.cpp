#include "common/ipv4.h"

#include "common/text.h"

namespace tessitor {

SplitAddress Split_IP_Address(std::string_view text) {
  SplitAddress out;
  std::string rest = trim(text);
  for (int i = 0; i < 3; ++i) {
    auto dot = rest.find('.');
    if (dot == std::string::npos)
      return out;
    out.parts[i] = trim(std::string_view(rest).substr(0, dot));
    rest = trim(std::string_view(rest).substr(dot + 1));
  }
  out.parts[3] = rest;
  out.valid = true;
  for (const auto &p : out.parts) {
    std::int32_t v = to_int_or(p, 1000);
    if (v < 0 || v > 255)
      out.valid = false;
  }
  return out;
}

std::optional<std::array<std::uint8_t, 4>> ipv4_octets(std::string_view text) {
  SplitAddress split = Split_IP_Address(text);
  if (!split.valid)
    return std::nullopt;
  std::array<std::uint8_t, 4> out{};
  for (std::size_t i = 0; i < 4; ++i)
    out[i] = static_cast<std::uint8_t>(to_int_or(split.parts[i], 0));
  return out;
}

std::string dotted_address(const std::array<std::uint8_t, 4> &octets) {
  return std::to_string(octets[0]) + "." + std::to_string(octets[1]) + "." +
         std::to_string(octets[2]) + "." + std::to_string(octets[3]);
}

} // namespace tessitor
