// What the fuzz targets share: one scratch folder per process for targets
// whose reader takes a path, and the input split into parts.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace tessitor::fuzz {

// Removed when the process ends normally; a crash leaves it for a look.
class ScratchDir {
public:
  ScratchDir() {
    std::string name = (std::filesystem::temp_directory_path() / "tessitor-fuzz-XXXXXX").string();
    if (!::mkdtemp(name.data()))
      std::abort();
    path_ = name;
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path &path() const { return path_; }

private:
  std::filesystem::path path_;
};

inline const std::filesystem::path &scratch() {
  static ScratchDir dir;
  return dir.path();
}

inline void write_bytes(const std::filesystem::path &path, std::string_view bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out)
    std::abort();
}

// The parts of an input joined by the separator line the seeds use.
inline std::vector<std::string_view> split_parts(std::string_view input, std::size_t count) {
  static constexpr std::string_view separator = "\n----8<----\n";
  std::vector<std::string_view> parts;
  while (parts.size() + 1 < count) {
    const std::size_t at = input.find(separator);
    if (at == std::string_view::npos)
      break;
    parts.push_back(input.substr(0, at));
    input.remove_prefix(at + separator.size());
  }
  parts.push_back(input);
  parts.resize(count);
  return parts;
}

inline std::string_view as_text(const std::uint8_t *data, std::size_t size) {
  return {reinterpret_cast<const char *>(data), size};
}

} // namespace tessitor::fuzz
