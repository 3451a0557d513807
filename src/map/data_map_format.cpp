/*
 * Renders a DataMap in three forms: text lines, hand-built JSON and an SVG picture of the data
 * array. The text and JSON forms list the findings in the order find_map_findings gave them. The
 * SVG colours each byte by byte_states, draws a legend from byte_state_colour and byte_state_name,
 * and lists the finding messages below the grid. Byte totals come from byte_counts, so conflicts
 * do not hide bytes from them.
 */
#include "map/data_map_format.h"

#include "common/text.h"
#include "i18n/text_table.h"

namespace tessitor {

namespace {

constexpr int text_title = 1300, text_summary = 1309, text_no_findings = 1310;
// byte_state_name adds the ByteState value to this number, so the five state names must sit on
// consecutive text numbers in enum order: conflict (4) reads text 1315.
constexpr int text_state_free = 1311; // then written, read, written and read, conflict

// Keys come from table_key and numbers from to_string, and neither needs JSON escaping; only
// finding messages go through json_quote.
std::string rows_json(const std::vector<MapRow> &rows) {
  std::string out = "[";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i)
      out += ',';
    out += std::string("{\"table\":\"") + table_key(rows[i].table) +
           "\",\"row\":" + std::to_string(rows[i].row) + '}';
  }
  return out + ']';
}

std::string ranges_json(const std::vector<MapRange> &ranges) {
  std::string out = "[";
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    const MapRange &r = ranges[i];
    if (i)
      out += ',';
    out += std::string("{\"table\":\"") + table_key(r.row.table) +
           "\",\"row\":" + std::to_string(r.row.row) + ",\"first\":" + std::to_string(r.first) +
           ",\"last\":" + std::to_string(r.last) + '}';
  }
  return out + ']';
}

// Escapes the characters that matter in element text and in double-quoted attributes, which are
// the only kind written here; apostrophes are left as they are.
std::string xml_escaped(const std::string &text) {
  std::string out;
  for (char c : text) {
    switch (c) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '"':
      out += "&quot;";
      break;
    default:
      out += c;
    }
  }
  return out;
}

} // namespace

const char *byte_state_colour(ByteState state) {
  switch (state) {
  case ByteState::free:
    return "#ececec";
  case ByteState::written:
    return "#6fa8dc";
  case ByteState::read:
    return "#f1c232";
  case ByteState::written_and_read:
    return "#6aa84f";
  case ByteState::conflict:
    return "#e06666";
  }
  // Reached only by a value outside the enum.
  return "#000000";
}

const std::string &byte_state_name(ByteState state, const TextTable &texts) {
  return texts[text_state_free + static_cast<int>(state)];
}

// Each finding message takes one line. An empty list gets the no-findings line instead, so a line
// always comes before the summary. A byte both written and read counts in both totals, so written
// + read + free can exceed 1440.
std::string format_data_map_text(const DataMap &map, const TextTable &texts) {
  std::string out;
  for (const MapFinding &f : map.findings)
    out += f.message + '\n';
  if (map.findings.empty())
    out += texts[text_no_findings] + '\n';
  const ByteCounts c = byte_counts(map);
  out += fill_text(texts[text_summary], {std::to_string(c.written), std::to_string(c.read),
                                         std::to_string(c.free), std::to_string(Data_Array_Size)}) +
         '\n';
  return out;
}

std::string format_data_map_json(const DataMap &map) {
  std::string out = "{\"size\":" + std::to_string(Data_Array_Size);
  out += ",\"writers\":" + ranges_json(map.writers);
  out += ",\"readers\":" + ranges_json(map.readers);
  out += ",\"findings\":[";
  for (std::size_t i = 0; i < map.findings.size(); ++i) {
    const MapFinding &f = map.findings[i];
    if (i)
      out += ',';
    out += std::string("{\"kind\":\"") + finding_key(f.kind) + "\",\"rows\":" + rows_json(f.rows) +
           ",\"first\":" + std::to_string(f.first) + ",\"last\":" + std::to_string(f.last) +
           ",\"message\":" + json_quote(f.message) + '}';
  }
  return out + "]}\n";
}

// Each cell is 16 px square, starting at (48, 40); byte b sits at column b % Map_Columns and line
// b / Map_Columns. The legend lies 24 px below the grid and the findings 32 px below that, at 18
// px each, so the height grows with the number of findings.
std::string data_map_svg(const DataMap &map, const TextTable &texts) {
  constexpr int cell = 16, left = 48, top = 40;
  const int grid_width = Map_Columns * cell, grid_height = Map_Lines * cell;
  const int legend_top = top + grid_height + 24;
  const int findings_top = legend_top + 32;
  const int width = left + grid_width + 16;
  const int height = findings_top + 18 * static_cast<int>(map.findings.size()) + 16;
  const auto states = byte_states(map);

  std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  s += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
       "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) + ' ' +
       std::to_string(height) + "\" font-family=\"sans-serif\" font-size=\"11\">\n";
  s += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  s += "<text x=\"" + std::to_string(left) + "\" y=\"18\" font-size=\"14\">" +
       xml_escaped(texts[text_title]) + "</text>\n";
  // Column labels go on every fourth column; each line label shows the first byte of its line,
  // line * Map_Columns.
  for (int col = 0; col < Map_Columns; col += 4)
    s += "<text x=\"" + std::to_string(left + col * cell + 1) + "\" y=\"" +
         std::to_string(top - 4) + "\">" + std::to_string(col) + "</text>\n";
  for (int line = 0; line < Map_Lines; ++line)
    s += "<text x=\"" + std::to_string(left - 4) + "\" y=\"" +
         std::to_string(top + line * cell + cell - 4) + "\" text-anchor=\"end\">" +
         std::to_string(line * Map_Columns) + "</text>\n";
  for (int byte = 0; byte < Data_Array_Size; ++byte) {
    const int x = left + (byte % Map_Columns) * cell, y = top + (byte / Map_Columns) * cell;
    // The title element inside each cell gives its byte number as a tooltip.
    s += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
         std::to_string(cell) + "\" height=\"" + std::to_string(cell) + "\" fill=\"" +
         byte_state_colour(states[static_cast<std::size_t>(byte)]) +
         "\" stroke=\"#ffffff\"><title>" + std::to_string(byte) + "</title></rect>\n";
  }
  int x = left;
  // Walks all five states by enum value, placing legend entries 150 px apart.
  for (int i = 0; i <= static_cast<int>(ByteState::conflict); ++i) {
    const auto state = static_cast<ByteState>(i);
    s += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(legend_top) +
         "\" width=\"12\" height=\"12\" fill=\"" + byte_state_colour(state) +
         "\" stroke=\"#808080\"/>\n";
    s += "<text x=\"" + std::to_string(x + 16) + "\" y=\"" + std::to_string(legend_top + 10) +
         "\">" + xml_escaped(byte_state_name(state, texts)) + "</text>\n";
    x += 150;
  }
  for (std::size_t i = 0; i < map.findings.size(); ++i)
    s += "<text x=\"" + std::to_string(left) + "\" y=\"" +
         std::to_string(findings_top + 18 * static_cast<int>(i)) + "\">" +
         xml_escaped(map.findings[i].message) + "</text>\n";
  return s + "</svg>\n";
}

} // namespace tessitor
