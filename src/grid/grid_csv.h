// A table editor's grid as CSV: one column per grid column, hidden ones
// included, headed by the document's attribute names. Import is all or
// nothing: every faulty line is found and listed before anything changes.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/check_result.h"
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
constexpr int text_import_done = 1152;

struct ImportFault {
  int line = 0; // line of the file, 0 when the fault is not about one
  std::string message;
};

struct TableImport {
  std::vector<ImportFault> faults; // empty: the import was taken
  int rows = 0;                    // rows read from the file
};

// "Line 7: " and the message, or the message alone.
std::string import_fault_text(const ImportFault &fault, const TextTable &texts);

// The heading and rows 1..rows of the grid.
std::string export_grid_csv(const Grid &grid, int rows);

// What an import needs to know of one table.
struct GridImportRules {
  std::vector<std::string> new_row; // a new row's value of each column
  int key_column = 1;               // a row without it is no row of the table
  int key_missing_text = 0;         // the fault of a row without it
  int row_prefix_text = 0;          // the check's "Error row " text
  int table = 0;                    // CheckFault::table of this grid
};

// Reads the file into `grid` (holding `length` rows before): its rows
// replace the table, or with `append` follow its last row. Then runs `check`
// (the window's own, reading `grid`) until it passes, taking each refused
// row out and listing it with its line. On any fault `grid` is left in an
// unspecified state: callers import into a copy.
TableImport import_grid_csv(std::string_view text, Grid &grid, int length, bool append,
                            const GridImportRules &rules, const std::function<CheckResult()> &check,
                            const TextTable &texts);

} // namespace tessitor
