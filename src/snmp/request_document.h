// SNMP_Manager.xml: the converter's list of SNMP requests, one `row` element
// per request directly under the root, one attribute per grid column. The
// table is a grid of 512 rows, as the request window shows it; the file holds
// the run of rows from the first down to the first one without an IP address.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/document_check.h"
#include "common/xml_document.h"
#include "grid/cell_views.h"
#include "grid/grid.h"

namespace tessitor {

constexpr int request_row_count = 512;
constexpr int request_position_count = 1440;
inline constexpr const char *request_root_name = "SNMP_Manager_Access";
inline constexpr const char *request_version_comment = "SW_VERSION = 1.004";

// Grid columns of the request table, 1-based, in document attribute order.
enum RequestColumn : int {
  rq_enable = 1,
  rq_ip_address,
  rq_version,
  rq_community,
  rq_oid,
  rq_type,
  rq_mode,
  rq_on_change,
  rq_on_command,
  rq_on_timer,
  rq_time,
  rq_position,
  rq_num_bytes,
  rq_conversion,
  rq_cancel,
  rq_user,
  rq_auth_pass,
  rq_priv_pass,
  rq_security_level,
  rq_auth_mode,
  rq_priv_mode,
  rq_mnemonic,
};
constexpr int request_column_count = rq_mnemonic;

// The 22 columns: attribute name, editor kind, list items, title and hint
// text numbers.
const std::vector<GridColumn> &request_columns();

// Value a grid row takes for a column whose attribute is absent.
const std::string &request_missing_value(int column);

// Value the image builder takes for an attribute absent from a row. It differs
// from the editor's where the converter has defaults of its own for what an
// older or hand-made document leaves out: version 1, community "meadow", the
// version 3 credentials "admin", "Lumenbrisket" and "Quarzotimbre", a period
// of 1000 ms and 1 byte; the editor shows such cells empty (and the boxes
// "N", the conversion "None"), as the engineer has not chosen them.
const std::string &request_builder_value(int column);

// An empty table of 512 rows, every row enabled.
Grid make_request_grid();

// Every row empty with Enable ticked, as a new showing starts.
void reset_request_grid(Grid &grid);

// Number of rows that form the table: those before the first row whose IP
// Address is empty after trimming.
int request_table_length(const Grid &grid);
int request_table_length(const CellViews &rows);

struct RequestDocument {
  Grid requests = make_request_grid();
};

// Fills the document from a loaded file's rows. Of a malformed document only
// the rows the parser read before the fault are filled.
// With `every_row` the table grows to hold every row of the file (the window
// shows 512), so the table commands neither drop rows nor write back fewer.
DocumentLoad<RequestDocument> decode_request_document(const LoadedDocument &loaded,
                                                      bool every_row = false);
DocumentLoad<RequestDocument> load_request_document(const std::filesystem::path &path,
                                                    bool every_row = false);

// The table as views of a loaded file's values, for the checks: what the
// grid would hold, without copying a text. It lives no longer than the
// LoadedDocument it was read from.
struct RequestRows {
  CellViews requests;
};
// The reading of decode_request_document into views (the rows the window
// shows), with the same warnings and row count.
DocumentLoad<RequestRows> decode_request_rows(const LoadedDocument &loaded);

// The document of the table's rows, each value exactly as in its cell.
pugi::xml_document encode_request_document(const RequestDocument &document);

// Writes the document atomically; the error message when it cannot be written.
std::optional<Message> save_request_document(const RequestDocument &document,
                                             const std::filesystem::path &path);

// The grid the window edits (one), and back: the table of `document` from
// such a grid.
std::vector<Grid> to_grids(RequestDocument document);
void from_grids(std::vector<Grid> grids, RequestDocument &document);

} // namespace tessitor
