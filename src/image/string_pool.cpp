/*
 * Keeps each distinct text once: a hash map gives its 1-based position, and a list points at the
 * map's keys in first-seen order.
 */
#include "image/string_pool.h"

namespace tessitor {

std::uint32_t StringPool::intern(std::string_view text) {
  auto [it, inserted] =
      index_.try_emplace(std::string(text), static_cast<std::uint32_t>(ordered_.size() + 1));
  if (inserted)
    ordered_.push_back(&it->first);
  return it->second;
}

void StringPool::clear() {
  index_.clear();
  ordered_.clear();
}

} // namespace tessitor
