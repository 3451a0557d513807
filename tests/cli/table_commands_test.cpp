/*
 * Runs the export-table and import-table commands against copies of the example configuration. A
 * round trip exports each table both to a file and to standard output, requires the two to match,
 * imports the file back and requires the document's bytes to be unchanged. The other tests feed
 * faulty, spreadsheet-made or oversized CSV files. They check the exit status (0 when rows are
 * imported, 1 when the import is refused, 2 for a wrong call or unreadable input), the
 * line-numbered messages, and that a refused import leaves the configuration's files as they were,
 * compared through folder_hashes.
 */
#include <gtest/gtest.h>

#include "common/text.h"
#include "mqtt/topic_document.h"
#include "support/case_names.h"
#include "support/cli_runner.h"
#include "support/csv_samples.h"
#include "support/examples.h"
#include "support/temp_dir.h"

using namespace tessitor;
using test::shell_quote;

namespace {

// Each test gets its own temporary copy of the example configuration. config is declared after
// dir, so dir is initialised first and can be used to build the path.
struct DemoCopy {
  test::TempDir dir;
  std::filesystem::path config = dir / "Demo";
  DemoCopy() {
    std::filesystem::copy(test::demo_configuration(), config,
                          std::filesystem::copy_options::recursive);
  }
};

} // namespace

using TableRoundTrip = testing::TestWithParam<const char *>;

TEST_P(TableRoundTrip, ExportThenImportLeavesEachDocumentAsItWas) {
  SKIP_WITHOUT_CLI();
  const char *table = GetParam();
  DemoCopy demo;
  const auto file = demo.dir / (std::string(table) + ".csv");
  // Request rows live in SNMP_Manager.xml; both topic tables share MQTT_Set_Topic.xml.
  const std::string document =
      std::string(table) == "requests" ? "SNMP_Manager.xml" : "MQTT_Set_Topic.xml";
  const std::string before = test::read_file_bytes(demo.config / document);
  auto r = test::run_cli("export-table " + shell_quote(demo.config) + " " + table + " " +
                         shell_quote(file));
  ASSERT_EQ(r.status, 0) << r.err;
  // With no file argument the table goes to standard output, which must match the exported file
  // byte for byte.
  auto out = test::run_cli("export-table " + shell_quote(demo.config) + " " + table);
  EXPECT_EQ(out.status, 0) << out.err;
  EXPECT_EQ(out.out, test::read_file_bytes(file)) << table;
  r = test::run_cli("import-table " + shell_quote(demo.config) + " " + table + " " +
                    shell_quote(file));
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  // Importing exactly what was exported must leave the document with the same bytes it had before.
  EXPECT_EQ(test::read_file_bytes(demo.config / document), before) << table;
}
INSTANTIATE_TEST_SUITE_P(Cases, TableRoundTrip, testing::Values("publish", "subscribe", "requests"),
                         [](const testing::TestParamInfo<const char *> &info) {
                           return test::case_name(info.param);
                         });

