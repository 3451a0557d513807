// MQTT_Set_Topic.xml: the topics the converter publishes and subscribes to.
// Under the root `MQTT_Set_Topic` the `MQTT_Publish` and `MQTT_Subscribe`
// elements hold one `row` element per topic, one attribute per grid column
// (shown or carried); `MQTT_Options` holds `Option_Allow_CR_LF`. Each table
// is the run of rows from the first down to the first one whose Topic is
// blank.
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

constexpr int topic_row_count = 1024;
// Positions run from 0 to 1439 in both tables.
constexpr int topic_position_bound = 1440;
inline constexpr const char *topic_root_name = "MQTT_Set_Topic";
inline constexpr const char *topic_version_comment = "SW_VERSION = 1.004";

// Publish grid columns, 1-based, in document attribute order.
enum PublishColumn : int {
  pub_topic = 1,
  pub_retained,
  pub_qos,
  pub_data_type,
  pub_dimension,
  pub_position,
  pub_ip_address,     // carried
  pub_format_hex,     // carried
  pub_input_template, // carried
  pub_template,
  pub_on_change,
  pub_on_cmd,
  pub_on_timer,
  pub_time,
  pub_mnemonic,
};
constexpr int publish_column_count = pub_mnemonic;

// Subscribe grid columns, 1-based, in document attribute order.
enum SubscribeColumn : int {
  sub_topic = 1,
  sub_retained, // carried
  sub_qos,
  sub_data_type,
  sub_dimension,
  sub_position,
  sub_ip_address,     // carried
  sub_port,           // carried
  sub_eth_type,       // carried
  sub_input_template, // carried
  sub_format_hex,     // carried
  sub_template,
  sub_mnemonic,
};
constexpr int subscribe_column_count = sub_mnemonic;

const std::vector<GridColumn> &publish_columns();
const std::vector<GridColumn> &subscribe_columns();

// Empty tables of 1024 rows.
Grid make_publish_grid();
Grid make_subscribe_grid();

struct TopicDocument {
  Grid publish = make_publish_grid();
  Grid subscribe = make_subscribe_grid();
  bool allow_cr_lf = false;
};

// The two tables as views of a loaded file's values, for the checks: what
// the grids would hold, without copying a text. They live no longer than the
// LoadedDocument they were read from.
struct TopicRows {
  CellViews publish;
  CellViews subscribe;
  bool allow_cr_lf = false;
};

// Rows that form a table: those before the first row whose Topic is blank.
int topic_table_length(const Grid &grid);
int topic_table_length(const CellViews &rows);

// Clears the document and fills it from a loaded file. Of a malformed file
// only the rows the parser read before the fault are filled.
// With `every_row` the tables grow to hold every row of the file (the
// window shows 1024 of each), so the table commands neither drop rows nor
// write back fewer.
DocumentLoad<TopicDocument> decode_topic_document(const LoadedDocument &loaded,
                                                  bool every_row = false);
DocumentLoad<TopicDocument> load_topic_document(const std::filesystem::path &path,
                                                bool every_row = false);
// The same reading into views (the rows the window shows), with the same
// errors, warnings and row counts.
DocumentLoad<TopicRows> decode_topic_rows(const LoadedDocument &loaded);

// The document of both tables, each value exactly as in its cell.
pugi::xml_document encode_topic_document(const TopicDocument &document);

// Writes the document atomically; the error message when it cannot be written.
std::optional<Message> save_topic_document(const TopicDocument &document,
                                           const std::filesystem::path &path);

// The grids the window edits, in the order of its pages (publish,
// subscribe), and back: the tables of `document` from such grids (the
// option stays).
std::vector<Grid> to_grids(TopicDocument document);
void from_grids(std::vector<Grid> grids, TopicDocument &document);

} // namespace tessitor
