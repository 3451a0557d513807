/*
 * Checks the row operations on a ten-row grid. Delete and insert shift rows by one while the row
 * count stays fixed, and row numbers outside the grid are ignored. Copy and paste move a whole row
 * through a vector of strings, asking or refusing through scripted messages. The file also covers
 * the Enter-key decision that moves to the next visible cell, the title-row double click, and
 * splitting IPv4 address text into four parts. ten_rows writes "row.column" into every cell,
 * hidden and check-box cells included, so a shifted row can be compared with filled() of its old
 * number. ScriptedMessages records each message shown and answers questions from its answers list.
 */
#include <gtest/gtest.h>

#include "common/ipv4.h"
#include "grid/grid_ops.h"
#include "support/case_names.h"
#include "support/english.h"
#include "support/scripted_messages.h"

using namespace tessitor;

namespace {

// Ten rows; column 2 is hidden and column 3 a check box, so every test also
// shows that hidden and check-box cells travel with their row.
Grid ten_rows() {
  Grid g({shown_column("A", ColumnKind::text, -1, -1), hidden_column("Hidden"),
          shown_column("Flag", ColumnKind::check_box, -1, -1),
          shown_column("B", ColumnKind::drop_down, -1, -1, {"x", "y"})},
         10);
  for (int r = 1; r <= 10; ++r)
    for (int c = 1; c <= 4; ++c)
      g.cell(r, c) = std::to_string(r) + "." + std::to_string(c);
  return g;
}

// A "|" follows every cell, hidden ones included, so a cleared four-column row reads "||||".
std::string row_text(const Grid &g, int r) {
  std::string s;
  for (int c = 1; c <= g.column_count(); ++c)
    s += g.cell(r, c) + "|";
  return s;
}

// This is what row r reads in a fresh ten_rows grid; it builds a new grid on each call, so it
// never sees changes made by a test.
std::string filled(int r) {
  return row_text(ten_rows(), r);
}
const std::string empty_row = "||||";

using tessitor::test::english;

} // namespace

// Deleting row 3 pulls rows 4 to 10 up into 3 to 9 and clears row 10; deleting row 10 only clears
// it.
TEST(GridOps, DeleteMovesRowsUpAndClearsTheLast) {
  Grid g = ten_rows();
  Delete_Grid_Row(3, g);
  EXPECT_EQ(row_text(g, 1), filled(1));
  EXPECT_EQ(row_text(g, 2), filled(2));
  for (int r = 3; r <= 9; ++r)
    EXPECT_EQ(row_text(g, r), filled(r + 1)) << r;
  EXPECT_EQ(row_text(g, 10), empty_row);

  Grid last = ten_rows();
  Delete_Grid_Row(10, last);
  EXPECT_EQ(row_text(last, 9), filled(9));
  EXPECT_EQ(row_text(last, 10), empty_row);
}

TEST(GridOps, InsertMovesRowsDownAndLosesTheLast) {
  Grid g = ten_rows();
  // Inserting at row 3 pushes rows 3 to 9 down into 4 to 10; the old row 10 is dropped, not kept
  // beyond the grid.
  Insert_Grid_Row(3, g, false);
  EXPECT_EQ(row_text(g, 2), filled(2));
  EXPECT_EQ(row_text(g, 3), empty_row);
  for (int r = 4; r <= 10; ++r)
    EXPECT_EQ(row_text(g, r), filled(r - 1)) << r;

  Grid marked = ten_rows();
  Insert_Grid_Row(3, marked, true);
  // With the flag set, the new row's first cell is "Y" and its other three cells stay empty.
  EXPECT_EQ(row_text(marked, 3), "Y||||");

  Grid last = ten_rows();
  Insert_Grid_Row(10, last, false);
  EXPECT_EQ(row_text(last, 9), filled(9));
  EXPECT_EQ(row_text(last, 10), empty_row);
}

using GridRowOutside = testing::TestWithParam<int>;

