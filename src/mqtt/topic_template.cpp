#include "mqtt/topic_template.h"

#include <algorithm>

#include "common/text.h"

namespace tessitor {

std::optional<ByteRange> Template_Byte_Range(std::string_view text) {
  auto bounds = template_byte_bounds(text);
  if (!bounds)
    return std::nullopt;
  return ByteRange{static_cast<std::uint32_t>(bounds->first),
                   static_cast<std::uint32_t>(bounds->last - bounds->first + 1)};
}

std::optional<ByteBounds> template_byte_bounds(std::string_view text) {
  std::size_t open = text.find('@');
  if (open == std::string_view::npos || text.find('@', open + 1) == std::string_view::npos)
    return std::nullopt;
  bool any = false;
  std::int64_t smallest_first = 0;
  std::int64_t largest_first = 0, largest_second = 0;
  while (open != std::string_view::npos) {
    std::size_t close = text.find('@', open + 1);
    if (close == std::string_view::npos)
      break; // an at sign without its closing one opens no reference
    // The character right after the opening at sign names the area; skip it.
    // Characters count as UTF-16 code units: a letter such as "é" is skipped
    // whole, while of a character outside the BMP only the first half goes
    // and the second half spoils the number behind it.
    std::string_view ref;
    bool spoiled = false;
    if (close > open + 1) {
      const auto lead = static_cast<unsigned char>(text[open + 1]);
      std::size_t skip = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
      skip = std::min(skip, close - open - 1);
      spoiled = lead >= 0xF0;
      ref = text.substr(open + 1 + skip, close - open - 1 - skip);
    }
    std::int64_t first = 0, second = 0;
    std::size_t dot = ref.find('.');
    if (dot == std::string_view::npos) {
      second = spoiled ? 0 : to_int_or(trim_view(ref), 0);
    } else {
      first = spoiled ? 0 : to_int_or(trim_view(ref.substr(0, dot)), 0);
      second = to_int_or(trim_view(ref.substr(dot + 1)), 0);
    }
    if (second > 0) {
      if (!any || first < smallest_first)
        smallest_first = first;
      if (!any || first > largest_first) {
        largest_first = first;
        largest_second = second;
      }
      any = true;
    }
    open = text.find('@', close + 1);
  }
  if (!any)
    return std::nullopt;
  return ByteBounds{smallest_first / 8, (largest_first + largest_second) / 8};
}

} // namespace tessitor
