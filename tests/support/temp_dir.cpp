/*
 * Makes a uniquely named folder under the system temporary folder and removes it with its content
 * on destruction, and offers helpers to write and read whole files as bytes and to hash every file
 * under a folder so tests can see whether a folder changed.
 */
#include "support/temp_dir.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace tessitor::test {

TempDir::TempDir() {
  std::random_device rd;
  // The name joins two random numbers; create_directory returns false when the name already
  // exists, so another is tried, up to 100, before throwing.
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto p = std::filesystem::temp_directory_path() /
             ("tessitor-test-" + std::to_string(rd()) + std::to_string(rd()));
    if (std::filesystem::create_directory(p)) {
      path_ = p;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ec;
  // Gives the owner full rights on the folder first so a test that took them away does not stop
  // the removal; the error_code overloads keep the destructor from throwing.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

void write_file(const std::filesystem::path &path, std::string_view bytes) {
  if (path.has_parent_path())
    std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out)
    throw std::runtime_error("cannot write " + path.string());
}

// A file that cannot be opened reads as an empty string.
std::string read_file_bytes(const std::filesystem::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::map<std::string, std::uint64_t> folder_hashes(const std::filesystem::path &dir) {
  std::map<std::string, std::uint64_t> hashes;
  for (const auto &entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file())
      continue;
    // Standard 64-bit FNV-1a: start from the offset basis, and for each byte XOR it in, then
    // multiply by the FNV prime.
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : read_file_bytes(entry.path())) {
      h ^= c;
      h *= 1099511628211ull;
    }
    // Keys use '/' between path parts, whatever the platform.
    hashes[entry.path().lexically_relative(dir).generic_string()] = h;
  }
  return hashes;
}

} // namespace tessitor::test
