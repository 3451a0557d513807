/*
 * Moves the publish and subscribe tables of the topic document to and from CSV through the shared
 * grid CSV routines. An import works on a copy of the whole document, with rules for the Topic key
 * column and the table's error texts. The copy replaces the caller's document only when the grid
 * import and the document check report no fault.
 */
#include "mqtt/topic_csv.h"

#include <algorithm>
#include <utility>

#include "mqtt/topic_validation.h"

namespace tessitor {

namespace {

// Text number used as the row prefix of import faults.
constexpr int text_error_row = 751;

Grid &table_grid(TopicDocument &document, TopicTable table) {
  return table == TopicTable::publish ? document.publish : document.subscribe;
}

} // namespace

std::optional<std::string> topic_import_refusal(const TopicDocument &document,
                                                const TextTable &texts) {
  // The tables are checked in turn, each paired with the text number of its title. The first one
  // longer than 1024 rows gives the refusal.
  for (const auto &[grid, title] :
       {std::pair{&document.publish, 733}, std::pair{&document.subscribe, 734}})
    if (grid->row_count() > topic_row_count)
      return fill_text(
          texts[text_import_document_too_long],
          {std::to_string(grid->row_count()), texts[title], std::to_string(topic_row_count)});
  return std::nullopt;
}

std::string export_topic_csv(const TopicDocument &document, TopicTable table) {
  const Grid &grid = table == TopicTable::publish ? document.publish : document.subscribe;
  return export_grid_csv(grid, topic_table_length(grid));
}

TableImport import_topic_csv(std::string_view csv, bool append, TopicDocument &document,
                             TopicTable table, const TextTable &texts) {
  TopicDocument work = document;
  Grid &grid = table_grid(work, table);
  GridImportRules rules;
  // A new row of the window is an empty one.
  rules.new_row.assign(static_cast<std::size_t>(grid.column_count()), std::string());
  rules.key_column = 1; // Topic, in both tables
  rules.key_missing_text = text_import_no_topic;
  rules.row_prefix_text = text_error_row;
  rules.table = table == TopicTable::publish ? topic_publish_table : topic_subscribe_table;
  TableImport result = import_grid_csv(
      csv, grid, topic_table_length(grid), append, rules,
      [&] { return Controllo_dati(work, texts); }, texts);
  if (result.faults.empty())
    document = std::move(work);
  return result;
}

} // namespace tessitor
