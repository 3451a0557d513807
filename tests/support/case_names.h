#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace tessitor::test {

// A name GoogleTest accepts for one row of a case table (letters, digits and
// '_'): every other run of characters becomes one '_', so a failing row is
// named in the report and can be run alone with --gtest_filter.
inline std::string case_name(std::string_view text) {
  std::string name;
  bool gap = false;
  for (char c : text) {
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!keep) {
      gap = !name.empty();
      continue;
    }
    if (gap)
      name += '_';
    gap = false;
    name += c;
  }
  return name.empty() ? "empty" : name;
}

// Names each row by a member that describes it ("bad address" gives
// bad_address); the descriptions of one table must differ.
template <class Case, class Text> auto named_by(Text Case::*member) {
  return
      [member](const testing::TestParamInfo<Case> &info) { return case_name(info.param.*member); };
}

// Names each row by its place in the table and the text it is, for lists
// of texts ("3_1_3_x"); long texts are cut.
template <class Text> std::string numbered(const testing::TestParamInfo<Text> &info) {
  return std::to_string(info.index) + '_' + case_name(std::string_view(info.param).substr(0, 60));
}

// The same by a member, for tables whose rows have no description.
template <class Case, class Text> auto numbered_by(Text Case::*member) {
  return [member](const testing::TestParamInfo<Case> &info) {
    return numbered(testing::TestParamInfo<std::string_view>(info.param.*member, info.index));
  };
}

} // namespace tessitor::test
