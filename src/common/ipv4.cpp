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

} // namespace tessitor
