// A check's outcome and a load's messages written out in full, so that two
// of them compare field by field and a difference shows which field.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/check_result.h"
#include "common/document_check.h"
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

// A document of the tables that check a document's views against its grids,
// and how the check's outcome starts.
struct RowsCase {
  std::string what;
  std::string document;
  std::string fault;
  friend void PrintTo(const RowsCase &c, std::ostream *out) { *out << c.what; }
};

// What two readings of one document must agree on besides their cells.
template <class A, class B>
void expect_same_load(const DocumentLoad<A> &a, const DocumentLoad<B> &b) {
  EXPECT_EQ(a.partial, b.partial);
  EXPECT_EQ(a.rows_in_file, b.rows_in_file);
  EXPECT_EQ(english_lines(a.errors), english_lines(b.errors));
  EXPECT_EQ(english_lines(a.warnings), english_lines(b.warnings));
}

} // namespace tessitor::test
