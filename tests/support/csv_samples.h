// Publish tables as spreadsheet programs save them: the same two rows in
// each file, whatever its encoding, separator, line ends or headings. The
// command line and the window must import each one to the same document.
#pragma once

#include <string>
#include <vector>

#include "common/text.h"

namespace tessitor::test {

struct CsvSample {
  const char *name;
  std::string bytes;
  bool windows_1252 = false; // the import says it read the file so
};

// The rows every sample holds, as the grid stores them (Topic, Retained,
// QoS, DataType, Dimension, Position, Mnemonic).
inline const std::vector<std::vector<std::string>> &sample_rows() {
  static const std::vector<std::vector<std::string>> rows{
      {"plant/\xC2\xB0"
       "C/1",
       "Y", "1", "Int", "2", "0",
       "\xC3\x9C"
       "berwachung \xE2\x82\xAC"},
      {"plant/b", "N", "0", "Float", "4", "2", "b"},
  };
  return rows;
}

inline std::vector<CsvSample> csv_samples() {
  const std::string heading = "Topic,Retained,QoS,DataType,Dimension,Position,Mnemonic";
  const std::string row1 = "plant/\xC2\xB0"
                           "C/1,Y,1,Int,2,0,\xC3\x9C"
                           "berwachung \xE2\x82\xAC";
  const std::string row2 = "plant/b,N,0,Float,4,2,b";
  auto lines = [](const std::vector<std::string> &ls, const char *end) {
    std::string out;
    for (const auto &l : ls)
      out += l + end;
    return out;
  };
  const std::string utf8 = lines({heading, row1, row2}, "\r\n");
  auto utf16 = [](const std::string &text, bool le) {
    std::string out = le ? "\xFF\xFE" : "\xFE\xFF";
    for (char16_t u : utf8_to_utf16(text)) {
      const char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
      out += le ? lo : hi;
      out += le ? hi : lo;
    }
    return out;
  };
  std::string cp1252 = utf8;
  for (auto [from, to] : {std::pair<std::string, std::string>{"\xC2\xB0", "\xB0"},
                          {"\xC3\x9C", "\xDC"},
                          {"\xE2\x82\xAC", "\x80"}})
    for (std::size_t at; (at = cp1252.find(from)) != std::string::npos;)
      cp1252.replace(at, from.size(), to);
  std::string semicolons = utf8;
  for (char &c : semicolons)
    if (c == ',')
      c = ';';
  return {
      {"utf8_with_mark", "\xEF\xBB\xBF" + utf8},
      {"utf8_without_mark", utf8},
      {"windows_1252_without_mark", cp1252, true},
      {"utf16le_with_mark", utf16(utf8, true)},
      {"utf16be_with_mark", utf16(utf8, false)},
      {"semicolons", semicolons},
      {"lf_line_ends", lines({heading, row1, row2}, "\n")},
      {"empty_spreadsheet_row", lines({heading, row1, ",,,,,,", row2, ",,,,,,"}, "\r\n")},
      {"grid_titles_in_any_case",
       lines({"TOPIC,retained,QoS,Data Type,dimension,Position,mnemonic", row1, row2}, "\r\n")},
      {"list_items_in_any_case", lines({heading,
                                        "plant/\xC2\xB0"
                                        "C/1,y,1,int,2,0,\xC3\x9C"
                                        "berwachung \xE2\x82\xAC",
                                        "plant/b,n,0,FLOAT,4,2,b"},
                                       "\r\n")},
  };
}

} // namespace tessitor::test
