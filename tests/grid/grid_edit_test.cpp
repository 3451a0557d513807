/*
 * Checks the editing layer under the grid: a diff between two grids that can be applied backward
 * and forward, copying a block of shown cells to tab-separated text and parsing such text back,
 * pasting a parsed block into chosen rows, and the one cell-value rule that check boxes and lists
 * share. Paste maps the block's columns onto the list of shown grid columns, so the hidden column
 * 2 is never written. A paste either writes every cell or leaves the grid's snapshot unchanged and
 * returns a refusal message built from the texts table it is given. The fixture fills that table
 * with English texts before each paste test, because the expected refusals are matched word for
 * word.
 */
#include <tuple>

#include <gtest/gtest.h>

#include "grid/grid_edit.h"

using namespace tessitor;

namespace {

// Four rows; column 2 is hidden, 3 a check box, 4 a list. Row 1 holds a
// tab, row 2 a template of three lines with quotes and an empty check box.
Grid four_rows() {
  std::vector<GridColumn> columns = {
      shown_column("Topic", ColumnKind::text, -1, -1), hidden_column("Hidden"),
      shown_column("On", ColumnKind::check_box, -1, -1),
      shown_column("Kind", ColumnKind::drop_down, -1, -1, {"Int", "Float"})};
  Grid g(std::move(columns), 4);
  const std::tuple<int, int, const char *> cells[] = {
      {1, 1, "a\tb"}, {1, 3, "Y"}, {1, 4, "Int"}, {2, 1, "{\r\n\"v\": 1\r\n}"}, {2, 4, "Float"}};
  for (const auto &[row, column, text] : cells)
    g.cell(row, column) = text;
  return g;
}

// Block column k goes to shown[k-1], so the block's second column lands in grid column 3 and the
// hidden column is skipped.
const std::vector<int> shown = {1, 3, 4};

// Copy and paste name cells in the program's English texts.
class GridPaste : public ::testing::Test {
protected:
  GridPaste() { Fill_English_Texts(texts); }
  TextTable texts;
};

} // namespace

// One change is in a shown cell and one in the hidden column, so the diff must cover hidden cells
// too; false undoes the change and true redoes it.
TEST(GridEdit, DiffGoesBackAndForth) {
  Grid before = four_rows();
  Grid after = before;
  after.cell(1, 1) = "x";
  after.cell(4, 2) = "hidden too";
  std::vector<CellChange> change = diff_grids(before, after);
  ASSERT_EQ(change.size(), 2u);
  Grid g = after;
  apply_grid_change(g, change, false);
  EXPECT_EQ(g.snapshot(), before.snapshot());
  apply_grid_change(g, change, true);
  EXPECT_EQ(g.snapshot(), after.snapshot());
  // After redoing, no difference may remain, so a diff followed by an apply is a full round trip.
  EXPECT_TRUE(diff_grids(after, g).empty());
}

TEST_F(GridPaste, CopiedBlockPastesBackIdentically) {
  Grid g = four_rows();
  std::string text = copy_grid_block(g, {1, 2}, shown);
  // A cell holding a tab, a line break or a quote is wrapped in quotes with each inner quote
  // doubled, every row ends in CRLF, and the empty check box is copied as N, e.g. {\r\n"v": 1\r\n}
  // becomes "{\r\n""v"": 1\r\n}".
  EXPECT_EQ(text, "\"a\tb\"\tY\tInt\r\n\"{\r\n\"\"v\"\": 1\r\n}\"\tN\tFloat\r\n");
  Grid target = four_rows();
  target.clear();
  // The target is cleared first, so every value read afterwards must come from the paste, which
  // starts at row 3.
  EXPECT_EQ(paste_grid_block(target, {3, 4}, shown, parse_tab_block(text), texts), std::nullopt);
  EXPECT_EQ(target.cell(3, 1), g.cell(1, 1));
  EXPECT_EQ(target.cell(4, 1), g.cell(2, 1));
  EXPECT_EQ(target.cell(4, 3), "N");
  EXPECT_EQ(target.cell(4, 4), "Float");
  EXPECT_EQ(target.cell(3, 2), ""); // hidden columns are not pasted into
}

// The cases pin the parser's rules: LF and CRLF both end a row, a final line end adds no row,
// "\t\n" is one row of two empty cells, quotes only open a field at its start, an unclosed quote
// stays literal, and empty text has no rows.
TEST(GridEdit, SpreadsheetClipboardText) {
  using Block = std::vector<std::vector<std::string>>;
  const struct {
    const char *text;
    Block block;
  } cases[] = {
      {"a\tb\nc\td\n", {{"a", "b"}, {"c", "d"}}},
      {"a\tb\r\nc\td", {{"a", "b"}, {"c", "d"}}},
      {"\t\n", {{"", ""}}},
      {"\"x\"\"y\"\tz", {{"x\"y", "z"}}},
      {"\"unclosed\tz", {{"\"unclosed", "z"}}},
      {"say \"hi\"\t1", {{"say \"hi\"", "1"}}},
      {"", {}},
  };
  for (const auto &c : cases)
    EXPECT_EQ(parse_tab_block(c.text), c.block) << c.text;
}

