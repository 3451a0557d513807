// Filling the numbered placeholders (%1, %2, ...) of a text-table entry, so a
// translation may put the values where its language wants them.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tessitor {

inline std::string fill_text(std::string_view pattern, std::initializer_list<std::string> values) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' &&
        pattern[i + 1] <= '9') {
      std::size_t n = static_cast<std::size_t>(pattern[i + 1] - '1');
      if (n < values.size()) {
        out += *(values.begin() + n);
        ++i;
        continue;
      }
    }
    out += pattern[i];
  }
  return out;
}

} // namespace tessitor
