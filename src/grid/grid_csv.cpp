/*
 * Reads a CSV file into an editor grid and writes a grid out as CSV, and builds the texts that
 * report an import. import_grid_csv decodes the bytes, drops records whose fields are all empty,
 * and maps each heading field to a grid column by attribute name or title through heading_names.
 * Each data record that passes its own tests fills the next free grid row, and origin remembers
 * that row's file line and the row it would hold had every line been taken. collect_check_faults
 * then runs the window's check, taking out each refused row and renumbering the message to the
 * origin row. Faults are finally sorted by file line, with faults that have no line last.
 */
#include "grid/grid_csv.h"

#include <algorithm>
#include <climits>
#include <map>
#include <utility>

#include "common/csv.h"
#include "common/text.h"
#include "grid/grid_edit.h"
#include "grid/grid_ops.h"

namespace tessitor {

std::string import_fault_text(const ImportFault &fault, const TextTable &texts) {
  // A line of 0 or less means the fault has no place in the file, so the message is shown without
  // the line prefix.
  if (fault.line <= 0)
    return fault.message;
  return texts[text_import_line] + std::to_string(fault.line) + ": " + fault.message;
}

std::filesystem::path csv_file_suggestion(const std::filesystem::path &configuration_dir,
                                          std::string_view table) {
  std::filesystem::path dir = configuration_dir;
  // A path ending in a separator has an empty filename, so it steps back to the folder itself:
  // "/cfg/site/" becomes "/cfg/site" and the suggestion is "/cfg/site/site-<table>.csv".
  if (!dir.has_filename())
    dir = dir.parent_path();
  return dir /
         (dir.filename().u8string() + u8"-" + std::u8string(table.begin(), table.end()) + u8".csv");
}

FaultList import_fault_list(const TableImport &result, const TextTable &texts) {
  FaultList list = fault_list_frame(texts[text_import_refused], 1429, texts);
  for (const ImportFault &f : result.faults)
    list.lines.push_back({f.line > 0 ? std::to_string(f.line) : std::string(), f.column, f.message,
                          import_fault_text(f, texts)});
  return list;
}

std::string import_done_text(const TableImport &result, const TextTable &texts) {
  std::string text = result.rows == 1
                         ? texts[text_import_done_one]
                         : fill_text(texts[text_import_done_many], {std::to_string(result.rows)});
  if (result.windows_1252)
    text += "\n" + texts[text_import_read_as_1252];
  return text;
}

// The heading holds attribute names, hidden columns included, and heading_names maps them back to
// their columns on import. Only grid rows 1..rows are written.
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
  // Callers reach this only with a fault other than none, so any remaining kind reads as a quote
  // inside a field.
  default:
    return text_import_quote_in_field;
  }
}

// Where a grid row came from: its row before any was taken out, and its
// line in the file (0 for a row the table held before an append).
struct RowOrigin {
  // 0 marks a row that holds no line from the file, such as the blank row appended after a
  // deletion.
  int row = 0;
  int line = 0;
};

// Runs the check until it passes, taking out each row it refuses. The
// check's message names the row as the grid holds it then; the listed one
// names the row the engineer would see after the import.
void collect_check_faults(Grid &grid, std::vector<RowOrigin> origin, const GridImportRules &rules,
                          const std::function<CheckResult()> &check, const TextTable &texts,
                          std::vector<ImportFault> &faults) {
  // Each refused row is deleted and a fresh one appended, so the row count never changes; the
  // bound of row_count + 1 rounds ends the loop even if the check keeps refusing.
  for (int round = 0; round <= grid.row_count(); ++round) {
    CheckResult fault = check();
    if (!fault)
      return;
    // A fault with no row in this table's range cannot be traced to a line, so it is listed
    // without one and the loop stops.
    if (!fault->row || fault->table != rules.table || *fault->row < 1 ||
        *fault->row > grid.row_count()) {
      faults.push_back({0, fault->message, std::string()});
      return;
    }
    const int r = *fault->row;
    const RowOrigin from = origin[static_cast<std::size_t>(r - 1)];
    std::string message = fault->message;
    const std::string shown = texts[rules.row_prefix_text] + std::to_string(r);
    if (rules.row_prefix_text > 0 && from.row > 0 && message.starts_with(shown))
      message =
          texts[rules.row_prefix_text] + std::to_string(from.row) + message.substr(shown.size());
    const int o = fault->other_row.value_or(0);
    // A message about two rows starts with both numbers, the other row first; both are replaced
    // only when each has an origin row.
    if (rules.rows_prefix_text > 0 && o >= 1 && o <= grid.row_count() && from.row > 0) {
      const std::string pair = texts[rules.rows_prefix_text] + std::to_string(o) +
                               texts[rules.rows_middle_text] + std::to_string(r);
      const int other = origin[static_cast<std::size_t>(o - 1)].row;
      if (other > 0 && message.starts_with(pair))
        message = texts[rules.rows_prefix_text] + std::to_string(other) +
                  texts[rules.rows_middle_text] + std::to_string(from.row) +
                  message.substr(pair.size());
    }
    faults.push_back({from.line, std::move(message), std::string()});
    Delete_Grid_Row(r, grid);
    for (int c = 1; c <= grid.column_count(); ++c)
      grid.cell(grid.row_count(), c) = rules.new_row[static_cast<std::size_t>(c - 1)];
    // Erasing entry r-1 and appending an empty entry keeps origin at one entry per grid row,
    // matching the reset last row.
    origin.erase(origin.begin() + (r - 1));
    origin.push_back({});
  }
}

