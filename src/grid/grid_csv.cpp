#include "grid/grid_csv.h"

#include <algorithm>
#include <climits>
#include <map>
#include <utility>

#include "common/csv.h"
#include "common/text.h"
#include "grid/grid_ops.h"

namespace tessitor {

std::string import_fault_text(const ImportFault &fault, const TextTable &texts) {
  if (fault.line <= 0)
    return fault.message;
  return texts[text_import_line] + std::to_string(fault.line) + ": " + fault.message;
}

std::string export_grid_csv(const Grid &grid, int rows) {
  std::vector<std::vector<std::string>> records;
  records.reserve(static_cast<std::size_t>(rows) + 1);
  std::vector<std::string> heading;
  for (const auto &c : grid.columns())
    heading.push_back(c.name);
  records.push_back(std::move(heading));
  for (int r = 1; r <= rows; ++r) {
    std::vector<std::string> record;
    record.reserve(static_cast<std::size_t>(grid.column_count()));
    for (int c = 1; c <= grid.column_count(); ++c)
      record.push_back(grid.cell(r, c));
    records.push_back(std::move(record));
  }
  return write_csv(records);
}

namespace {

int csv_fault_text(CsvFault fault) {
  switch (fault) {
  case CsvFault::unclosed_quote:
    return text_import_unclosed_quote;
  case CsvFault::text_after_quote:
    return text_import_text_after_quote;
  default:
    return text_import_quote_in_field;
  }
}

// Where a grid row came from: its row before any was taken out, and its
// line in the file (0 for a row the table held before an append).
struct RowOrigin {
  int row = 0;
  int line = 0;
};

// Runs the check until it passes, taking out each row it refuses. The
// check's message names the row as the grid holds it then; the listed one
// names the row the engineer would see after the import.
void collect_check_faults(Grid &grid, std::vector<RowOrigin> origin, const GridImportRules &rules,
                          const std::function<CheckResult()> &check, const TextTable &texts,
                          std::vector<ImportFault> &faults) {
  for (int round = 0; round <= grid.row_count(); ++round) {
    CheckResult fault = check();
    if (!fault)
      return;
    if (!fault->row || fault->table != rules.table || *fault->row < 1 ||
        *fault->row > grid.row_count()) {
      faults.push_back({0, fault->message});
      return;
    }
    const int r = *fault->row;
    const RowOrigin from = origin[static_cast<std::size_t>(r - 1)];
    std::string message = fault->message;
    const std::string shown = texts[rules.row_prefix_text] + std::to_string(r);
    if (rules.row_prefix_text > 0 && from.row > 0 && message.starts_with(shown))
      message =
          texts[rules.row_prefix_text] + std::to_string(from.row) + message.substr(shown.size());
    faults.push_back({from.line, std::move(message)});
    Delete_Grid_Row(r, grid);
    for (int c = 1; c <= grid.column_count(); ++c)
      grid.cell(grid.row_count(), c) = rules.new_row[static_cast<std::size_t>(c - 1)];
    origin.erase(origin.begin() + (r - 1));
    origin.push_back({});
  }
}

} // namespace

TableImport import_grid_csv(std::string_view text, Grid &grid, int length, bool append,
                            const GridImportRules &rules, const std::function<CheckResult()> &check,
                            const TextTable &texts) {
  TableImport result;
  auto &faults = result.faults;
  CsvText csv = read_csv(text);
  if (csv.records.empty()) {
    faults.push_back({1, texts[text_import_no_heading]});
    return result;
  }

  // The heading: which grid column each field goes to.
  const CsvRecord &heading = csv.records.front();
  std::vector<int> target; // grid column of each field
  if (heading.fault != CsvFault::none) {
    faults.push_back({heading.line, texts[csv_fault_text(heading.fault)]});
    return result;
  }
  std::map<std::string, int, std::less<>> by_name;
  for (int c = 1; c <= grid.column_count(); ++c)
    by_name.emplace(grid.column(c).name, c);
  std::vector<bool> seen(static_cast<std::size_t>(grid.column_count()) + 1, false);
  for (const auto &name : heading.fields) {
    auto it = by_name.find(name);
    if (it == by_name.end()) {
      faults.push_back({heading.line, texts[text_import_unknown_column] + name});
      target.push_back(0);
    } else if (seen[static_cast<std::size_t>(it->second)]) {
      faults.push_back({heading.line, texts[text_import_double_column] + name});
      target.push_back(0);
    } else {
      seen[static_cast<std::size_t>(it->second)] = true;
      target.push_back(it->second);
    }
  }

  auto new_row = [&](int r) {
    for (int c = 1; c <= grid.column_count(); ++c)
      grid.cell(r, c) = rules.new_row[static_cast<std::size_t>(c - 1)];
  };
  const int first = append ? length + 1 : 1;
  if (!append)
    for (int r = 1; r <= grid.row_count(); ++r)
      new_row(r);

  std::vector<RowOrigin> origin(static_cast<std::size_t>(grid.row_count()));
  for (int r = 1; r < first && r <= grid.row_count(); ++r)
    origin[static_cast<std::size_t>(r - 1)] = {r, 0};

  int next = first;
  bool reported_overflow = false;
  for (std::size_t k = 1; k < csv.records.size(); ++k) {
    const CsvRecord &record = csv.records[k];
    ++result.rows;
    if (record.fault != CsvFault::none) {
      faults.push_back({record.line, texts[csv_fault_text(record.fault)]});
      continue;
    }
    if (record.fields.size() != heading.fields.size()) {
      faults.push_back(
          {record.line, texts[text_import_field_count] + std::to_string(heading.fields.size())});
      continue;
    }
    if (next > grid.row_count()) {
      if (!reported_overflow)
        faults.push_back(
            {record.line, texts[text_import_too_many_rows] + std::to_string(grid.row_count())});
      reported_overflow = true;
      continue;
    }
    std::string key = rules.new_row[static_cast<std::size_t>(rules.key_column - 1)];
    for (std::size_t f = 0; f < record.fields.size(); ++f)
      if (target[f] == rules.key_column)
        key = record.fields[f];
    if (trim(key).empty()) {
      faults.push_back({record.line, texts[rules.key_missing_text]});
      continue;
    }
    for (std::size_t f = 0; f < record.fields.size(); ++f)
      if (target[f] > 0)
        grid.cell(next, target[f]) = record.fields[f];
    origin[static_cast<std::size_t>(next - 1)] = {next, record.line};
    ++next;
  }
  // The rows that were read go through the window's check as well, so one
  // pass lists every fault of the file.
  collect_check_faults(grid, std::move(origin), rules, check, texts, faults);
  std::stable_sort(faults.begin(), faults.end(), [](const ImportFault &a, const ImportFault &b) {
    return (a.line > 0 ? a.line : INT_MAX) < (b.line > 0 ? b.line : INT_MAX);
  });
  return result;
}

} // namespace tessitor
