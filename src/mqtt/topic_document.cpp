#include "mqtt/topic_document.h"

#include <iterator>
#include <type_traits>
#include <utility>

#include "common/text.h"

namespace tessitor {

namespace {

constexpr int text_rows_beyond_grid = 1505;
constexpr int text_table_element_missing = 1507;

const std::vector<std::string> qos_items{"0", "1", "2"};
const std::vector<std::string> type_items{"Int", "SInt", "Float", "String", "Base64"};
const std::vector<std::string> template_items{"$VALUE$"};

// A column's value when its attribute is absent: the editor's cell, and what
// the image builder takes (nullopt: the row cannot be built without it). They
// differ where the converter has its own default for what a hand-made
// document leaves out: a missing Template is sent as "$VALUE$" and a missing
// Dimension as 4 bytes, while the editor shows both empty for the engineer
// to choose; the check boxes load as "N", which the builder reads as off too.
GridColumn with_defaults(GridColumn c, const char *editor_default,
                         std::optional<std::string> builder_default) {
  c.editor_default = editor_default;
  c.builder_default = std::move(builder_default);
  return c;
}

const std::optional<std::string> required = std::nullopt;

std::vector<GridColumn> make_publish_columns() {
  using K = ColumnKind;
  return {
      with_defaults(shown_column("Topic", K::text, 715, 719), "", required),
      with_defaults(shown_column("Retained", K::check_box, 716, 720), "", required),
      with_defaults(shown_column("QoS", K::drop_down, 717, 721, qos_items), "", required),
      with_defaults(shown_column("DataType", K::drop_down, 737, 740, type_items), "", ""),
      with_defaults(shown_column("Dimension", K::text, 738, 741), "", "4"),
      with_defaults(shown_column("Position", K::text, 739, 742), "", "0"),
      with_defaults(hidden_column("IPAddress"), "", ""),
      with_defaults(hidden_column("FormatHex"), "N", ""),
      with_defaults(hidden_column("InputTemplate"), "", ""),
      with_defaults(shown_column("Template", K::edit_combo, 735, 736, template_items), "",
                    "$VALUE$"),
      with_defaults(shown_column("OnChange", K::check_box, 781, 782), "N", ""),
      with_defaults(shown_column("OnCMD", K::check_box, 783, 786), "N", ""),
      with_defaults(shown_column("OnTimer", K::check_box, 784, 787), "N", ""),
      with_defaults(shown_column("Time", K::text, 785, 788), "", "0"),
      with_defaults(shown_column("Mnemonic", K::text, 718, 722), "", required),
  };
}

std::vector<GridColumn> make_subscribe_columns() {
  using K = ColumnKind;
  return {
      with_defaults(shown_column("Topic", K::text, 725, 729), "", required),
      with_defaults(hidden_column("Retained"), "", ""),
      with_defaults(shown_column("QoS", K::drop_down, 727, 731, qos_items), "", required),
      with_defaults(shown_column("DataType", K::drop_down, 743, 747, type_items), "", ""),
      with_defaults(shown_column("Dimension", K::text, 744, 748), "", "4"),
      with_defaults(shown_column("Position", K::text, 745, 749), "", "0"),
      with_defaults(hidden_column("IPAddress"), "", ""),
      with_defaults(hidden_column("Port"), "", ""),
      with_defaults(hidden_column("EthType"), "", ""),
      with_defaults(hidden_column("InputTemplate"), "", ""),
      with_defaults(hidden_column("FormatHex"), "N", ""),
      with_defaults(shown_column("Template", K::edit_combo, 746, 750, template_items), "",
                    "$VALUE$"),
      with_defaults(shown_column("Mnemonic", K::text, 728, 732), "", ""),
  };
}

// Fills the table (a grid or the checks' views) and returns how many rows
// the table holds in the file.
template <class Table>
int fill_table(pugi::xml_node table, Table &target, const char *label,
               std::vector<Message> &warnings) {
  const int total = read_table_rows(table, target);
  if (total > row_limit(target))
    warnings.push_back(Message(text_rows_beyond_grid,
                               {label, std::to_string(total), std::to_string(row_limit(target))}));
  return total;
}

// The document read into `out.document`, a TopicDocument of grids or
// TopicRows of views; with `every_row` a grid grows to hold every row.
template <class Document>
DocumentLoad<Document> decode_topic(const LoadedDocument &loaded, Document document,
                                    bool every_row) {
  DocumentLoad<Document> out = document_load_of(loaded, std::move(document));
  // Of a document the parser gave up on part-way, the rows before the fault
  // are still shown; a table the parser never reached is not reported
  // missing as well.
  if (!loaded.ok() && !loaded.partial)
    return out;
  pugi::xml_node root = loaded.root();
  using Table = decltype(out.document.publish);
  // A table element that is absent is reported, but the other table and the
  // option are still read, so saving cannot drop rows that were in the file.
  const struct {
    const char *element;
    const char *label;
    Table &table;
    int index;
  } tables[] = {
      {"MQTT_Publish", "MQTT Publish", out.document.publish, 0},
      {"MQTT_Subscribe", "MQTT Subscribe", out.document.subscribe, 1},
  };
  for (const auto &t : tables) {
    pugi::xml_node table = child_element(root, t.element);
    if (!table) {
      if (!loaded.ok())
        continue;
      out.errors.push_back(Message(text_table_element_missing, {t.element}));
      continue;
    }
    if constexpr (std::is_same_v<Table, Grid>) {
      if (every_row) {
        const auto rows = static_cast<int>(
            std::distance(table.children("row").begin(), table.children("row").end()));
        if (rows > t.table.row_count())
          t.table = Grid(t.table.columns(), rows);
      }
    }
    out.rows_in_file[static_cast<std::size_t>(t.index)] =
        fill_table(table, t.table, t.label, out.warnings);
  }
  pugi::xml_node option = child_element(child_element(root, "MQTT_Options"), "Option_Allow_CR_LF");
  out.document.allow_cr_lf = option && std::string_view(option.text().get()) == "Y";
  return out;
}

void add_table(pugi::xml_node root, const char *name, const Grid &grid) {
  pugi::xml_node table = root.append_child(name);
  int rows = topic_table_length(grid);
  for (int r = 1; r <= rows; ++r) {
    pugi::xml_node row = table.append_child("row");
    for (int c = 1; c <= grid.column_count(); ++c)
      row.append_attribute(grid.column(c).name.c_str()).set_value(grid.cell(r, c).c_str());
  }
}

} // namespace

const std::vector<GridColumn> &publish_columns() {
  static const std::vector<GridColumn> columns = make_publish_columns();
  return columns;
}

const std::vector<GridColumn> &subscribe_columns() {
  static const std::vector<GridColumn> columns = make_subscribe_columns();
  return columns;
}

Grid make_publish_grid() {
  return Grid(publish_columns(), topic_row_count);
}
Grid make_subscribe_grid() {
  return Grid(subscribe_columns(), topic_row_count);
}

// Topic is column 1 in both tables.
int topic_table_length(const Grid &grid) {
  return leading_filled_rows(grid, 1);
}
int topic_table_length(const CellViews &rows) {
  return leading_filled_rows(rows, 1);
}

DocumentLoad<TopicDocument> decode_topic_document(const LoadedDocument &loaded, bool every_row) {
  return decode_topic(loaded, TopicDocument{}, every_row);
}

DocumentLoad<TopicRows> decode_topic_rows(const LoadedDocument &loaded) {
  return decode_topic(loaded,
                      TopicRows{CellViews(publish_columns(), topic_row_count),
                                CellViews(subscribe_columns(), topic_row_count), false},
                      false);
}

DocumentLoad<TopicDocument> load_topic_document(const std::filesystem::path &path, bool every_row) {
  return decode_topic_document(load_document(path), every_row);
}

pugi::xml_document encode_topic_document(const TopicDocument &document) {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child(topic_root_name);
  doc.append_child(pugi::node_comment).set_value(topic_version_comment);
  add_table(root, "MQTT_Publish", document.publish);
  add_table(root, "MQTT_Subscribe", document.subscribe);
  root.append_child("MQTT_Options")
      .append_child("Option_Allow_CR_LF")
      .text()
      .set(document.allow_cr_lf ? "Y" : "N");
  return doc;
}

std::optional<Message> save_topic_document(const TopicDocument &document,
                                           const std::filesystem::path &path) {
  // pugixml writes CR, LF and TAB in attribute values as character
  // references, so a multi-line template reads back with its line breaks.
  return save_document_atomic(encode_topic_document(document), path,
                              pugi::format_default | pugi::format_no_declaration);
}

std::vector<Grid> to_grids(TopicDocument document) {
  std::vector<Grid> grids;
  grids.push_back(std::move(document.publish));
  grids.push_back(std::move(document.subscribe));
  return grids;
}

void from_grids(std::vector<Grid> grids, TopicDocument &document) {
  document.publish = std::move(grids.at(0));
  document.subscribe = std::move(grids.at(1));
}

} // namespace tessitor
