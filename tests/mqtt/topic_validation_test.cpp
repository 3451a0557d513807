/*
 * Tests Controllo_dati on a TopicDocument built in memory, first one rule at a time and then for
 * the order in which tables and rows are checked. Each rule case starts from publish and subscribe
 * rows that pass, overwrites one or two cells of row 1, and expects either no fault or a fault
 * with the given message, table and row. The ordering test plants several faults and repairs them
 * one after another, so each call reports the next fault in turn. A last test calls
 * Error_In_Topic_Template directly.
 */
#include <gtest/gtest.h>

#include "mqtt/topic_document.h"
#include "mqtt/topic_validation.h"
#include "support/case_names.h"
#include "support/english.h"

using namespace tessitor;

namespace {

using tessitor::test::english;

// Fills publish row r with values that pass every publish rule: Int, 4 bytes at position 0, and a
// template with two dollar signs. The topic name carries the row number, so filled rows differ.
void good_publish(Grid &g, int r) {
  g.cell(r, pub_topic) = "p" + std::to_string(r);
  g.cell(r, pub_qos) = "1";
  g.cell(r, pub_data_type) = "Int";
  g.cell(r, pub_dimension) = "4";
  g.cell(r, pub_position) = "0";
  g.cell(r, pub_template) = "$VALUE$";
}

// Float takes 8 bytes, and 1432 + 8 = 1440 is exactly the Position + Dimension limit, so moving
// the position to 1433 fails that rule. The empty template leaves Position and Dimension in
// charge.
void good_subscribe(Grid &g, int r) {
  g.cell(r, sub_topic) = "s" + std::to_string(r);
  g.cell(r, sub_qos) = "0";
  g.cell(r, sub_data_type) = "Float";
  g.cell(r, sub_dimension) = "8";
  g.cell(r, sub_position) = "1432"; // the last 8 bytes of the data array
  g.cell(r, sub_template) = "";
}

// One rule case: the table, a 1-based column and value to write on row 1, the expected message,
// and an optional second cell written after the first.
struct RuleCase {
  bool subscribe;
  int column;
  const char *value;
  const char *message; // nullptr: passes
  // A column2 of 0 means no second cell, because real columns start at 1.
  int column2 = 0;
  const char *value2 = nullptr;
};

// Pairs of cases mark each limit. A Dimension of " 4" fails while a Data Type of " float " or
// "sint" passes, so the type is trimmed and matched without case but the dimension is not.
// Position 1436 passes with 4 bytes (1436 + 4 = 1440) and fails with 8. A String of 65535 passes
// the 16-bit cap but fails 0 + 65535 > 1440. "y" turns the timer on, so time 0 fails, while " Y"
// leaves it off. The last case shows that the dollar count is checked before template references.
const RuleCase rule_cases[] = {
    // publish
    {false, pub_data_type, " ", "Error row 1!! [MQTT Publish] Data Type must be selected"},
    {false, pub_dimension, "3",
     "Error row 1!! [MQTT Publish] Dimension must be equal to 1 or 2 or 4 or 8"},
    {false, pub_dimension, "8", nullptr},
    {false, pub_dimension, " 4",
     "Error row 1!! [MQTT Publish] Dimension must be equal to 1 or 2 or 4 or 8"},
    {false, pub_data_type, "sint", nullptr, pub_dimension, "3"},
    {false, pub_data_type, "Float",
     "Error row 1!! [MQTT Publish] Dimension must be equal to 4 or 8", pub_dimension, "2"},
    {false, pub_data_type, " float ", nullptr, pub_dimension, "4"},
    {false, pub_data_type, "String", "Error row 1!! [MQTT Publish] Dimension must be major of 0",
     pub_dimension, ""},
    {false, pub_data_type, "Typed", "Error row 1!! [MQTT Publish] Dimension must be major of 0",
     pub_dimension, "0"},
    {false, pub_data_type, "Base64", nullptr, pub_dimension, "1"},
    {false, pub_position, "1440",
     "Error row 1!! [MQTT Publish] Position must be beetween 0 and 1439"},
    {false, pub_position, "-1",
     "Error row 1!! [MQTT Publish] Position must be beetween 0 and 1439"},
    {false, pub_position, "x", "Error row 1!! [MQTT Publish] Position must be beetween 0 and 1439"},
    {false, pub_position, "1436", nullptr},
    // The value's bytes must lie inside the data array.
    {false, pub_position, "1437",
     "Error row 1!! [MQTT Publish] Position + Dimension must be at most 1440"},
    {false, pub_position, "1436",
     "Error row 1!! [MQTT Publish] Position + Dimension must be at most 1440", pub_dimension, "8"},
    {false, pub_template, "$VALUE",
     "Error row 1!! [MQTT Publish] Template not Correct, Check the Keywords"},
    {false, pub_template, "$A$ $B",
     "Error row 1!! [MQTT Publish] Template not Correct, Check the Keywords"},
    {false, pub_template, "no keyword", nullptr},
    {false, pub_on_timer, "Y",
     "Error row 1!! [MQTT Publish] Time(ms) must be between 1 and 1000000000", pub_time, "0"},
    {false, pub_on_timer, " y", nullptr, pub_time, "999999999"},
    {false, pub_on_timer, "Y",
     "Error row 1!! [MQTT Publish] Time(ms) must be between 1 and 1000000000", pub_time,
     "1000000000"},
    {false, pub_on_timer, "N", nullptr, pub_time, ""},
    // A box reads as the builder sends it: upper-cased, not trimmed.
    {false, pub_on_timer, "y",
     "Error row 1!! [MQTT Publish] Time(ms) must be between 1 and 1000000000", pub_time, "0"},
    {false, pub_on_timer, " Y", nullptr, pub_time, "0"},
    // Length is a 16-bit field of the image.
    {false, pub_data_type, "String", "Error row 1!! [MQTT Publish] Dimension must be at most 65535",
     pub_dimension, "65536"},
    {false, pub_data_type, "String",
     "Error row 1!! [MQTT Publish] Position + Dimension must be at most 1440", pub_dimension,
     "65535"},
    {false, pub_data_type, "String", nullptr, pub_dimension, "1440"},
    // QoS is stored as a number: 0, 1 or 2 as the builder reads it.
    {false, pub_qos, "", "Error row 1!! [MQTT Publish] QoS must be 0, 1 or 2"},
    {false, pub_qos, "3", "Error row 1!! [MQTT Publish] QoS must be 0, 1 or 2"},
    {false, pub_qos, " 1", "Error row 1!! [MQTT Publish] QoS must be 0, 1 or 2"},
    {false, pub_qos, "2", nullptr},
    // subscribe
    {true, sub_data_type, "", "Error row 1!! [MQTT Subscribe] Data Type must be selected"},
    {true, sub_data_type, "INT",
     "Error row 1!! [MQTT Subscribe] Dimension must be equal to 1 or 2 or 4 or 8", sub_dimension,
     "16"},
    {true, sub_dimension, "2", "Error row 1!! [MQTT Subscribe] Dimension must be equal to 4 or 8"},
    {true, sub_data_type, "String", "Error row 1!! [MQTT Subscribe] Dimension must be major of 0",
     sub_dimension, "-5"},
    {true, sub_position, "1440",
     "Error row 1!! [MQTT Subscribe] Position must be beetween 0 and 1439"},
    {true, sub_template, "$",
     "Error row 1!! [MQTT Subscribe] Template not Correct, Check the Keywords"},
    {true, sub_data_type, "Base64",
     "Error row 1!! [MQTT Subscribe] Dimension must be at most 65535", sub_dimension, "65536"},
    // The template's references give Position and Length in the image.
    {true, sub_template, "@I-8.1@",
     "Error row 1!! [MQTT Subscribe] Template refers to bytes outside 0 and 1439"},
    {true, sub_template, "@I11512.8@",
     "Error row 1!! [MQTT Subscribe] Template refers to bytes outside 0 and 1439"},
    {true, sub_template, "@I0.8@ @I11504.8@", nullptr},
    {true, sub_position, "1433",
     "Error row 1!! [MQTT Subscribe] Position + Dimension must be at most 1440"},
    // A template's references replace Position and Dimension in the image.
    {true, sub_position, "1439", nullptr, sub_template, "@I0.8@"},
    {true, sub_qos, "x", "Error row 1!! [MQTT Subscribe] QoS must be 0, 1 or 2"},
    {true, sub_template, "$ @I-8.1@",
     "Error row 1!! [MQTT Subscribe] Template not Correct, Check the Keywords"},
};
using TopicRule = testing::TestWithParam<RuleCase>;

} // namespace

