/*
 * Moves the request table to and from CSV. Export writes the rows down to the first without an IP
 * address. Import fills a copy of the grid, checks the copy with the window's OK rules and hands
 * it back only when no fault is found.
 */
#include "snmp/request_csv.h"

#include <algorithm>
#include <utility>

#include "snmp/request_document.h"
#include "snmp/request_validation.h"

namespace tessitor {

namespace {

constexpr int text_error_row = 4037;

} // namespace

std::optional<std::string> request_import_refusal(const Grid &grid, const TextTable &texts) {
  // Exactly 512 rows still passes; 513 refuses with the count, the table's title and the limit.
  if (grid.row_count() <= request_row_count)
    return std::nullopt;
  return fill_text(
      texts[text_import_document_too_long],
      {std::to_string(grid.row_count()), texts[4000], std::to_string(request_row_count)});
}

std::string export_request_csv(const Grid &grid) {
  return export_grid_csv(grid, request_table_length(grid));
}

TableImport import_request_csv(std::string_view csv, bool append, Grid &grid,
                               const TextTable &texts) {
  // Filling a copy leaves the caller's grid as it was whenever the import ends with faults.
  Grid work = grid;
  GridImportRules rules;
  // A new row of the window: empty, with Enable ticked.
  rules.new_row.assign(static_cast<std::size_t>(work.column_count()), std::string());
  // Columns are 1-based, so Enable is slot 0 of the new row.
  rules.new_row[rq_enable - 1] = "Y";
  rules.key_column = rq_ip_address;
  rules.key_missing_text = text_import_no_ip_address;
  rules.row_prefix_text = text_error_row;
  rules.rows_prefix_text = 4086; // "Error in rows "
  rules.rows_middle_text = 4087; // " and "
  rules.table = 0;
  TableImport result = import_grid_csv(
      csv, work, request_table_length(work), append, rules,
      [&] { return Controllo_dati(work, texts); }, texts);
  if (result.faults.empty())
    grid = std::move(work);
  return result;
}

} // namespace tessitor