TEST(TableCommands, AFaultyFileIsRefusedWithEveryFaultListed) {
  SKIP_WITHOUT_CLI();
  DemoCopy demo;
  const auto document = demo.config / "MQTT_Set_Topic.xml";
  const std::string before = test::read_file_bytes(document);
  const auto file = demo.dir / "bad.csv";
  test::write_file(file, "Topic;DataType;Dimension;Position\r\n"
                         "x/1;Int;1;900\r\n"
                         "x/2;Float;3;901\r\n"
                         ";Int;1;902\r\n"
                         "x/4;Int;1\r\n");
  const auto r = test::run_cli("import-table " + shell_quote(demo.config) + " publish " +
                               shell_quote(file) + " --append");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.out.find("Import refused, nothing was changed:"), std::string::npos) << r.out;
  for (const char *line : {"Line 3: Error row ", "Line 4: Row without a Topic",
                           "Line 5: Wrong number of fields; the heading has 4"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
  EXPECT_EQ(test::read_file_bytes(document), before);
}

TEST(TableCommands, WrongCallsAndUnreadableFilesEndWithTwo) {
  SKIP_WITHOUT_CLI();
  DemoCopy demo;
  const std::string dir = shell_quote(demo.config);
  // "topics" is not a table name. An import with no file, an import of a file that does not exist,
  // and an export from a request document of truncated XML must also end with status 2.
  EXPECT_EQ(test::run_cli("export-table " + dir + " topics").status, 2);
  EXPECT_EQ(test::run_cli("import-table " + dir + " publish").status, 2);
  EXPECT_EQ(
      test::run_cli("import-table " + dir + " publish " + shell_quote(demo.dir / "no.csv")).status,
      2);
  test::write_file(demo.config / "SNMP_Manager.xml", "<SNMP_Manager_Access><row");
  EXPECT_EQ(test::run_cli("export-table " + dir + " requests").status, 2);
}

// Each real-world file gives the same two publish rows, saved as UTF-8.
using SpreadsheetFiles = testing::TestWithParam<test::CsvSample>;

TEST_P(SpreadsheetFiles, ImportToTheSameRows) {
  SKIP_WITHOUT_CLI();
  const test::CsvSample &sample = GetParam();
  DemoCopy demo;
  const auto file = demo.dir / "table.csv";
  test::write_file(file, sample.bytes);
  const auto r =
      test::run_cli("import-table " + shell_quote(demo.config) + " publish " + shell_quote(file));
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  // The Windows-1252 notice must appear exactly when the sample is marked as that encoding. The
  // saved document must be valid UTF-8 in either case.
  EXPECT_EQ(r.err.find("read as Windows-1252") != std::string::npos, sample.windows_1252) << r.err;
  EXPECT_NE(r.err.find("2 rows imported."), std::string::npos) << r.err;
  EXPECT_TRUE(is_valid_utf8(test::read_file_bytes(demo.config / "MQTT_Set_Topic.xml")));
  DocumentLoad<TopicDocument> load = load_topic_document(demo.config / "MQTT_Set_Topic.xml");
  ASSERT_EQ(load.status, LoadStatus::ok);
  const TopicDocument &document = load.document;
  // Listed in the column order of each sample_rows entry, so c indexes both the columns and the
  // expected values.
  const int columns[] = {pub_topic,     pub_retained, pub_qos,     pub_data_type,
                         pub_dimension, pub_position, pub_mnemonic};
  // cell counts rows from 1. Row 3 must stay empty, which shows that exactly two rows were
  // imported.
  for (int r = 1; r <= 2; ++r)
    for (std::size_t c = 0; c < std::size(columns); ++c)
      EXPECT_EQ(document.publish.cell(r, columns[c]),
                test::sample_rows()[static_cast<std::size_t>(r - 1)][c])
          << "row " << r << " column " << columns[c];
  EXPECT_EQ(document.publish.cell(3, pub_topic), "");
  // The other table and the whole configuration still read.
  EXPECT_EQ(test::run_cli("check " + shell_quote(demo.config)).status, 0);
}
INSTANTIATE_TEST_SUITE_P(Cases, SpreadsheetFiles, testing::ValuesIn(test::csv_samples()),
                         test::named_by(&test::CsvSample::name));

namespace {

struct RefusedFile {
  const char *name;
  const char *table;
  std::string bytes;
  std::string expected; // a line of what the command prints
};

// The request heading with all twelve columns, in the order request_line fills them.
const std::string request_heading =
    "Enable,IP_Address,Version,Community_String,OID,Type,Mode,On_Timer,Time,Position,"
    "Number_Bytes,ConvertFrom\r\n";
// Builds one complete request line: enabled, version 2, Int, Get, on the timer with Time 5000, 2
// bytes at the given position, and the given conversion.
std::string request_line(const std::string &ip, const std::string &oid, int position,
                         const std::string &conversion = "None") {
  return "Y," + ip + ",2,Meadow," + oid + ",Int,Get,Y,5000," + std::to_string(position) + ",2," +
         conversion + "\r\n";
}

std::vector<RefusedFile> refused_files() {
  return {
      {"nul_byte_in_a_field", "publish",
       std::string("Topic,DataType,Dimension,Position\r\nplant/") + '\0' + "x,Int,1,0\r\n",
       "Line 2: A field holds a NUL byte"},
      {"qos_out_of_its_list", "publish", "Topic,QoS,DataType,Dimension,Position\r\nx,7,Int,1,0\r\n",
       "Line 2: Column \"QoS\" takes only one of 0, 1, 2, not \"7\""},
      {"retained_not_a_box", "publish",
       "Topic,Retained,DataType,Dimension,Position\r\nx,maybe,Int,1,0\r\n",
       "Line 2: Column \"Retained\" takes only Y or N, not \"maybe\""},
      {"data_type_not_in_its_list", "subscribe",
       "Topic,DataType,Dimension,Position\r\nx,Double,8,0\r\n",
       "Line 2: Column \"DataType\" takes only one of Int, SInt, Float, String, Base64, not "
       "\"Double\""},
      {"conversion_not_in_its_list", "requests",
       request_heading + request_line("10.0.0.1", "1.3.6.1.1", 0, "Foo"),
       "Line 2: Column \"ConvertFrom\" takes only one of None, Float, Float * 10, Float * 100, not "
       "\"Foo\""},
      {"duplicate_after_a_faulty_line", "requests",
       request_heading + request_line("10.0.0.1", "1.3.6.1.1", 0) +
           request_line("10.0.0.2", "1.3.6.1.2", 2) + "Y,10.0.0.3\r\n" +
           request_line("10.0.0.2", "1.3.6.1.2", 4),
       "Line 5: Error in rows 2 and 4!! Same IP Address, Version and OID used"},
      {"utf8_mark_over_other_bytes", "publish",
       "\xEF\xBB\xBFTopic\r\nx\r\nca\xFF"
       "fe\r\n",
       "Line 3: The file starts with a UTF-8 byte-order mark, but here its bytes are not UTF-8"},
      {"utf16_mark_over_a_lone_surrogate", "publish", std::string("\xFF\xFET\0\n\0\x00\xD8x\0", 10),
       "Line 2: The file starts with a UTF-16 byte-order mark, but here its text is not UTF-16"},
  };
}

} // namespace

// A refused import names the line and the fault, and leaves every file of
// the configuration as it was.
using RefusedFiles = testing::TestWithParam<RefusedFile>;

TEST_P(RefusedFiles, NameTheLineAndChangeNothing) {
  SKIP_WITHOUT_CLI();
  const RefusedFile &c = GetParam();
  DemoCopy demo;
  const auto file = demo.dir / "table.csv";
  test::write_file(file, c.bytes);
  // Hashes of the whole configuration are taken before the import and compared after it, so a
  // changed document anywhere in the folder fails the test.
  const auto before = test::folder_hashes(demo.config);
  const auto r = test::run_cli("import-table " + shell_quote(demo.config) + " " + c.table + " " +
                               shell_quote(file));
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.out.find(c.expected), std::string::npos) << r.out;
  EXPECT_EQ(test::folder_hashes(demo.config), before);
}
INSTANTIATE_TEST_SUITE_P(Cases, RefusedFiles, testing::ValuesIn(refused_files()),
                         test::named_by(&RefusedFile::name));