// The untouched row of the other table passes, so any fault must come from the cells this case
// writes.
TEST_P(TopicRule, EveryRuleOfBothTables) {
  const RuleCase &c = GetParam();
  TextTable texts = english();
  TopicDocument d;
  good_publish(d.publish, 1);
  good_subscribe(d.subscribe, 1);
  Grid &g = c.subscribe ? d.subscribe : d.publish;
  g.cell(1, c.column) = c.value;
  if (c.column2)
    g.cell(1, c.column2) = c.value2;
  auto fault = Controllo_dati(d, texts);
  std::string label = std::to_string(c.column) + "=" + c.value;
  // A message is streamed only when the expectation fails, so fault is set whenever fault->message
  // is read.
  if (!c.message) {
    EXPECT_FALSE(fault) << label << ": " << fault->message;
    return;
  }
  ASSERT_TRUE(fault) << label;
  EXPECT_EQ(fault->message, c.message) << label;
  // The fault must name the table that was edited, and since only row 1 holds data it must be row
  // 1.
  EXPECT_EQ(fault->table, c.subscribe ? topic_subscribe_table : topic_publish_table) << label;
  EXPECT_EQ(fault->row, 1);
}
// The index leads the name because some cases share a column and value, for example publish
// Position "1436" and On Timer "Y". The columns are 1-based, hence c.column - 1.
INSTANTIATE_TEST_SUITE_P(Cases, TopicRule, testing::ValuesIn(rule_cases),
                         [](const testing::TestParamInfo<RuleCase> &info) {
                           const RuleCase &c = info.param;
                           const auto &columns =
                               c.subscribe ? subscribe_columns() : publish_columns();
                           return test::case_name(std::to_string(info.index) +
                                                  (c.subscribe ? " subscribe " : " publish ") +
                                                  columns[c.column - 1].name + " " + c.value);
                         });

