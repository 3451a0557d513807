/*
 * Reads dotted IPv4 text into four trimmed parts and checks that each part is an integer from 0 to
 * 255. The split, the yes-or-no check and the octets all share this one split and check, so they
 * agree on every input. dotted_address writes four octets back as text.
 */
#include "common/ipv4.h"

#include "common/text.h"

namespace tessitor {

namespace {

// The parts of a dotted address as views into the text: three up to a '.',
// the fourth the whole rest, each trimmed; `count` is below 4 when a dot is
// missing.
struct AddressParts {
  std::array<std::string_view, 4> parts;
  int count = 0;
};

AddressParts address_parts(std::string_view text) {
  AddressParts out;
  // Spaces around the address and around each part are ignored: " 10 . 0.0.1 " gives "10", "0",
  // "0" and "1".
  std::string_view rest = trim_view(text);
  for (int i = 0; i < 3; ++i) {
    auto dot = rest.find('.');
    // Text after the last dot found is dropped here, so "1.2" gives count 1 with the single part
    // "1".
    if (dot == std::string_view::npos)
      return out;
    out.parts[static_cast<std::size_t>(i)] = trim_view(rest.substr(0, dot));
    out.count = i + 1;
    rest = trim_view(rest.substr(dot + 1));
  }
  out.parts[3] = rest;
  out.count = 4;
  return out;
}

bool valid_parts(const AddressParts &a) {
  if (a.count < 4)
    return false;
  for (std::string_view p : a.parts) {
    // The fallback of 1000 lies outside 0 to 255, so a part that to_int_or cannot read fails the
    // check.
    std::int32_t v = to_int_or(p, 1000);
    if (v < 0 || v > 255)
      return false;
  }
  return true;
}

} // namespace

SplitAddress Split_IP_Address(std::string_view text) {
  const AddressParts a = address_parts(text);
  SplitAddress out;
  // Parts that were not found stay empty strings.
  for (int i = 0; i < a.count; ++i)
    out.parts[static_cast<std::size_t>(i)] = std::string(a.parts[static_cast<std::size_t>(i)]);
  out.valid = valid_parts(a);
  return out;
}

bool is_ipv4_address(std::string_view text) {
  return valid_parts(address_parts(text));
}

std::optional<std::array<std::uint8_t, 4>> ipv4_octets(std::string_view text) {
  const AddressParts a = address_parts(text);
  if (!valid_parts(a))
    return std::nullopt;
  std::array<std::uint8_t, 4> out{};
  for (std::size_t i = 0; i < 4; ++i)
    out[i] = static_cast<std::uint8_t>(to_int_or(a.parts[i], 0));
  return out;
}

std::string dotted_address(const std::array<std::uint8_t, 4> &octets) {
  // std::to_string takes each octet as an integer, so 10 is written as "10" and not as a
  // character.
  return std::to_string(octets[0]) + "." + std::to_string(octets[1]) + "." +
         std::to_string(octets[2]) + "." + std::to_string(octets[3]);
}

} // namespace tessitor
