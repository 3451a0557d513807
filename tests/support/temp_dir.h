#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace tessitor::test {

// A fresh folder under the system's temporary folder, removed with its
// content when the object goes.
class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir &) = delete;
  TempDir &operator=(const TempDir &) = delete;
  const std::filesystem::path &path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
  std::filesystem::path path_;
};

// Writes bytes to a file, creating its folders.
void write_file(const std::filesystem::path &path, std::string_view bytes);
std::string read_file_bytes(const std::filesystem::path &path);

} // namespace tessitor::test

namespace tessitor::test {

// A hash (64-bit FNV-1a) of every file under `dir`, by its path relative to
// it: two calls give equal maps exactly when no file was added, removed or
// changed in between (to the hash's odds).
std::map<std::string, std::uint64_t> folder_hashes(const std::filesystem::path &dir);

} // namespace tessitor::test
