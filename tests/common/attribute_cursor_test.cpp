/*
 * Checks that read_row_columns gives each column of a fixed list the value of the row attribute
 * with exactly that name, in column order. The order of the row's attributes does not matter, and
 * unknown attributes are ignored. A column without an attribute gets null, while an empty
 * attribute gives an empty string.
 */
#include "common/attribute_cursor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/xml_document.h"
#include "support/case_names.h"
#include "support/english.h"

using namespace tessitor;

namespace {

struct Column {
  std::string name;
};
// The names are upper case, so names_differing_in_case shows that a lower-case a does not fill
// column A.
const std::vector<Column> columns = {{"A"}, {"B"}, {"C"}, {"D"}};

struct RowCase {
  const char *name;
  const char *row;
  std::vector<const char *> values; // null: absent
};

// Whatever the order of a row's attributes, each column gets its own value,
// and an absent one stays absent.
const RowCase row_cases[] = {
    {"in_column_order", "<row A=\"1\" B=\"2\" C=\"3\" D=\"4\"/>", {"1", "2", "3", "4"}},
    {"reversed", "<row D=\"4\" C=\"3\" B=\"2\" A=\"1\"/>", {"1", "2", "3", "4"}},
    {"shuffled_with_others",
     "<row X=\"x\" C=\"3\" A=\"1\" Y=\"y\" D=\"4\"/>",
     {"1", nullptr, "3", "4"}},
    {"empty_values", "<row B=\"\" A=\"\"/>", {"", "", nullptr, nullptr}},
    {"none", "<row/>", {nullptr, nullptr, nullptr, nullptr}},
    {"names_differing_in_case", "<row a=\"1\" B=\"2\"/>", {nullptr, "2", nullptr, nullptr}},
};
using RowColumns = testing::TestWithParam<RowCase>;

} // namespace

TEST_P(RowColumns, EachColumnGetsItsAttribute) {
  const RowCase &c = GetParam();
  LoadedDocument d = parse_document(c.row);
  ASSERT_TRUE(d.ok()) << d.error;
  // The vector starts with one wrong entry, so a call that appended instead of replacing its
  // contents would fail the size check.
  std::vector<const char *> values = {"stale"};
  read_row_columns(d.root(), columns, values);
  ASSERT_EQ(values.size(), columns.size());
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (!c.values[i])
      EXPECT_EQ(values[i], nullptr) << columns[i].name;
    else
      EXPECT_STREQ(values[i], c.values[i]) << columns[i].name;
  }
}
INSTANTIATE_TEST_SUITE_P(Cases, RowColumns, testing::ValuesIn(row_cases),
                         test::named_by(&RowCase::name));
