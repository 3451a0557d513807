// What a window's OK check gives back, the same for the three editors and
// for the command line: the rule's text number, the message to show and,
// for the table editors, the grid cell at fault so the window can select it.
#pragma once

#include <optional>
#include <string>

namespace tessitor {

struct CheckFault {
  int text = -1;                // text-table number of the rule that failed
  std::string message;          // exactly as shown to the engineer
  std::optional<int> row;       // grid row at fault (1-based), when the rule is about a row
  std::optional<int> column;    // grid column at fault (1-based), when known
  int table = 0;                // which grid of the window: 0 the first, 1 the second
  std::optional<int> other_row; // an earlier row the message names beside `row`
};

// nullopt: every check passed.
using CheckResult = std::optional<CheckFault>;

} // namespace tessitor
