// What the "Run on this PC" window shows of a run, worked out without Qt so
// it is tested on its own: the lines of the data table and their values, an
// event's data column, the names of the event kinds, the broker a run
// connects to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "twin/twin.h"

namespace tessitor {

class TextTable;

// What Start runs: the images built from the configuration in use, or why
// they cannot be built (the check's or the builder's message).
struct TwinBuild {
  std::optional<TwinImages> images;
  std::string refusal;
};

// The broker a run connects to, as "address:port"; empty when the images
// name none.
std::string twin_broker(const TwinImages &images);

// One line of the data table: a field of a row, or a run of bytes that a row
// wrote although no field holds them (row 0).
struct TwinTableLine {
  TwinRow row;
  int position = 0;
  int length = 0;
  TwinDataType type = TwinDataType::Int;
};
// The fields in the order of the array (then by table and row), with the
// written bytes no field holds as lines of their own in between. Bytes
// outside the array are left out of a line.
std::vector<TwinTableLine> twin_table_lines(const std::vector<TwinField> &fields,
                                            const TwinSnapshot &snapshot);

// A line as the snapshot has it now.
struct TwinLineState {
  std::vector<std::uint8_t> bytes;
  std::string hex;   // "0A 00 FF"
  std::string value; // by the type of the row that wrote the bytes last
  TwinRow writer;    // row 0: no byte of the line was written
  double time = 0;   // of the last change of a byte of the line
};
TwinLineState twin_line_state(const TwinTableLine &line, const TwinSnapshot &snapshot,
                              const std::vector<TwinField> &fields);

// The data column of the event log: "0A 00" for bytes, "topic  payload" for
// a message, the value for an answer. A text longer than `limit` characters
// is cut there and says how many bytes it had ("... (5000 B)"); control
// characters show as spaces, so a line stays a line.
std::string twin_event_data(const TwinEvent &event, std::size_t limit = 400);

// The kind's name in the table's language.
std::string twin_kind_caption(TwinEventKind kind, const TextTable &texts);
inline constexpr int Twin_Kind_Count = 9;

} // namespace tessitor
