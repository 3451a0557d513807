// Paths to and from UTF-8 text, the same on every platform.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tessitor {

inline std::filesystem::path path_from_utf8(std::string_view text) {
  return std::filesystem::path(
      std::u8string(reinterpret_cast<const char8_t *>(text.data()), text.size()));
}

inline std::string utf8_from_path(const std::filesystem::path &path) {
  std::u8string s = path.u8string();
  return std::string(reinterpret_cast<const char *>(s.data()), s.size());
}

} // namespace tessitor
