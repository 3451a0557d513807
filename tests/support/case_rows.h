#pragma once

#include <QTest>

#include <cstddef>
#include <string>

namespace tessitor::test {

// One QtTest row per entry of a case table, tagged with the name `name` gives
// the entry, so a failing row is named and can be run alone
// (`program function:tag`). The test function takes its entry with
// case_row(table).
template <class Case, std::size_t N, class Name>
void add_case_rows(const Case (&cases)[N], Name name) {
  QTest::addColumn<int>("case_row");
  for (std::size_t i = 0; i < N; ++i)
    QTest::newRow(std::string(name(cases[i])).c_str()) << static_cast<int>(i);
}

template <class Case, std::size_t N> const Case &case_row(const Case (&cases)[N]) {
  QFETCH(int, case_row);
  return cases[case_row];
}

} // namespace tessitor::test
