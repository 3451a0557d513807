// A check's outcome and a load's messages written out in full, so that two
// of them compare field by field and a difference shows which field.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/check_result.h"
#include "common/message.h"
#include "i18n/text_table.h"

namespace tessitor::test {

inline std::string fault_text(const CheckResult &r) {
  if (!r)
    return "passed";
  auto number = [](const std::optional<int> &v) { return v ? std::to_string(*v) : "-"; };
  return "text " + std::to_string(r->text) + ", table " + std::to_string(r->table) + ", row " +
         number(r->row) + ", column " + number(r->column) + ", other row " + number(r->other_row) +
         ": " + r->message;
}

inline std::vector<std::string> english_lines(const std::vector<Message> &messages) {
  std::vector<std::string> out;
  for (const Message &m : messages)
    out.push_back(compose_english(m));
  return out;
}

} // namespace tessitor::test
