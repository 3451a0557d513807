// The command line checks the request document over views of the parsed
// file; the window checks its grid. Both must find the same fault in the
// same place, and the reading must give the same warnings and row count.
#include <gtest/gtest.h>

#include "snmp/request_document.h"
#include "snmp/request_validation.h"
#include "support/case_names.h"
#include "support/check_fault_text.h"
#include "support/english.h"

using namespace tessitor;

namespace {

std::string request(const std::string &ip, const std::string &oid, const std::string &more = "") {
  return "<row IP_Address=\"" + ip + "\" Version=\"2\" OID=\"" + oid +
         "\" Number_Bytes=\"4\" Type=\"Int\" Mode=\"Get\"" + more + "/>";
}

std::string requests(const std::string &rows) {
  return "<SNMP_Manager_Access>" + rows + "</SNMP_Manager_Access>";
}

std::string distinct_requests(int n) {
  std::string out;
  for (int i = 1; i <= n; ++i)
    out += request("10.0.0.1", "1.3.6." + std::to_string(i));
  return out;
}

using test::RowsCase;

const RowsCase rows_cases[] = {
    // Enable absent reads as ticked and ConvertFrom as "None", so only the
    // byte count is at fault.
    {"absent attributes take the editor defaults",
     requests("<row IP_Address=\"10.0.0.1\" OID=\"1.3\" Number_Bytes=\"1025\"/>"),
     "text 4046, table 0, row 1, column 13,"},
    {"blank address with a filled row below",
     requests(request("10.0.0.1", "1.3") + "<row IP_Address=\" \"/><row IP_Address=\"bad\"/>"),
     "text 4093, table 0, row 2, column 2,"},
    // Row 1 is repeated by row 6 (trimmed alike; row 5 is disabled), which
    // wins over the pair of rows 2 and 3 found first.
    {"an earlier row repeated after a later pair",
     requests(request("10.0.0.1", "1.3") + request("10.0.0.2", "1.3") + request("10.0.0.2", "1.3") +
              request("10.0.0.2", "1.3") + request("10.0.0.1", "1.3", " Enable=\"N\"") +
              request(" 10.0.0.1 ", "1.3")),
     "text 4088, table 0, row 6, column 2, other row 1:"},
    {"three equal rows",
     requests(request("10.0.0.9", "1.4") + distinct_requests(2) + request("10.0.0.9", "1.4") +
              request("10.0.0.9", "1.4")),
     "text 4088, table 0, row 4, column 2, other row 1:"},
    // Row 513 repeats row 1, but it is not shown, so the rules do not see it
    // (the table size check refuses the document).
    {"more rows than the window shows",
     requests(distinct_requests(request_row_count) + request("10.0.0.1", "1.3.6.1")), "passed"},
    {"malformed part way",
     "<SNMP_Manager_Access>" + request("10.0.0.1", "1.3") +
         "<row IP_Address=\"10.0.0.2\" OID=\"1..3\"/><row IP_Address=\"10",
     "text 4043, table 0, row 2, column 5,"},
    {"no rows", requests(""), "passed"},
};

class RequestRowsCheck : public testing::TestWithParam<RowsCase> {};

TEST_P(RequestRowsCheck, ViewsAndGridGiveTheSameOutcome) {
  const RowsCase &c = GetParam();
  const TextTable texts = test::english();
  const LoadedDocument loaded = parse_document(c.document);
  const DocumentLoad<RequestDocument> grid = decode_request_document(loaded);
  const DocumentLoad<RequestRows> views = decode_request_rows(loaded);

  test::expect_same_load(views, grid);
  const std::string fault = test::fault_text(Controllo_dati(views.document.requests, texts));
  EXPECT_EQ(fault, test::fault_text(Controllo_dati(grid.document.requests, texts)));
  EXPECT_EQ(fault.rfind(c.fault, 0), 0u) << fault;

  // Every cell the grid holds, the views hold alike; the grid's rows after
  // those read are blank but for Enable.
  const Grid &g = grid.document.requests;
  const CellViews &v = views.document.requests;
  ASSERT_LE(v.row_count(), g.row_count());
  ASSERT_EQ(v.column_count(), g.column_count());
  for (int r = 1; r <= g.row_count(); ++r)
    for (int col = 1; col <= g.column_count(); ++col) {
      const std::string_view blank = col == rq_enable ? "Y" : "";
      ASSERT_EQ(g.text(r, col), r <= v.row_count() ? v.text(r, col) : blank)
          << "row " << r << ", column " << col;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RequestRowsCheck, testing::ValuesIn(rows_cases),
                         test::named_by(&RowsCase::what));

} // namespace