namespace {

// A topic document whose subscribe table holds `rows` rows.
std::string long_subscribe_table(int rows) {
  // One publish row, then `rows` subscribe rows with distinct topics. The positions wrap with r %
  // 1440, so they stay below 1440 however many rows there are.
  std::string doc = "<MQTT_Set_Topic><MQTT_Publish>"
                    "<row Topic=\"p\" DataType=\"Int\" Dimension=\"1\" Position=\"0\"/>"
                    "</MQTT_Publish><MQTT_Subscribe>";
  for (int r = 0; r < rows; ++r)
    doc += "<row Topic=\"s/" + std::to_string(r) +
           "\" DataType=\"Int\" Dimension=\"1\" Position=\"" + std::to_string(r % 1440) + "\"/>";
  return doc + "</MQTT_Subscribe></MQTT_Set_Topic>";
}

} // namespace

TEST(TableCommands, ALongerTableThanTheWindowShowsIsExportedWholeAndNeverCutByAnImport) {
  SKIP_WITHOUT_CLI();
  DemoCopy demo;
  // 1500 subscribe rows exceed the 1024 the message names. Importing publish rows, which rewrites
  // the same document, must therefore be refused rather than cut the subscribe table.
  test::write_file(demo.config / "MQTT_Set_Topic.xml", long_subscribe_table(1500));
  const auto publish = demo.dir / "publish.csv";
  test::write_file(publish, "Topic,DataType,Dimension,Position\r\nq,Int,1,5\r\n");
  const auto before = test::folder_hashes(demo.config);
  auto r = test::run_cli("import-table " + shell_quote(demo.config) + " publish " +
                         shell_quote(publish));
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("The document holds 1500 rows in \"MQTT Subscribe\", more than the 1024"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(test::folder_hashes(demo.config), before);

  r = test::run_cli("export-table " + shell_quote(demo.config) + " subscribe");
  EXPECT_EQ(r.status, 0) << r.err;
  // 1501 line ends: the heading plus all 1500 rows, none cut at 1024.
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1501);
  EXPECT_NE(r.out.find("\r\ns/1499,"), std::string::npos);

  // The same for a request document beyond the window's 512 rows.
  std::string requests = "<SNMP_Manager_Access>";
  for (int i = 0; i < 600; ++i)
    requests += "<row Enable=\"N\" IP_Address=\"10.0.0." + std::to_string(i % 250 + 1) + "\"/>";
  test::write_file(demo.config / "SNMP_Manager.xml", requests + "</SNMP_Manager_Access>");
  r = test::run_cli("export-table " + shell_quote(demo.config) + " requests");
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 601);
  const auto csv = demo.dir / "requests.csv";
  test::write_file(csv, r.out);
  const auto requests_before = test::folder_hashes(demo.config);
  r = test::run_cli("import-table " + shell_quote(demo.config) + " requests " + shell_quote(csv));
  // Even importing the unchanged export is refused, because the document holds more rows than the
  // limit allows.
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("The document holds 600 rows"), std::string::npos) << r.out;
  EXPECT_EQ(test::folder_hashes(demo.config), requests_before);
}

TEST(TableCommands, OneRowIsOneRow) {
  SKIP_WITHOUT_CLI();
  DemoCopy demo;
  const auto file = demo.dir / "one.csv";
  test::write_file(file, "Topic,DataType,Dimension,Position,QoS\r\nq,Int,1,5,0\r\n");
  const auto r =
      test::run_cli("import-table " + shell_quote(demo.config) + " publish " + shell_quote(file));
  EXPECT_EQ(r.status, 0) << r.out;
  // A single row is counted as one and reported in the singular.
  EXPECT_EQ(r.err, "1 row imported.\n");
}
