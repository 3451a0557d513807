// SNMP_Manager.xml: the converter's list of SNMP requests, one `row` element
// per request directly under the root, one attribute per grid column. The
// grid is the request window's table of 512 rows; the document holds the run
// of rows from the first down to the first one without an IP address.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/xml_document.h"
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

struct RequestLoad {
  LoadStatus status = LoadStatus::missing; // missing leaves the empty table
  std::string error;                       // the parser's message when malformed
  std::vector<std::string> warnings;       // rows beyond the grid
  int rows = 0;                            // grid rows filled from the document
  int document_rows = 0;                   // row elements in the document
};

// Resets the grid and fills it from the document's rows. Of a malformed
// document only the rows the parser read before the fault are filled.
RequestLoad load_request_document(const std::filesystem::path &path, Grid &grid);
RequestLoad fill_request_grid(const LoadedDocument &document, Grid &grid);

// The document of the table's rows, each value exactly as in its cell.
void build_request_document(const Grid &grid, pugi::xml_document &doc);

// Writes the document atomically; the error message when it cannot be written.
std::optional<std::string> save_request_document(const Grid &grid,
                                                 const std::filesystem::path &path);

} // namespace tessitor
