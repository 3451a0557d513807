// Comma-separated text as spreadsheet programs read and write it: fields
// quoted where they hold the separator, a quote or a line break (a quote
// inside written twice), records ended by CR LF, UTF-8 after a byte-order
// mark. Reading accepts a comma or a semicolon, whichever the first record
// uses more, and keeps a CR LF inside a quoted field.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessitor {

inline constexpr std::string_view utf8_bom = "\xEF\xBB\xBF";

// The field as written between two separators.
std::string csv_field(std::string_view value, char separator = ',');

// A byte-order mark, then each record on a line of its own ended by CR LF.
std::string write_csv(const std::vector<std::vector<std::string>> &records, char separator = ',');

enum class CsvFault {
  none,
  unclosed_quote,   // a quoted field runs to the end of the text
  text_after_quote, // something other than a separator or line end follows a closing quote
  quote_in_field,   // a quote inside a field that does not start with one
};

struct CsvRecord {
  int line = 0; // line of the text the record starts on, 1-based
  std::vector<std::string> fields;
  CsvFault fault = CsvFault::none; // a faulty record ends at the end of its line
};

struct CsvText {
  char separator = ',';
  std::vector<CsvRecord> records; // empty lines are left out
};

CsvText read_csv(std::string_view text);

} // namespace tessitor
