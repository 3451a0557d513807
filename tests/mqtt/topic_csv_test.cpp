/*
 * Tests the CSV export and import of the publish and subscribe topic tables. full_document fills
 * every publish row with cells holding non-ASCII text, commas, semicolons, quotes and CR LF pairs,
 * so a round trip exercises quoting. Results are compared through grid snapshots and saved XML
 * bytes. Import takes the CSV text, an append flag, the document to change and the target table.
 * It returns a row count and a list of faults, each with a CSV line number. When any fault is
 * reported, the document's grid must stay unchanged.
 */
#include <gtest/gtest.h>

#include "i18n/text_table.h"
#include "mqtt/topic_csv.h"
#include "support/case_names.h"
#include "support/english.h"
#include "support/temp_dir.h"

using namespace tessitor;

namespace {

using tessitor::test::english;

// Every publish row in use, each kind of cell filled in many ways.
TopicDocument full_document() {
  TopicDocument d;
  Grid &g = d.publish;
  // The loop runs to row_count, so the table is completely full. The append case in file_faults
  // relies on this to reach the row limit.
  for (int r = 1; r <= g.row_count(); ++r) {
    // The comma in every Topic forces the exporter to quote the field for the round trip to hold.
    g.cell(r, pub_topic) = "Halle/Tür " + std::to_string(r) + "/ü,€";
    g.cell(r, pub_retained) = r % 2 ? "Y" : "N";
    g.cell(r, pub_qos) = std::to_string(r % 3);
    g.cell(r, pub_data_type) = r % 4 ? "Int" : "String";
    g.cell(r, pub_dimension) = r % 4 ? "2" : "16";
    // r % 1400 keeps every Position between 0 and 1399; for example, row 1024 gets 1024.
    g.cell(r, pub_position) = std::to_string(r % 1400);
    g.cell(r, pub_ip_address) = r % 5 ? "" : "10.0.0.1";
    g.cell(r, pub_format_hex) = "N";
    g.cell(r, pub_input_template) = r % 7 ? "" : "in;put";
    // Two rows in three embed quotes and a CR LF pair in one cell. Import must read such a cell as
    // a single field that spans lines.
    g.cell(r, pub_template) = r % 3 ? "{\"v\":$VALUE$,\r\n\"unit\":\"°C\"}" : "$VALUE$";
    g.cell(r, pub_on_change) = "Y";
    g.cell(r, pub_on_cmd) = r % 2 ? "" : "N";
    g.cell(r, pub_on_timer) = r % 2 ? "Y" : "N";
    g.cell(r, pub_time) = "1000";
    g.cell(r, pub_mnemonic) = "Zähler \"" + std::to_string(r) + "\"; Halle";
  }
  // One valid subscribe row, so saved documents also carry a non-empty subscribe table.
  d.subscribe.cell(1, sub_topic) = "cmd/a";
  d.subscribe.cell(1, sub_qos) = "0";
  d.subscribe.cell(1, sub_data_type) = "Int";
  d.subscribe.cell(1, sub_dimension) = "1";
  d.subscribe.cell(1, sub_position) = "0";
  return d;
}

// Saves d under name, expects no error, and returns the raw bytes so that two documents can be
// compared byte for byte.
std::string saved(const TopicDocument &d, const test::TempDir &dir, const char *name) {
  const auto path = dir / name;
  EXPECT_FALSE(save_topic_document(d, path).has_value());
  return test::read_file_bytes(path);
}

} // namespace

TEST(TopicCsv, ExportThenImportGivesTheSameTableAndDocument) {
  const TextTable texts = english();
  const TopicDocument original = full_document();
  const std::string csv = export_topic_csv(original, TopicTable::publish);

  TopicDocument imported = original;
  // The publish grid is reset before import. Equality afterwards therefore shows that import
  // rebuilt every row.
  imported.publish = make_publish_grid();
  const TableImport result = import_topic_csv(csv, false, imported, TopicTable::publish, texts);
  ASSERT_TRUE(result.faults.empty()) << import_fault_text(result.faults.front(), texts);
  // All rows were exported, so import reports topic_row_count rows.
  EXPECT_EQ(result.rows, topic_row_count);
  EXPECT_EQ(imported.publish.snapshot(), original.publish.snapshot());
  test::TempDir dir;
  EXPECT_EQ(saved(imported, dir, "a.xml"), saved(original, dir, "b.xml"));

  // The empty table's export is the heading alone, every column named.
  const std::string empty = export_topic_csv(TopicDocument{}, TopicTable::subscribe);
  // An empty table still exports its heading line. The subscribe heading lists 13 columns,
  // including Port and EthType, and ends with CR LF.
  EXPECT_EQ(empty, "\xEF\xBB\xBFTopic,Retained,QoS,DataType,Dimension,Position,IPAddress,Port,"
                   "EthType,InputTemplate,FormatHex,Template,Mnemonic\r\n");
}

