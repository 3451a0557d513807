// Little-endian stores and loads into byte buffers; every multi-byte integer
// of both images is little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tessitor {

inline void put_u8(std::uint8_t *at, std::uint32_t v) {
  at[0] = static_cast<std::uint8_t>(v);
}
inline void put_u16(std::uint8_t *at, std::uint32_t v) {
  at[0] = static_cast<std::uint8_t>(v);
  at[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void put_u32(std::uint8_t *at, std::uint32_t v) {
  at[0] = static_cast<std::uint8_t>(v);
  at[1] = static_cast<std::uint8_t>(v >> 8);
  at[2] = static_cast<std::uint8_t>(v >> 16);
  at[3] = static_cast<std::uint8_t>(v >> 24);
}
// An integer stored with its own width (1, 2 or 4 bytes), keeping the low bits.
template <class T> void put_le(std::uint8_t *at, T v) {
  static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4);
  if constexpr (sizeof(T) == 1)
    put_u8(at, static_cast<std::uint32_t>(v));
  else if constexpr (sizeof(T) == 2)
    put_u16(at, static_cast<std::uint32_t>(v));
  else
    put_u32(at, static_cast<std::uint32_t>(v));
}
inline std::uint32_t get_u16(const std::uint8_t *at) {
  return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8;
}
inline std::uint32_t get_u32(const std::uint8_t *at) {
  return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
         static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

} // namespace tessitor