// Rows 0, -1 and 11 lie outside 1 to 10, so neither the delete nor the insert may change any row.
TEST_P(GridRowOutside, RowsOutsideTheGridAreIgnored) {
  const int row = GetParam();
  Grid g = ten_rows();
  Delete_Grid_Row(row, g);
  Insert_Grid_Row(row, g, true);
  for (int r = 1; r <= 10; ++r)
    EXPECT_EQ(row_text(g, r), filled(r));
}
INSTANTIATE_TEST_SUITE_P(Cases, GridRowOutside, testing::Values(0, -1, 11),
                         [](const testing::TestParamInfo<int> &info) {
                           return test::case_name("row " + std::to_string(info.param));
                         });

TEST(GridOps, CopyThenPasteIntoAnEmptyRowAsksNothing) {
  TextTable texts = english();
  Grid g = ten_rows();
  std::vector<std::string> clipboard{"old"};
  // Copy replaces the clipboard's old entry with the row's four cells, hidden cell included, in
  // column order.
  Copy_Grid_Row(g, 2, clipboard);
  EXPECT_EQ(clipboard, (std::vector<std::string>{"2.1", "2.2", "2.3", "2.4"}));

  g.clear_row(5);
  g.cell(5, 3) = "Y"; // only a check-box cell holds something: not in use
  ScriptedMessages m;
  // The row is treated as unused, so the paste succeeds without any message.
  EXPECT_TRUE(Paste_Grid_Row(g, 5, true, clipboard, m, texts));
  EXPECT_TRUE(m.shown.empty());
  EXPECT_EQ(row_text(g, 5), filled(2));
}

using GridPasteAnswer = testing::TestWithParam<Answer>;

// The hidden cell makes row 4 count as in use, so paste asks once; yes returns true and overwrites
// the row, no returns false and leaves " x " in place.
TEST_P(GridPasteAnswer, PasteIntoARowInUseAsksFirst) {
  const Answer answer = GetParam();
  TextTable texts = english();
  std::vector<std::string> clipboard;
  Grid g = ten_rows();
  Copy_Grid_Row(g, 1, clipboard);
  g.clear_row(4);
  g.cell(4, 2) = " x "; // a hidden cell counts as data
  ScriptedMessages m;
  m.answers = {answer};
  EXPECT_EQ(Paste_Grid_Row(g, 4, true, clipboard, m, texts), answer == Answer::yes);
  ASSERT_EQ(m.shown.size(), 1u);
  EXPECT_EQ(m.shown[0].kind, ScriptedMessages::Kind::question);
  EXPECT_EQ(m.shown[0].text, "Row Already used. Do you want to overwrite the values?");
  EXPECT_EQ(row_text(g, 4), answer == Answer::yes ? filled(1) : "| x |||");
}
INSTANTIATE_TEST_SUITE_P(Cases, GridPasteAnswer, testing::Values(Answer::no, Answer::yes),
                         [](const testing::TestParamInfo<Answer> &info) {
                           return std::string(info.param == Answer::yes ? "yes" : "no");
                         });

namespace {

struct PasteRefusal {
  bool copied;
  std::vector<std::string> clipboard;
  const char *message;
};
// copied false gives the first error; a clipboard of 3 or 5 entries, not the grid's 4 columns,
// gives the second. Either way the row stays empty.
const PasteRefusal paste_refusals[] = {
    {false, {"a", "b", "c", "d"}, "Error!!! Copy a valid row before Paste it"},
    {true, {"a", "b", "c"}, "Error in the Copy values!!! Copy a valid row before Paste it"},
    {true,
     {"a", "b", "c", "d", "e"},
     "Error in the Copy values!!! Copy a valid row before Paste it"},
};
using GridPasteRefusal = testing::TestWithParam<PasteRefusal>;

} // namespace

TEST_P(GridPasteRefusal, PasteRefusals) {
  const PasteRefusal &c = GetParam();
  TextTable texts = english();
  Grid g = ten_rows();
  g.clear_row(6);

  ScriptedMessages m;
  EXPECT_FALSE(Paste_Grid_Row(g, 6, c.copied, c.clipboard, m, texts));
  ASSERT_EQ(m.shown.size(), 1u);
  EXPECT_EQ(m.shown[0].kind, ScriptedMessages::Kind::error);
  EXPECT_EQ(m.shown[0].text, c.message);
  EXPECT_EQ(row_text(g, 6), empty_row);
}
INSTANTIATE_TEST_SUITE_P(Cases, GridPasteRefusal, testing::ValuesIn(paste_refusals),
                         test::numbered_by(&PasteRefusal::message));