// A heading names a column by its attribute name or by its title, English or
// in the language in use, in any case; blanks around are ignored.
std::string heading_key(std::string_view text) {
  // Only ASCII letters are lowered; any other byte is compared as it is.
  std::string key = trim(text);
  for (char &ch : key)
    if (ch >= 'A' && ch <= 'Z')
      ch = static_cast<char>(ch - 'A' + 'a');
  return key;
}

const TextTable &english_texts() {
  // Built once, on first use.
  static const TextTable table = [] {
    TextTable t;
    Fill_English_Texts(t);
    return t;
  }();
  return table;
}

// Which grid column each heading names; 0 for one that names none, or more
// than one (a title that is another column's name).
std::map<std::string, int, std::less<>> heading_names(const Grid &grid, const TextTable &texts) {
  using Names = std::map<std::string, int, std::less<>>;
  auto add = [](Names &names, const std::string &key, int c) {
    auto [it, inserted] = names.emplace(key, c);
    // A key already held by a different column becomes 0, meaning ambiguous; the same column
    // adding it again keeps it.
    if (!inserted && it->second != c)
      it->second = 0;
  };
  Names names;
  for (int c = 1; c <= grid.column_count(); ++c)
    add(names, heading_key(grid.column(c).name), c);
  // A title never takes an attribute name from its column; a title two
  // columns share names neither.
  Names titles;
  // English titles are added before the current language's titles, so a title that is the same in
  // both still names its one column.
  for (const TextTable *table : {&english_texts(), &texts})
    for (int c = 1; c <= grid.column_count(); ++c)
      if (grid.column(c).title_text >= 0) {
        const std::string key = heading_key(column_title(grid.column(c), *table));
        if (!names.contains(key))
          add(titles, key, c);
      }
  // titles holds no key that is also in names, so merge moves every entry across.
  names.merge(titles);
  return names;
}

bool all_empty(const std::vector<std::string> &fields) {
  return std::all_of(fields.begin(), fields.end(), [](const std::string &f) { return f.empty(); });
}

bool holds_nul(const std::vector<std::string> &fields) {
  return std::any_of(fields.begin(), fields.end(),
                     [](const std::string &f) { return f.find('\0') != std::string::npos; });
}

} // namespace