// rows lists the target rows; a block may have fewer rows than that, but not more rows or more
// columns than there are shown columns.
TEST_F(GridPaste, TakesWhatFitsAndRefusesTheRestWhole) {
  const struct {
    const char *text;
    std::vector<int> rows;
    const char *refusal; // nullptr: written
  } cases[] = {
      {"t\t y \tInt", {2, 3}, nullptr},
      {"t\tn\t", {2}, nullptr}, // a list cell may be left empty
      {"t\tY\tInt\nu\tX\tInt",
       {2, 3},
       "Nothing was pasted: row 3, column \"On\" takes only Y or N, not \"X\"."},
      {"t\tY\tDouble",
       {2, 3},
       "Nothing was pasted: row 2, column \"Kind\" takes only one of its list entries, not "
       "\"Double\"."},
      {"a\nb\nc",
       {3, 4},
       "Nothing was pasted: the block has 3 rows and 1 column, but from the current cell there "
       "is room for 2 rows and 3 columns."},
      {"a\tY\tInt\tmore",
       {1},
       "Nothing was pasted: the block has 1 row and 4 columns, but from the current cell there "
       "is room for 1 row and 3 columns."},
  };
  for (const auto &c : cases) {
    Grid g = four_rows();
    const std::string before = g.snapshot();
    auto refusal = paste_grid_block(g, c.rows, shown, parse_tab_block(c.text), texts);
    if (c.refusal) {
      EXPECT_EQ(refusal, std::string(c.refusal));
      EXPECT_EQ(g.snapshot(), before) << c.text;
    } else {
      EXPECT_EQ(refusal, std::nullopt) << *refusal;
      EXPECT_EQ(g.cell(2, 1), "t");
      // The first case writes " y " as Y into row 2 and leaves row 3 alone; the second writes "n"
      // as N, so the expected value is chosen by the case.
      EXPECT_EQ(g.cell(2, 3), c.rows.size() == 2 ? "Y" : "N");
    }
  }
}

// Typing, paste and import take a cell's value through one rule.
TEST(AcceptedCellValue, ListsTakeTheirItemsInAnyCaseInTheirOwnSpelling) {
  const GridColumn box = shown_column("On", ColumnKind::check_box, -1, -1);
  const GridColumn list =
      shown_column("Kind", ColumnKind::drop_down, -1, -1, {"Int", "Float * 10"});
  const GridColumn combo = shown_column("T", ColumnKind::edit_combo, -1, -1, {"$VALUE$"});
  const GridColumn text = shown_column("Topic", ColumnKind::text, -1, -1);
  const struct {
    const GridColumn &column;
    const char *value;
    std::optional<std::string> stored;
  } cases[] = {
      {box, " y ", "Y"},
      {box, "n", "N"},
      {box, "", ""},
      {box, "maybe", std::nullopt},
      {box, "1", std::nullopt},
      {list, "int", "Int"},
      {list, " INT ", "Int"},
      {list, "float * 10", "Float * 10"},
      {list, "", ""},
      {list, "Double", std::nullopt},
      {list, "In", std::nullopt},
      {combo, "$value$", "$value$"},
      {text, " as typed ", " as typed "},
  };
  for (const auto &c : cases)
    EXPECT_EQ(accepted_cell_value(c.column, c.value), c.stored) << c.column.name << " " << c.value;
}

// Unlike paste_grid_block, this lists every misfit: X in On at row 2, X in Kind at row 3, then Z
// and W at row 4, giving four faults in row-then-column order.
TEST(GridPasteFaults, EveryCellThatDoesNotFitIsListedAndNothingIsWritten) {
  TextTable texts;
  Fill_English_Texts(texts);
  Grid g = four_rows();
  const std::string before = g.snapshot();
  auto faults = paste_grid_block_faults(g, {2, 3, 4}, shown,
                                        parse_tab_block("a\tX\tInt\nb\tY\tX\nc\tZ\tW"), texts);
  ASSERT_EQ(faults.size(), 4u);
  EXPECT_EQ(faults[0].row, 2);
  EXPECT_EQ(faults[0].column, "On");
  EXPECT_EQ(faults[1].row, 3);
  EXPECT_EQ(faults[1].column, "Kind");
  EXPECT_EQ(faults[3].row, 4);
  EXPECT_EQ(g.snapshot(), before);
  // The fault list puts each fault's row number, as text, in its place field under a heading and a
  // "Row" title.
  const FaultList list = paste_fault_list(faults, texts);
  EXPECT_EQ(list.heading, "Nothing was pasted; these cells do not fit:");
  EXPECT_EQ(list.place_title, "Row");
  EXPECT_EQ(list.lines[1].place, "3");
}