// Faults are planted on subscribe row 2, publish row 3 and publish row 5, and publish row 4 is
// left blank. The sequence shows that the whole publish table is checked before subscribe, that
// rows are checked in order, and that a blank row is reported ahead of any fault below it.
TEST(TopicValidation, OrderOfTablesAndRows) {
  TextTable texts = english();
  TopicDocument d;
  for (int r = 1; r <= 3; ++r) {
    good_publish(d.publish, r);
    good_subscribe(d.subscribe, r);
  }
  // Float with 3 bytes fails, giving the "4 or 8" message rather than the integer one.
  d.subscribe.cell(2, sub_dimension) = "3";
  // A blank Topic with filled rows below it fails at the blank row once the
  // rows above it passed; the rows below are not validated.
  d.publish.cell(5, pub_topic) = "after the gap";
  // If row 5 were validated, -7 would fail the Dimension rule. It is never reported.
  d.publish.cell(5, pub_dimension) = "-7";
  d.publish.cell(3, pub_dimension) = "3";

  // Publish row 3 is reported even though subscribe row 2 has a lower row number, because publish
  // is checked first.
  auto fault = Controllo_dati(d, texts);
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->table, topic_publish_table);
  EXPECT_EQ(fault->column, pub_dimension);
  EXPECT_EQ(fault->message,
            "Error row 3!! [MQTT Publish] Dimension must be equal to 1 or 2 or 4 or 8");

  d.publish.cell(3, pub_dimension) = "4";
  fault = Controllo_dati(d, texts);
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->table, topic_publish_table);
  EXPECT_EQ(fault->row, 4);
  EXPECT_EQ(fault->column, pub_topic);
  EXPECT_EQ(fault->message, "Error row 4!! [MQTT Publish] Topic is empty, but rows below it are "
                            "filled: fill in or delete this row");

  // A topic of one space counts as blank, so row 4 no longer has a filled row below it and publish
  // passes even though row 5 still holds -7.
  d.publish.cell(5, pub_topic) = " ";
  fault = Controllo_dati(d, texts);
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->table, topic_subscribe_table);
  EXPECT_EQ(fault->row, 2);
  EXPECT_EQ(fault->message, "Error row 2!! [MQTT Subscribe] Dimension must be equal to 4 or 8");

  d.subscribe.cell(2, sub_dimension) = "4";
  // A topic as far down as row 1024 still counts as a filled row below, so the gap check looks
  // past the three filled rows to the end of the grid.
  d.subscribe.cell(1024, sub_topic) = "last row";
  fault = Controllo_dati(d, texts);
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->row, 4);
  EXPECT_EQ(fault->message, "Error row 4!! [MQTT Subscribe] Topic is empty, but rows below it are "
                            "filled: fill in or delete this row");

  d.subscribe.cell(1024, sub_topic) = "";
  // With every planted fault gone the document passes, and so does a default TopicDocument.
  EXPECT_FALSE(Controllo_dati(d, texts));
  EXPECT_FALSE(Controllo_dati(TopicDocument{}, texts));
}

// Even counts of '$' (0, 2, 4) pass and odd counts (1, 5) fail, whatever text lies between them.
TEST(TopicValidation, TemplateRuleCountsDollarSigns) {
  EXPECT_FALSE(Error_In_Topic_Template(""));
  EXPECT_FALSE(Error_In_Topic_Template("$VALUE$"));
  EXPECT_FALSE(Error_In_Topic_Template("$$$$"));
  EXPECT_TRUE(Error_In_Topic_Template("$"));
  EXPECT_TRUE(Error_In_Topic_Template("$A$ $B$ $"));
}