TEST(TopicCsv, ColumnsInAnyOrderAndMissingOnesTakeANewRowsValue) {
  const TextTable texts = english();
  TopicDocument d = full_document();
  d.publish = make_publish_grid();
  d.publish.cell(1, pub_topic) = "kept";
  d.publish.cell(1, pub_qos) = "0";
  d.publish.cell(1, pub_data_type) = "Int";
  d.publish.cell(1, pub_dimension) = "1";
  d.publish.cell(1, pub_position) = "0";
  // append is true, so the CSV row is placed after the one filled row, at row 2. The fields are
  // separated by semicolons. Columns missing from the heading take a new row's value, such as an
  // empty OnChange.
  const TableImport result = import_topic_csv("Position;Mnemonic;Topic;Dimension;DataType;QoS\r\n"
                                              "7;Süd;a/b;4;Float;1\r\n",
                                              true, d, TopicTable::publish, texts);
  ASSERT_TRUE(result.faults.empty()) << import_fault_text(result.faults.front(), texts);
  EXPECT_EQ(d.publish.cell(1, pub_topic), "kept");
  EXPECT_EQ(d.publish.cell(2, pub_topic), "a/b");
  EXPECT_EQ(d.publish.cell(2, pub_position), "7");
  EXPECT_EQ(d.publish.cell(2, pub_data_type), "Float");
  EXPECT_EQ(d.publish.cell(2, pub_mnemonic), "Süd");
  EXPECT_EQ(d.publish.cell(2, pub_on_change), "");
  // The table now has two rows: the kept row and the appended row.
  EXPECT_EQ(topic_table_length(d.publish), 2);
}

TEST(TopicCsv, EveryFaultyRowIsListedAndNothingChanges) {
  const TextTable texts = english();
  TopicDocument d = full_document();
  const std::string before = d.publish.snapshot();
  const TableImport result =
      import_topic_csv("Topic,DataType,Dimension,Position,QoS\r\n" // line 1
                       "a,Int,1,0,0\r\n"                           // row 1
                       "b\"x,Int,1,1,0\r\n"                        // row 2, malformed
                       "c,Int,1,2,0\r\n"                           // row 3
                       "d,Int,3,3,0\r\n"                           // row 4: Int of 3 bytes
                       "\"e\r\nf\",Int,1,4,0\r\n"                  // row 5, over lines 6 and 7
                       ",Int,1,5,0\r\n",                           // no Topic
                       false, d, TopicTable::publish, texts);
  ASSERT_EQ(result.faults.size(), 3u);
  EXPECT_EQ(result.faults[0].line, 3);
  EXPECT_EQ(result.faults[0].message, texts[text_import_quote_in_field]);
  EXPECT_EQ(result.faults[1].line, 5);
  // Rows are named as the table would number them had every line been
  // taken, so the malformed line before does not shift the number.
  EXPECT_EQ(result.faults[1].message, texts[751] + "4" + texts[753]);
  EXPECT_EQ(result.faults[2].line, 8);
  EXPECT_EQ(result.faults[2].message, texts[text_import_no_topic]);
  EXPECT_EQ(import_fault_text(result.faults[0], texts), "Line 3: " + texts[1145]);
  // Rows 1 and 3 are valid, yet nothing is applied because faults were found.
  EXPECT_EQ(d.publish.snapshot(), before);
}

namespace {

// One faulty CSV case: its text, the append flag, and the line and message of the single fault
// expected.
struct FileFault {
  std::string csv;
  bool append;
  int line;
  std::string message;
};
// Built when the cases are registered, from the English texts.
std::vector<FileFault> file_faults() {
  const TextTable texts = english();
  // Each message is a fixed text followed by a detail: the offending column name, the heading's
  // field count 2, or the row limit 1024.
  return {
      {"", false, 1, texts[text_import_no_heading]},
      {"Topic,Colour\r\n", false, 1, texts[text_import_unknown_column] + "Colour"},
      {"Topic,Topic\r\n", false, 1, texts[text_import_double_column] + "Topic"},
      {"Topic,QoS\r\na\r\n", false, 2, texts[text_import_field_count] + "2"},
      // The table is full: one more row is refused, not cut.
      {"Topic,DataType,Dimension,Position\r\nz,Int,1,0\r\n", true, 2,
       texts[text_import_too_many_rows] + "1024"},
  };
}
using TopicCsvFileFault = testing::TestWithParam<FileFault>;

} // namespace

TEST_P(TopicCsvFileFault, FileFaultsAreRefusedWithTheirLine) {
  const FileFault &c = GetParam();
  const TextTable texts = english();
  const TopicDocument original = full_document();
  TopicDocument d = original;
  // Each case imports into a copy of the full document. The snapshot check below shows that a
  // refused file leaves the publish grid as it was.
  const TableImport result = import_topic_csv(c.csv, c.append, d, TopicTable::publish, texts);
  ASSERT_EQ(result.faults.size(), 1u) << c.csv;
  EXPECT_EQ(result.faults[0].line, c.line) << c.csv;
  EXPECT_EQ(result.faults[0].message, c.message) << c.csv;
  EXPECT_EQ(d.publish.snapshot(), original.publish.snapshot()) << c.csv;
}
INSTANTIATE_TEST_SUITE_P(Cases, TopicCsvFileFault, testing::ValuesIn(file_faults()),
                         test::numbered_by(&FileFault::csv));
