/*
 * Tests the CSV exchange of the request table. export_request_csv turns a grid into CSV text, and
 * import_request_csv reads such text into a grid, listing faults by the CSV line they came from.
 * The data are the demo configuration's requests plus one row of awkward text.
 */
#include <gtest/gtest.h>

#include "i18n/text_table.h"
#include "snmp/request_csv.h"
#include "snmp/request_document.h"
#include "support/english.h"
#include "support/examples.h"
#include "support/temp_dir.h"

using namespace tessitor;

namespace {

using tessitor::test::english;

// The example's requests, and rows with awkward text added below them.
Grid demo_requests() {
  DocumentLoad<RequestDocument> loaded =
      load_request_document(test::demo_configuration() / "SNMP_Manager.xml");
  EXPECT_EQ(loaded.status, LoadStatus::ok);
  Grid g = std::move(loaded.document.requests);
  // request_table_length counts rows down to the first blank address, so r is the first free row,
  // and the copy of row 1 lengthens the table by one.
  const int r = request_table_length(g) + 1;
  for (int c = 1; c <= g.column_count(); ++c)
    g.cell(r, c) = g.cell(1, c);
  // Because the copy is disabled, it takes no part in the duplicate check against row 1.
  g.cell(r, rq_enable) = "N";
  g.cell(r, rq_community) = "a,b;\"c\"";
  // Separators, quotes, a CRLF inside a field and non-ASCII letters must all survive the round
  // trip.
  g.cell(r, rq_mnemonic) = "Zähler\r\nSüd";
  return g;
}

} // namespace

TEST(RequestCsv, ExportThenImportGivesTheSameTableAndDocument) {
  const TextTable texts = english();
  const Grid original = demo_requests();
  Grid imported = make_request_grid();
  const TableImport result =
      import_request_csv(export_request_csv(original), false, imported, texts);
  // The streamed text is built only on failure, when faults is not empty.
  ASSERT_TRUE(result.faults.empty()) << import_fault_text(result.faults.front(), texts);
  EXPECT_EQ(imported.snapshot(), original.snapshot());
  test::TempDir dir;
  ASSERT_FALSE(save_request_document({imported}, dir / "a.xml").has_value());
  ASSERT_FALSE(save_request_document({original}, dir / "b.xml").has_value());
  EXPECT_EQ(test::read_file_bytes(dir / "a.xml"), test::read_file_bytes(dir / "b.xml"));
}

TEST(RequestCsv, RowsTheCheckRefusesAreListedWithTheirLines) {
  const TextTable texts = english();
  Grid g = demo_requests();
  const std::string before = g.snapshot();
  const int length = request_table_length(g);
  const std::string heading = "IP_Address,OID,Mode,Type,Version,Community_String,On_Timer,Time,"
                              "Position,Number_Bytes,ConvertFrom\r\n";
  const TableImport result =
      import_request_csv(heading + "10.0.0.9,1.3.6..1,Get,Int,2,x,Y,1000,100,2,None\r\n" +
                             ",1.3.6.1,Get,Int,2,x,Y,1000,102,2,None\r\n" +
                             "10.0.0.9,1.3.6.2,Get,Int,2,x,Y,1000,104,2,None\r\n",
                         true, g, texts);
  ASSERT_EQ(result.faults.size(), 2u);
  EXPECT_EQ(result.faults[0].line, 2);
  EXPECT_EQ(result.faults[0].message.rfind(texts[4037] + std::to_string(length + 1), 0), 0u)
      << result.faults[0].message;
  EXPECT_EQ(result.faults[1].line, 3);
  EXPECT_EQ(result.faults[1].message, texts[text_import_no_ip_address]);
  // Though the third line is good, the grid is left unchanged because the other lines failed.
  EXPECT_EQ(g.snapshot(), before);
}
