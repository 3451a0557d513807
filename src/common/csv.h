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

// How a file's bytes were read as text.
enum class CsvEncoding {
  utf8,         // valid UTF-8, with or without a byte-order mark
  utf16,        // after a UTF-16 byte-order mark, either byte order
  windows_1252, // no mark and not valid UTF-8: a spreadsheet's plain "CSV"
};

struct CsvBytes {
  std::string text; // UTF-8, the byte-order mark removed
  CsvEncoding encoding = CsvEncoding::utf8;
  // A mark promised UTF-8 or UTF-16 and the bytes are not: the line (1-based)
  // where the first faulty byte or code unit stands, and `text` is empty.
  int bad_line = 0;
};

// Reads a file's bytes as text. A UTF-8 or UTF-16 mark is taken at its word
// (and the bytes must keep it); without a mark, bytes that are valid UTF-8
// are UTF-8 and anything else is Windows-1252, which every byte is.
CsvBytes decode_csv_bytes(std::string_view bytes);

} // namespace tessitor
