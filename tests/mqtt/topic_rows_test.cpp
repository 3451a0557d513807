// The command line checks the topic document over views of the parsed file;
// the window checks its grids. Both must find the same fault in the same
// place, and the reading must give the same warnings and row counts.
#include <gtest/gtest.h>

#include "mqtt/topic_document.h"
#include "mqtt/topic_validation.h"
#include "support/case_names.h"
#include "support/check_fault_text.h"
#include "support/english.h"

using namespace tessitor;

namespace {

const std::string good = "<row Topic=\"a\" QoS=\"0\" DataType=\"Int\" Dimension=\"2\" "
                         "Position=\"0\"/>";

std::string topics(const std::string &publish, const std::string &subscribe) {
  return "<MQTT_Set_Topic><MQTT_Publish>" + publish + "</MQTT_Publish><MQTT_Subscribe>" +
         subscribe + "</MQTT_Subscribe></MQTT_Set_Topic>";
}

std::string repeated(const std::string &row, int n) {
  std::string out;
  for (int i = 0; i < n; ++i)
    out += row;
  return out;
}

using test::RowsCase;

const RowsCase rows_cases[] = {
    // QoS absent reads as the editor's empty cell, not as the builder's 0.
    {"absent attributes take the editor defaults",
     topics("<row Topic=\"a\" DataType=\"Int\" Dimension=\"2\" Position=\"0\"/>", ""),
     "text 4133, table 0, row 1, column 3,"},
    {"absent timer takes the editor default",
     topics(good + "<row Topic=\"b\" QoS=\"0\" DataType=\"Int\" Dimension=\"2\" Position=\"0\" "
                   "OnTimer=\"Y\"/>",
            ""),
     "text 789, table 0, row 2, column 14,"},
    {"blank topic with a filled row below",
     topics(good, good + "<row Topic=\" \"/><row Topic=\"b\"/>"),
     "text 4092, table 1, row 2, column 1,"},
    // The 1025th row is not shown, so its fault is not the rules' to find
    // (the table size check refuses the document).
    {"more rows than the window shows",
     topics(repeated(good, topic_row_count) + "<row Topic=\"z\"/>", good), "passed"},
    {"subscribe table element absent",
     "<MQTT_Set_Topic><MQTT_Publish>" + good +
         "<row Topic=\"b\" QoS=\"0\" DataType=\"Float\" Dimension=\"3\" Position=\"0\"/>"
         "</MQTT_Publish></MQTT_Set_Topic>",
     "text 754, table 0, row 2, column 5,"},
    {"malformed part way",
     "<MQTT_Set_Topic><MQTT_Publish>" + good + good +
         "<row Topic=\"c\" QoS=\"0\" DataType=\"Int\" Dimension=\"2\" Position=\"1440\"/>"
         "<row Topic=\"d\"",
     "text 756, table 0, row 3, column 6,"},
    {"no tables", "<MQTT_Set_Topic/>", "passed"},
};

class TopicRowsCheck : public testing::TestWithParam<RowsCase> {};

TEST_P(TopicRowsCheck, ViewsAndGridsGiveTheSameOutcome) {
  const RowsCase &c = GetParam();
  const TextTable texts = test::english();
  const LoadedDocument loaded = parse_document(c.document);
  const DocumentLoad<TopicDocument> grids = decode_topic_document(loaded);
  const DocumentLoad<TopicRows> views = decode_topic_rows(loaded);

  test::expect_same_load(views, grids);
  const std::string fault = test::fault_text(Controllo_dati(views.document, texts));
  EXPECT_EQ(fault, test::fault_text(Controllo_dati(grids.document, texts)));
  EXPECT_EQ(fault.rfind(c.fault, 0), 0u) << fault;

  // Every cell the grid holds, the views hold alike; the grid's rows after
  // those read are blank.
  const struct {
    const Grid &grid;
    const CellViews &rows;
  } tables[] = {{grids.document.publish, views.document.publish},
                {grids.document.subscribe, views.document.subscribe}};
  for (const auto &t : tables) {
    ASSERT_LE(t.rows.row_count(), t.grid.row_count());
    ASSERT_EQ(t.rows.column_count(), t.grid.column_count());
    for (int r = 1; r <= t.grid.row_count(); ++r)
      for (int c = 1; c <= t.grid.column_count(); ++c)
        ASSERT_EQ(t.grid.text(r, c), r <= t.rows.row_count() ? t.rows.text(r, c) : "")
            << "row " << r << ", column " << c;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TopicRowsCheck, testing::ValuesIn(rows_cases),
                         test::named_by(&RowsCase::what));

} // namespace
