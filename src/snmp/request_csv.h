// The request table of SNMP_Manager.xml as CSV.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "grid/grid.h"
#include "grid/grid_csv.h"
#include "snmp/request_document.h"

namespace tessitor {

// An import rewrites the whole document, which the window's 512 rows would
// cut: a grid loaded longer than that refuses it, with the message why.
std::optional<std::string> request_import_refusal(const Grid &grid, const TextTable &texts);

// The table's rows down to the first without an IP address; an empty table
// gives the heading alone, the template to fill in.
std::string export_request_csv(const Grid &grid);

// Replaces the table with the file's rows, or with `append` adds them after
// its last row, then checks it as the window's OK does. The grid changes
// only when the result has no faults.
TableImport import_request_csv(std::string_view csv, bool append, Grid &grid,
                               const TextTable &texts);

} // namespace tessitor
