// What checking one document gives: the same load and OK validation that its
// window runs, as data for the command line.
#pragma once

#include <string>
#include <vector>

namespace tessitor {

struct DocumentCheck {
  enum class Status { passed, failed, unreadable };
  Status status = Status::passed;
  std::string message;               // the validation message, or the parser's message
  std::vector<std::string> warnings; // shown on load (rows beyond the grid, ...)
};

} // namespace tessitor
