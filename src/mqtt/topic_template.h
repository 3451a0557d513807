// The byte references of a subscribe topic's input template ("@Xa.b@": bit a,
// b bits long, in the converter's internal data array), read the one way the
// window's check and the image builder share.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tessitor {

struct ByteRange {
  std::uint32_t first = 0;
  std::uint32_t count = 0;
};
// The bytes of the internal data array that a subscribe template's "@Xa.b@"
// references cover, or nothing when no reference has a second number above 0.
std::optional<ByteRange> Template_Byte_Range(std::string_view text);

// The same range before it is stored: first and last byte as signed numbers,
// so a check can tell a range that would wrap in the 32-bit fields.
struct ByteBounds {
  std::int64_t first = 0;
  std::int64_t last = 0;
};
std::optional<ByteBounds> template_byte_bounds(std::string_view text);

} // namespace tessitor
