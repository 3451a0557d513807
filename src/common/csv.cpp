#include "common/csv.h"

namespace tessitor {

std::string csv_field(std::string_view value, char separator) {
  // Both separators are quoted so the file reads the same whichever one a
  // spreadsheet program takes it for.
  if (value.find_first_of(std::string{'"', '\r', '\n', ',', ';', separator}) ==
      std::string_view::npos)
    return std::string(value);
  std::string out = "\"";
  for (char ch : value) {
    if (ch == '"')
      out += '"';
    out += ch;
  }
  out += '"';
  return out;
}

std::string write_csv(const std::vector<std::vector<std::string>> &records, char separator) {
  std::string out(utf8_bom);
  for (const auto &record : records) {
    for (std::size_t i = 0; i < record.size(); ++i) {
      if (i > 0)
        out += separator;
      out += csv_field(record[i], separator);
    }
    out += "\r\n";
  }
  return out;
}

namespace {

// The separator the first record uses more, looking outside quotes only.
char detect_separator(std::string_view text) {
  int commas = 0, semicolons = 0;
  bool quoted = false;
  for (char ch : text) {
    if (ch == '"')
      quoted = !quoted;
    else if (!quoted && (ch == '\n' || ch == '\r'))
      break;
    else if (!quoted && ch == ',')
      ++commas;
    else if (!quoted && ch == ';')
      ++semicolons;
  }
  return semicolons > commas ? ';' : ',';
}

} // namespace

CsvText read_csv(std::string_view text) {
  if (text.substr(0, utf8_bom.size()) == utf8_bom)
    text.remove_prefix(utf8_bom.size());
  CsvText result;
  const char sep = detect_separator(text);
  result.separator = sep;
  std::size_t i = 0;
  int line = 1;
  const std::size_t n = text.size();
  // Past the end of the current line (its CR LF, LF or CR included).
  auto skip_line_end = [&] {
    if (i < n && text[i] == '\r')
      ++i;
    if (i < n && text[i] == '\n')
      ++i;
    ++line;
  };
  while (i < n) {
    CsvRecord record;
    record.line = line;
    std::string field;
    bool ended = false;
    while (!ended) {
      field.clear();
      if (i < n && text[i] == '"') {
        ++i;
        bool closed = false;
        while (i < n) {
          char ch = text[i++];
          if (ch == '"') {
            if (i < n && text[i] == '"') {
              field += '"';
              ++i;
            } else {
              closed = true;
              break;
            }
          } else {
            if (ch == '\n')
              ++line;
            field += ch;
          }
        }
        if (!closed) {
          record.fault = CsvFault::unclosed_quote;
          break;
        }
        if (i < n && text[i] != sep && text[i] != '\r' && text[i] != '\n') {
          record.fault = CsvFault::text_after_quote;
          break;
        }
      } else {
        while (i < n && text[i] != sep && text[i] != '\r' && text[i] != '\n') {
          if (text[i] == '"')
            record.fault = CsvFault::quote_in_field;
          field += text[i++];
        }
        if (record.fault != CsvFault::none)
          break;
      }
      record.fields.push_back(field);
      if (i < n && text[i] == sep) {
        ++i;
      } else {
        skip_line_end();
        ended = true;
      }
    }
    if (record.fault != CsvFault::none) {
      record.fields.clear();
      while (i < n && text[i] != '\r' && text[i] != '\n')
        ++i;
      skip_line_end();
    }
    // An empty line reads as one empty field: it is no record.
    if (record.fault != CsvFault::none || record.fields.size() != 1 || !record.fields[0].empty())
      result.records.push_back(std::move(record));
  }
  return result;
}

} // namespace tessitor
