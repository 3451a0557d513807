// A table editor's grid as CSV: one column per grid column, hidden ones
// included, headed by the document's attribute names. Import is all or
// nothing: every faulty line is found and listed before anything changes.
// A heading may also be a column's title as the grid shows it, in English or
// in the language in use, in any case. A line whose fields are all empty is
// skipped like an empty line. Each value goes through accepted_cell_value,
// so a list column takes only its items. Rows are named as the table would
// number them had every line been taken, so an earlier faulty line shifts no
// row number.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/check_result.h"
#include "common/messages.h"
#include "grid/grid.h"
#include "i18n/text_table.h"

namespace tessitor {

// Text-table numbers of the import's messages.
constexpr int text_import_line = 1140;
constexpr int text_import_unknown_column = 1141;
constexpr int text_import_double_column = 1142;
constexpr int text_import_unclosed_quote = 1143;
constexpr int text_import_text_after_quote = 1144;
constexpr int text_import_quote_in_field = 1145;
constexpr int text_import_field_count = 1146;
constexpr int text_import_too_many_rows = 1147;
constexpr int text_import_no_heading = 1148;
constexpr int text_import_no_topic = 1149;
constexpr int text_import_no_ip_address = 1150;
constexpr int text_import_refused = 1151;
constexpr int text_import_done = 1152; // no longer shown: 1420 and 1421 count the rows
constexpr int text_import_done_one = 1420;
constexpr int text_import_done_many = 1421;
constexpr int text_import_read_as_1252 = 1422;
constexpr int text_import_bad_utf8 = 1423;
constexpr int text_import_bad_utf16 = 1424;
constexpr int text_import_nul = 1425;
constexpr int text_import_document_too_long = 1428;

struct ImportFault {
  int line = 0; // line of the file, 0 when the fault is not about one
  std::string message;
  std::string column; // the heading of the field at fault, when one is
};

struct TableImport {
  std::vector<ImportFault> faults; // empty: the import was taken
  int rows = 0;                    // rows read from the file
  bool windows_1252 = false;       // the file had no mark and was not UTF-8
};

// "Line 7: " and the message, or the message alone.
std::string import_fault_text(const ImportFault &fault, const TextTable &texts);

// The faults of a refused import as a list under "Import refused, nothing
// was changed:", each with its line and column.
FaultList import_fault_list(const TableImport &result, const TextTable &texts);

// What a taken import tells: "1 row imported." or "N rows imported.", and
// on a line of its own that the file was read as Windows-1252.
std::string import_done_text(const TableImport &result, const TextTable &texts);

// Where an export of `table` ("publish", "subscribe", "requests") is
// offered: "<configuration>-<table>.csv" in the configuration's folder.
std::filesystem::path csv_file_suggestion(const std::filesystem::path &configuration_dir,
                                          std::string_view table);

// The heading and rows 1..rows of the grid.
std::string export_grid_csv(const Grid &grid, int rows);

// What an import needs to know of one table.
struct GridImportRules {
  std::vector<std::string> new_row; // a new row's value of each column
  int key_column = 1;               // a row without it is no row of the table
  int key_missing_text = 0;         // the fault of a row without it
  int row_prefix_text = 0;          // the check's "Error row " text
  // The check's "Error in rows " and " and " texts, for a fault that names
  // an earlier row as well (CheckFault::other_row); 0 when it has none.
  int rows_prefix_text = 0;
  int rows_middle_text = 0;
  int table = 0; // CheckFault::table of this grid
};

// Reads the file's bytes (UTF-8 with or without a mark, UTF-16 with a
// mark, else Windows-1252) into `grid` (holding `length` rows before): its rows
// replace the table, or with `append` follow its last row. Then runs `check`
// (the window's own, reading `grid`) until it passes, taking each refused
// row out and listing it with its line. On any fault `grid` is left in an
// unspecified state: callers import into a copy.
TableImport import_grid_csv(std::string_view text, Grid &grid, int length, bool append,
                            const GridImportRules &rules, const std::function<CheckResult()> &check,
                            const TextTable &texts);

} // namespace tessitor
