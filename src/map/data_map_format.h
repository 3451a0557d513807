// What `tessitor-cli map` prints and what the data map window saves as SVG,
// composed in core so the command line and the window say the same.
#pragma once

#include <string>

#include "map/data_map.h"

namespace tessitor {

class TextTable;

// The picture's grid: 48 bytes a line, 30 lines.
constexpr int Map_Columns = 48;
constexpr int Map_Lines = Data_Array_Size / Map_Columns;

// The fill of a cell in each state, as "#rrggbb" (the window uses the same).
const char *byte_state_colour(ByteState state);
// The legend's name of a state, from the text table.
const std::string &byte_state_name(ByteState state, const TextTable &texts);

// One line per finding, then the bytes written, read and free.
std::string format_data_map_text(const DataMap &map, const TextTable &texts);

// {"size":1440,"writers":[...],"readers":[...],"findings":[...]}, rows
// counted from 1 and bytes from 0.
std::string format_data_map_json(const DataMap &map);

// The picture as a standalone SVG document: the cells with byte numbers on
// the edges, the legend and the findings below.
std::string data_map_svg(const DataMap &map, const TextTable &texts);

} // namespace tessitor
