/*
 * Works out, without Qt, what the run window shows of a run: the broker address decoded from the
 * two images, the lines of the data table laid out from the fields and a snapshot, each line's
 * current bytes, value and last writer, the data column of an event, and the event kind names in
 * the text table's language. twin_table_lines lays the lines out and twin_line_state then reads
 * one of them against a snapshot, using the same field list to type the value. in_array clips
 * every range to the array, and field_of finds the field a row owns.
 */
#include "twin/twin_view.h"

#include <algorithm>
#include <tuple>

#include "i18n/text_table.h"
#include "image/image_inspect.h"
#include "image/le_bytes.h"
#include "image/param_block.h"
#include "twin/twin_values.h"

namespace tessitor {

namespace {

// The nine kind names in the order of TwinEventKind, separated by '|', so a
// translator sees them together.
constexpr int text_kind_names = 1419;

// Two rows are the same when both table and row number match; a default row compares equal to
// another default row.
bool same_row(const TwinRow &a, const TwinRow &b) {
  return a.table == b.table && a.row == b.row;
}

// Linear search that returns the first field of the row, or null when the row owns none.
const TwinField *field_of(const std::vector<TwinField> &fields, const TwinRow &row) {
  for (const TwinField &f : fields)
    if (same_row(f.row, row))
      return &f;
  return nullptr;
}

// The part of [position, position + length) inside the array.
std::pair<int, int> in_array(int position, int length) {
  const int first = std::max(position, 0);
  const int end = std::min(position + std::max(length, 0), Data_Array_Size);
  return {first, std::max(end, first)};
}

} // namespace

std::string twin_broker(const TwinImages &images) {
  // The count is read from bank1 at this field's offset and is needed to decode bank2; a bank1 too
  // short to hold it yields no broker.
  constexpr std::uint32_t count_at = param_field("SNMP_Request_Count").offset;
  if (images.bank1.size() < count_at + 4)
    return {};
  const DecodedBank2 decoded = decode_bank2(std::string(images.bank2.begin(), images.bank2.end()),
                                            get_u32(images.bank1.data() + count_at));
  if (decoded.mqtt.Server_Address.empty())
    return {};
  return decoded.mqtt.Server_Address + ":" + std::to_string(decoded.mqtt.Server_Port);
}

std::vector<TwinTableLine> twin_table_lines(const std::vector<TwinField> &fields,
                                            const TwinSnapshot &snapshot) {
  std::vector<TwinTableLine> lines;
  // Marks each array byte covered by some field, so that the scan below can find written bytes
  // outside every field.
  std::array<bool, Data_Array_Size> held{};
  for (const TwinField &f : fields) {
    const auto [first, end] = in_array(f.position, f.length);
    lines.push_back({f.row, first, end - first, f.type});
    for (int b = first; b < end; ++b)
      held[static_cast<std::size_t>(b)] = true;
  }
  // Written bytes no field holds, one line per run of them.
  for (int b = 0; b < Data_Array_Size;) {
    // A run starts at a byte that no field holds and that some row has written, e.g. fields
    // covering 10-13 and writes at 14, 15 and 20 give the extra lines {14, 2} and {20, 1}.
    if (held[static_cast<std::size_t>(b)] ||
        !snapshot.writers[static_cast<std::size_t>(b)].row.has_row()) {
      ++b;
      continue;
    }
    int end = b;
    while (end < Data_Array_Size && !held[static_cast<std::size_t>(end)] &&
           snapshot.writers[static_cast<std::size_t>(end)].row.has_row())
      ++end;
    // An extra line has the default row and Int type; twin_line_state replaces the type when the
    // writer owns a field.
    lines.push_back({TwinRow{}, b, end - b, TwinDataType::Int});
    b = end;
  }
  // Stable, so lines with equal position, table and row keep the order of the field list.
  std::stable_sort(lines.begin(), lines.end(), [](const TwinTableLine &a, const TwinTableLine &b) {
    return std::tuple(a.position, static_cast<int>(a.row.table), a.row.row) <
           std::tuple(b.position, static_cast<int>(b.row.table), b.row.row);
  });
  return lines;
}

TwinLineState twin_line_state(const TwinTableLine &line, const TwinSnapshot &snapshot,
                              const std::vector<TwinField> &fields) {
  TwinLineState s;
  const auto [first, end] = in_array(line.position, line.length);
  s.bytes.assign(snapshot.bytes.begin() + first, snapshot.bytes.begin() + end);
  s.hex = twin_hex(s.bytes.data(), s.bytes.size());
  // The byte changed last names the writer; its row types the value.
  for (int b = first; b < end; ++b) {
    const TwinByteWriter &w = snapshot.writers[static_cast<std::size_t>(b)];
    if (w.row.has_row() && (!s.writer.has_row() || w.time > s.time)) {
      s.writer = w.row;
      s.time = w.time;
    }
  }
  // With no writer, or a writer that owns no field, the line's own type formats the value.
  TwinDataType type = line.type;
  if (s.writer.has_row())
    if (const TwinField *f = field_of(fields, s.writer))
      type = f->type;
  s.value = twin_format_value(type, s.bytes.data(), s.bytes.size());
  return s;
}

std::string twin_event_data(const TwinEvent &event, std::size_t limit) {
  // The position has a column of its own: here the bytes, or the topic and
  // payload, or an answer's value as the agent gave it.
  std::string text;
  // A topic or payload takes precedence over bytes, and an event with neither gets an empty text;
  // topic and payload are joined by two spaces only when both are present.
  if (!event.topic.empty() || !event.payload.empty()) {
    text = event.topic;
    if (!event.payload.empty())
      text += (text.empty() ? "" : "  ") + event.payload;
  } else if (!event.bytes.empty()) {
    text = twin_hex(event.bytes.data(), event.bytes.size());
  }
  const std::size_t whole = text.size();
  // The limit counts bytes, not characters: with limit 400 a 5000-byte text keeps at most 400
  // bytes and ends in "... (5000 B)".
  if (whole > limit) {
    // Cut on a character's first byte, so the UTF-8 stays whole.
    std::size_t cut = limit;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) so the cut lands on a lead byte.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
      --cut;
    text.resize(cut);
    text += "... (" + std::to_string(whole) + " B)";
  }
  // Replacement runs after the cut; bytes of 0x80 and above are left alone, so multibyte
  // characters survive.
  for (char &c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
      c = ' ';
  return text;
}

std::string twin_kind_caption(TwinEventKind kind, const TextTable &texts) {
  const std::string &names = texts[text_kind_names];
  const int wanted = static_cast<int>(kind);
  std::size_t start = 0;
  // Skips one '|' per lower kind; when the text has fewer separators, the built-in name is used,
  // e.g. kind 2 on "a|b|c" starts after the second '|' and gives "c".
  for (int i = 0; i < wanted; ++i) {
    start = names.find('|', start);
    if (start == std::string::npos)
      return std::string(twin_event_kind_name(kind));
    ++start;
  }
  const std::size_t end = names.find('|', start);
  std::string name =
      names.substr(start, end == std::string::npos ? std::string::npos : end - start);
  // An empty piece, such as "a||c" for kind 1, also falls back to the built-in name.
  return name.empty() ? std::string(twin_event_kind_name(kind)) : name;
}

} // namespace tessitor
