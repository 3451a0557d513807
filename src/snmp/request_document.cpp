/*
 * Describes the 22 columns of the request table and converts SNMP_Manager.xml to and from them.
 * The column list is built once and shared by every lookup. Decoding reads the file's row elements
 * into a grid, which can grow to hold them all, or into views of the loaded text, and warns when
 * the file holds more rows than fit. Encoding writes only the leading rows that have an IP
 * address, each column as an attribute, and saving goes through save_document_atomic.
 */
#include "snmp/request_document.h"

#include <iterator>
#include <type_traits>
#include <utility>

#include "common/text.h"

namespace tessitor {

namespace {

constexpr int text_requests_beyond_grid = 1506;

// The list must follow RequestColumn order, since column c is described at index c - 1.
std::vector<GridColumn> make_columns() {
  using K = ColumnKind;
  // Name, editor kind, title, hint, list items, editor default, builder default.
  auto col = [](const char *name, K kind, int title, int hint, std::vector<std::string> items,
                const char *editor_default, const char *builder_default) {
    GridColumn c;
    c.name = name;
    c.kind = kind;
    c.title_text = title;
    c.hint_text = hint;
    c.items = std::move(items);
    c.editor_default = editor_default;
    c.builder_default = builder_default;
    return c;
  };
  // One list item per position: the strings "0" to "1439".
  std::vector<std::string> positions;
  positions.reserve(request_position_count);
  for (int i = 0; i < request_position_count; ++i)
    positions.push_back(std::to_string(i));
  std::vector<GridColumn> columns = {
      col("Enable", K::check_box, 4009, 4023, {}, "Y", "Y"),
      col("IP_Address", K::text, 4010, 4024, {}, "", ""),
      col("Version", K::drop_down, 4011, 4025, {"1", "2", "3"}, "", "1"),
      col("Community_String", K::edit_combo, 4012, 4026, {"Meadow", "Harbour"}, "", "meadow"),
      col("OID", K::text, 4013, 4027, {}, "", ""),
      col("Type", K::drop_down, 4014, 4028, {"String", "Int"}, "", ""),
      col("Mode", K::drop_down, 4015, 4029, {"Get", "Set", "Trap"}, "", ""),
      col("On_Change", K::check_box, 4016, 4030, {}, "N", ""),
      col("On_Command", K::check_box, 4017, 4031, {}, "N", ""),
      col("On_Timer", K::check_box, 4018, 4032, {}, "N", ""),
      col("Time", K::text, 4019, 4033, {}, "", "1000"),
      col("Position", K::drop_down, 4020, 4034, std::move(positions), "", "0"),
      col("Number_Bytes", K::text, 4021, 4035, {}, "", "1"),
      col("ConvertFrom", K::drop_down, 4054, 4055, {"None", "Float", "Float * 10", "Float * 100"},
          "None", ""),
      col("Cancel", K::check_box, 4060, 4061, {}, "N", ""),
      col("User", K::text, 4062, 4068, {}, "", "admin"),
      col("Auth_Pass", K::text, 4063, 4069, {}, "", "Lumenbrisket"),
      col("Priv_Pass", K::text, 4064, 4070, {}, "", "Quarzotimbre"),
      col("Security_Level", K::drop_down, 4065, 4071, {"NoAuth NoPriv", "Auth NoPriv", "Auth Priv"},
          "", "NoAuth NoPriv"),
      col("Auth_Mode", K::drop_down, 4066, 4072, {"MD5", "SHA"}, "", ""),
      col("Priv_Mode", K::drop_down, 4067, 4073, {"DES", "AES"}, "", ""),
      col("Mnemonic", K::text, 4022, 4036, {}, "", ""),
  };
  // A request is sent when its box reads "Y" after trimming.
  columns[rq_enable - 1].tick = TickReading::trimmed;
  return columns;
}

} // namespace

const std::vector<GridColumn> &request_columns() {
  // Built on the first call and kept for the program's life, so the references the lookups below
  // return stay valid.
  static const std::vector<GridColumn> columns = make_columns();
  return columns;
}

const std::string &request_missing_value(int column) {
  // `column` is 1-based and must lie from 1 to request_column_count; it is not range-checked.
  return request_columns()[static_cast<std::size_t>(column - 1)].editor_default;
}

const std::string &request_builder_value(int column) {
  // Every column in make_columns is given a builder default, the empty ones included.
  return *request_columns()[static_cast<std::size_t>(column - 1)].builder_default;
}

Grid make_request_grid() {
  Grid grid(request_columns(), request_row_count);
  reset_request_grid(grid);
  return grid;
}

void reset_request_grid(Grid &grid) {
  grid.clear();
  // Enable is set after the clear, so every row the grid holds, however many, starts ticked.
  for (int r = 1; r <= grid.row_count(); ++r)
    grid.cell(r, rq_enable) = "Y";
}

int request_table_length(const Grid &grid) {
  // The first row with a blank IP address ends the table: addresses in rows 1, 2 and 4 give a
  // length of 2, and row 4 is neither saved nor exported.
  return leading_filled_rows(grid, rq_ip_address);
}
int request_table_length(const CellViews &rows) {
  return leading_filled_rows(rows, rq_ip_address);
}

namespace {

// The document read into `out.document`, a RequestDocument of a grid or
// RequestRows of views; with `every_row` a grid grows to hold every row.
template <class Document>
DocumentLoad<Document> decode_requests(const LoadedDocument &loaded, Document document,
                                       bool every_row) {
  DocumentLoad<Document> out = document_load_of(loaded, std::move(document));
  // Of a document the parser gave up on part-way, the rows before the fault
  // are still shown.
  if (!loaded.ok() && !loaded.partial)
    return out;
  auto &table = out.document.requests;
  // Only a Grid can grow; views keep the size they were built with, so for RequestRows this block
  // is compiled out.
  if constexpr (std::is_same_v<std::remove_reference_t<decltype(table)>, Grid>) {
    if (every_row) {
      // A grid that already has more rows is kept, so a 10-row file still gets 512 rows.
      const auto rows = static_cast<int>(std::distance(loaded.root().children("row").begin(),
                                                       loaded.root().children("row").end()));
      if (rows > table.row_count())
        table = Grid(request_columns(), rows);
    }
  }
  // The count returned covers every row in the file, even those beyond the table; rows_in_file
  // keeps it for the size check.
  const int total = read_table_rows(loaded.root(), table);
  out.rows_in_file = {total};
  // A 600-row file read into 512 rows warns with 600 and 512; with every_row the grid has first
  // grown to 600 rows.
  if (total > row_limit(table))
    out.warnings.push_back(Message(text_requests_beyond_grid,
                                   {std::to_string(total), std::to_string(row_limit(table))}));
  return out;
}

} // namespace

DocumentLoad<RequestDocument> decode_request_document(const LoadedDocument &loaded,
                                                      bool every_row) {
  return decode_requests(loaded, RequestDocument{}, every_row);
}

DocumentLoad<RequestRows> decode_request_rows(const LoadedDocument &loaded) {
  // Views sized to the window's 512 rows and never grown, so the checks see what the window would
  // show.
  return decode_requests(loaded, RequestRows{CellViews(request_columns(), request_row_count)},
                         false);
}

DocumentLoad<RequestDocument> load_request_document(const std::filesystem::path &path,
                                                    bool every_row) {
  return decode_request_document(load_document(path), every_row);
}

pugi::xml_document encode_request_document(const RequestDocument &document) {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child(request_root_name);
  // The version comment goes after the root element, as its sibling, not inside it.
  doc.append_child(pugi::node_comment).set_value(request_version_comment);
  const Grid &grid = document.requests;
  const auto &columns = request_columns();
  // Rows after the first blank IP address are never written, even when they hold values.
  int rows = request_table_length(grid);
  for (int r = 1; r <= rows; ++r) {
    pugi::xml_node row = root.append_child("row");
    // Every column is written, empty cells included, as an attribute named after the column.
    for (int c = 1; c <= request_column_count; ++c)
      row.append_attribute(columns[static_cast<std::size_t>(c - 1)].name.c_str())
          .set_value(grid.cell(r, c).c_str());
  }
  return doc;
}

std::optional<Message> save_request_document(const RequestDocument &document,
                                             const std::filesystem::path &path) {
  // No XML declaration is written, only the root element and the version comment.
  return save_document_atomic(encode_request_document(document), path,
                              pugi::format_default | pugi::format_no_declaration);
}

// Taken by value so that its grid can be moved into the vector rather than copied.
std::vector<Grid> to_grids(RequestDocument document) {
  std::vector<Grid> grids;
  grids.push_back(std::move(document.requests));
  return grids;
}

void from_grids(std::vector<Grid> grids, RequestDocument &document) {
  // at(0) throws std::out_of_range on an empty vector; any grids after the first are ignored.
  document.requests = std::move(grids.at(0));
}

} // namespace tessitor
