/*
 * Turns records into CSV text, parses CSV text back into numbered records, and decodes a file's
 * bytes into UTF-8 text. write_csv quotes each field through csv_field, and read_csv undoes that
 * quoting. read_csv takes one separator for the whole text from its first record and marks a
 * record it cannot parse with a fault instead of stopping. decode_csv_bytes picks the encoding by
 * byte-order mark, then by UTF-8 validity, and gives the UTF-8 text that read_csv parses.
 */
#include "common/csv.h"

#include <algorithm>

#include "common/text.h"

namespace tessitor {

std::string csv_field(std::string_view value, char separator) {
  // Both separators are quoted so the file reads the same whichever one a
  // spreadsheet program takes it for.
  if (value.find_first_of(std::string{'"', '\r', '\n', ',', ';', separator}) ==
      std::string_view::npos)
    return std::string(value);
  // Quoting doubles every quote inside, so a"b is written as "a""b" and a,b as "a,b".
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
  // Every record, the last included, ends in CR LF after the leading mark.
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
  // A tie, including a record with neither separator, gives a comma; a line break inside quotes
  // does not end the first record.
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
  // For a;b,c;d this counts two semicolons against one comma and answers ';'.
  return semicolons > commas ? ';' : ',';
}

} // namespace

CsvText read_csv(std::string_view text) {
  // The mark is dropped so that the first field does not begin with it.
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
      // Only a field whose very first character is a quote is read as quoted.
      if (i < n && text[i] == '"') {
        ++i;
        bool closed = false;
        while (i < n) {
          char ch = text[i++];
          if (ch == '"') {
            // A doubled quote inside a quoted field stands for one quote; a single quote closes
            // the field.
            if (i < n && text[i] == '"') {
              field += '"';
              ++i;
            } else {
              closed = true;
              break;
            }
          } else {
            // Only LF is counted, so a CR LF inside a quoted field adds one line, as it does
            // outside.
            if (ch == '\n')
              ++line;
            field += ch;
          }
        }
        if (!closed) {
          record.fault = CsvFault::unclosed_quote;
          break;
        }
        // After the closing quote, only the separator, a line end or the end of the text may
        // follow.
        if (i < n && text[i] != sep && text[i] != '\r' && text[i] != '\n') {
          record.fault = CsvFault::text_after_quote;
          break;
        }
      } else {
        // An unquoted field runs to the separator or the line end, with any quote in it still read
        // so that the field is consumed before the fault stops the record.
        while (i < n && text[i] != sep && text[i] != '\r' && text[i] != '\n') {
          if (text[i] == '"')
            record.fault = CsvFault::quote_in_field;
          field += text[i++];
        }
        if (record.fault != CsvFault::none)
          break;
      }
      record.fields.push_back(field);
      // A separator always opens one more field, so "a," gives the fields "a" and "".
      if (i < n && text[i] == sep) {
        ++i;
      } else {
        skip_line_end();
        ended = true;
      }
    }
    // A faulty record keeps no fields, and the rest of its line is skipped so that reading resumes
    // on the next line.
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

namespace {

// 1-based line of byte `at` of UTF-8 text.
int line_at(std::string_view text, std::size_t at) {
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

// Offset of the first byte that does not begin a valid UTF-8 sequence.
std::size_t first_invalid_utf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    // The sequence length is judged from the lead byte alone; near the end, substr gives a shorter
    // slice, which the check then rejects or accepts as it stands.
    const std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    if (!is_valid_utf8(bytes.substr(i, len)))
      return i;
    i += len;
  }
  return i;
}

CsvBytes decode_utf16(std::string_view bytes, bool little_endian) {
  CsvBytes out;
  out.encoding = CsvEncoding::utf16;
  std::string &text = out.text;
  text.reserve(bytes.size());
  auto unit = [&](std::size_t i) {
    auto a = static_cast<unsigned char>(bytes[i]);
    auto b = static_cast<unsigned char>(bytes[i + 1]);
    // In little-endian order, the bytes 0x41 0x00 give the unit 0x0041.
    return static_cast<char32_t>(little_endian ? (a | (b << 8)) : ((a << 8) | b));
  };
  auto fail = [&] {
    // The line comes from the text decoded so far, so it is the line on which the faulty unit
    // stands.
    out.bad_line = line_at(text, text.size());
    text.clear();
    return out;
  };
  std::size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    char32_t cp = unit(i);
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      // A high surrogate needs a low surrogate (0xDC00 to 0xDFFF) in the next four bytes; with
      // fewer than four bytes left, it fails.
      if (i + 3 >= bytes.size() || unit(i + 2) < 0xDC00 || unit(i + 2) > 0xDFFF)
        return fail();
      // For D83D DE00 this gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
      i += 2;
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
      return fail();
    }
    append_utf8(text, cp);
  }
  // An odd byte count leaves one byte that no code unit can use.
  if (i < bytes.size()) // half a code unit at the end
    return fail();
  return out;
}

} // namespace

CsvBytes decode_csv_bytes(std::string_view bytes) {
  auto starts = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
  // FF FE marks UTF-16 little-endian and FE FF big-endian; both marks are stripped before
  // decoding.
  if (starts("\xFF\xFE"))
    return decode_utf16(bytes.substr(2), true);
  if (starts("\xFE\xFF"))
    return decode_utf16(bytes.substr(2), false);
  CsvBytes out;
  if (starts(utf8_bom)) {
    std::string_view rest = bytes.substr(utf8_bom.size());
    if (!is_valid_utf8(rest)) {
      // The mark contains no newline, so lines counted in `rest` are the lines of the file.
      out.bad_line = line_at(rest, first_invalid_utf8(rest));
      return out;
    }
    out.text = std::string(rest);
    return out;
  }
  if (is_valid_utf8(bytes)) {
    out.text = std::string(bytes);
    return out;
  }
  // Windows-1252 is the last resort, so this path never reports a bad line.
  out.encoding = CsvEncoding::windows_1252;
  out.text = cp1252_to_utf8(bytes);
  return out;
}

} // namespace tessitor