TableImport import_grid_csv(std::string_view bytes, Grid &grid, int length, bool append,
                            const GridImportRules &rules, const std::function<CheckResult()> &check,
                            const TextTable &texts) {
  TableImport result;
  auto &faults = result.faults;
  CsvBytes decoded = decode_csv_bytes(bytes);
  if (decoded.bad_line > 0) {
    faults.push_back({decoded.bad_line,
                      texts[decoded.encoding == CsvEncoding::utf16 ? text_import_bad_utf16
                                                                   : text_import_bad_utf8],
                      std::string()});
    return result;
  }
  result.windows_1252 = decoded.encoding == CsvEncoding::windows_1252;
  CsvText csv = read_csv(decoded.text);
  // Lines whose fields are all empty are what spreadsheets write for
  // formatted rows without data: they are skipped like empty lines.
  std::erase_if(csv.records, [](const CsvRecord &r) {
    // Records with a fault stay, so that their fault is reported.
    return r.fault == CsvFault::none && all_empty(r.fields);
  });
  if (csv.records.empty()) {
    faults.push_back({1, texts[text_import_no_heading], std::string()});
    return result;
  }

  // The heading: which grid column each field goes to.
  const CsvRecord &heading = csv.records.front();
  std::vector<int> target; // grid column of each field
  // A faulty heading leaves the column mapping unknown, so the import stops here.
  if (heading.fault != CsvFault::none) {
    faults.push_back({heading.line, texts[csv_fault_text(heading.fault)], std::string()});
    return result;
  }
  if (holds_nul(heading.fields)) {
    faults.push_back({heading.line, texts[text_import_nul], std::string()});
    return result;
  }
  const auto by_name = heading_names(grid, texts);
  // Indexed by 1-based column; slot 0 is unused.
  std::vector<bool> seen(static_cast<std::size_t>(grid.column_count()) + 1, false);
  for (const auto &name : heading.fields) {
    auto it = by_name.find(heading_key(name));
    if (it == by_name.end() || it->second == 0) {
      // Unknown or ambiguous fields are reported and dropped (target 0), but the rows are still
      // imported.
      faults.push_back({heading.line, texts[text_import_unknown_column] + name, name});
      target.push_back(0);
    } else if (seen[static_cast<std::size_t>(it->second)]) {
      faults.push_back({heading.line, texts[text_import_double_column] + name, name});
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
  // A replacing import first resets every row to the new-row values; an append keeps rows
  // 1..length.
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
    // The row this line names: where it would stand had every line been taken.
    const int row = first + result.rows - 1;
    if (record.fault != CsvFault::none) {
      faults.push_back({record.line, texts[csv_fault_text(record.fault)], std::string()});
      continue;
    }
    if (record.fields.size() != heading.fields.size()) {
      faults.push_back({record.line,
                        texts[text_import_field_count] + std::to_string(heading.fields.size()),
                        std::string()});
      continue;
    }
    // Only the first line past a full grid is reported; later lines are skipped without a message.
    if (next > grid.row_count()) {
      if (!reported_overflow)
        faults.push_back({record.line,
                          texts[text_import_too_many_rows] + std::to_string(grid.row_count()),
                          std::string()});
      reported_overflow = true;
      continue;
    }
    if (holds_nul(record.fields)) {
      faults.push_back({record.line, texts[text_import_nul], std::string()});
      continue;
    }
    // Starts from the key column's new-row value, so a file without that column still has a key. A
    // key that is blank after trimming refuses the row.
    std::string key = rules.new_row[static_cast<std::size_t>(rules.key_column - 1)];
    for (std::size_t f = 0; f < record.fields.size(); ++f)
      if (target[f] == rules.key_column)
        key = record.fields[f];
    if (trim(key).empty()) {
      faults.push_back({record.line, texts[rules.key_missing_text], std::string()});
      continue;
    }
    bool fits = true;
    // Every field is tested even after one is refused, so all refused cells of the line are
    // listed.
    for (std::size_t f = 0; f < record.fields.size(); ++f) {
      if (target[f] <= 0)
        continue;
      const GridColumn &column = grid.column(target[f]);
      std::optional<std::string> value = accepted_cell_value(column, record.fields[f]);
      if (!value) {
        faults.push_back(
            {record.line,
             refused_cell_text(column, trim(heading.fields[f]), record.fields[f], texts),
             trim(heading.fields[f])});
        fits = false;
        continue;
      }
      grid.cell(next, target[f]) = std::move(*value);
    }
    if (!fits) {
      // The partly filled row is reset and next does not advance, so the following record reuses
      // the row.
      new_row(next);
      continue;
    }
    origin[static_cast<std::size_t>(next - 1)] = {row, record.line};
    ++next;
  }
  // The rows that were read go through the window's check as well, so one
  // pass lists every fault of the file.
  collect_check_faults(grid, std::move(origin), rules, check, texts, faults);
  // The stable sort keeps the faults of one line in the order they were found; faults with no line
  // sort as INT_MAX and come last.
  std::stable_sort(faults.begin(), faults.end(), [](const ImportFault &a, const ImportFault &b) {
    return (a.line > 0 ? a.line : INT_MAX) < (b.line > 0 ? b.line : INT_MAX);
  });
  return result;
}

} // namespace tessitor
