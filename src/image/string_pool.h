// The texts that the SNMP request records point to. Every distinct text is
// stored once, in the order it was first seen, and a record refers to it by
// its 1-based position (0 meaning "no text").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tessitor {

class StringPool {
public:
  // Position of the equal text already held (compared exactly, case
  // included), or of the text newly appended. Never 0. Constant time on
  // average: a hash index sits beside the ordered list.
  std::uint32_t intern(std::string_view text);

  std::size_t size() const { return ordered_.size(); }
  // The text at a 1-based position (1 to size()).
  const std::string &at(std::uint32_t position) const { return *ordered_.at(position - 1); }

  void clear();

private:
  // The map's nodes never move, so the list can point into them.
  std::unordered_map<std::string, std::uint32_t> index_;
  std::vector<const std::string *> ordered_;
};

} // namespace tessitor