namespace {

struct EnterCase {
  bool flag, enter;
  GridCell from;
  KeyDecision expected;
};
// With 7 as the last column and 10 as the last row, Enter from the last column goes to column 1 of
// the next row, and from (10,7) it wraps to (1,1).
const EnterCase enter_cases[] = {
    {true, true, {1, 1}, {true, true, {1, 2}}},
    {true, true, {4, 7}, {true, true, {5, 1}}},  // last visible column
    {true, true, {10, 7}, {true, true, {1, 1}}}, // last cell: back to the top
    {true, true, {0, 3}, {true, false, {}}},     // title row: swallowed only
    {true, true, {3, 0}, {true, false, {}}},     // fixed column: swallowed only
    {false, true, {1, 1}, {false, false, {}}},   // option off
    {true, false, {1, 1}, {false, false, {}}},   // another key
};
using GridEnter = testing::TestWithParam<EnterCase>;

} // namespace

TEST_P(GridEnter, EnterMovesToTheNextVisibleCell) {
  const EnterCase &c = GetParam();
  // next is compared only when a move is expected, because a swallowed or ignored key leaves it
  // unspecified.
  KeyDecision d = Grid_Key_Press(c.flag, c.enter, c.from, 7, 10);
  EXPECT_EQ(d.swallow, c.expected.swallow) << c.from.row << "," << c.from.column;
  EXPECT_EQ(d.move, c.expected.move) << c.from.row << "," << c.from.column;
  if (c.expected.move) {
    EXPECT_EQ(d.next, c.expected.next) << c.from.row << "," << c.from.column;
  }
}
INSTANTIATE_TEST_SUITE_P(Cases, GridEnter, testing::ValuesIn(enter_cases),
                         [](const testing::TestParamInfo<EnterCase> &info) {
                           const EnterCase &c = info.param;
                           return std::string(c.flag ? "option_on" : "option_off") +
                                  (c.enter ? "_enter_" : "_other_key_") +
                                  std::to_string(c.from.row) + "_" + std::to_string(c.from.column);
                         });

// Only row 0 with the option on asks for sizing; a data row, or the option off, returns false.
TEST(GridOps, DoubleClickSizesOnlyTheTitleRowWithTheOption) {
  EXPECT_TRUE(Grid_Dbl_Click(true, 0));
  EXPECT_FALSE(Grid_Dbl_Click(true, 1));
  EXPECT_FALSE(Grid_Dbl_Click(false, 0));
}

namespace {

struct SplitCase {
  const char *text;
  bool valid;
  std::array<const char *, 4> parts;
};
// The cases show that spaces around parts are trimmed and leading zeros kept, while a part over
// 255, an empty part or letters make the address invalid even though it is still split.
const SplitCase split_cases[] = {
    {"192.168.2.205", true, {"192", "168", "2", "205"}},
    {" 10 . 0 . 0 . 1 ", true, {"10", "0", "0", "1"}},
    {"192.168. 010.1", true, {"192", "168", "010", "1"}},
    {"192.168.2", false, {}},
    {"192.168.2.205.1", false, {"192", "168", "2", "205.1"}},
    {"192.168.2.256", false, {"192", "168", "2", "256"}},
    {"192.168..5", false, {"192", "168", "", "5"}},
    {"a.b.c.d", false, {"a", "b", "c", "d"}},
    {"", false, {}},
};
using SplitIpAddress = testing::TestWithParam<SplitCase>;

} // namespace

TEST_P(SplitIpAddress, Examples) {
  const SplitCase &c = GetParam();
  SplitAddress a = Split_IP_Address(c.text);
  EXPECT_EQ(a.valid, c.valid) << c.text;
  // Cases with no expected parts, such as three parts or empty text, check only the valid flag.
  if (!c.parts[0])
    return;
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(a.parts[i], c.parts[i]) << c.text << " part " << i;
}
INSTANTIATE_TEST_SUITE_P(Cases, SplitIpAddress, testing::ValuesIn(split_cases),
                         test::numbered_by(&SplitCase::text));
