/*
 * Tests write_csv and read_csv together and read_csv alone. A written table must read back field
 * for field. The separator is chosen from the heading line. A record with a quoting fault is
 * marked with a CsvFault, and the records after it are still read. Record line numbers count text
 * lines from 1.
 */
#include <gtest/gtest.h>

#include "common/csv.h"

using namespace tessitor;

namespace {

using Fields = std::vector<std::string>;

} // namespace

TEST(Csv, WrittenValuesReadBackExactly) {
  const std::vector<Fields> records{
      {"plain", "", "with,comma", "with;semicolon"},
      {"say \"hi\"", "two\r\nlines", "lone\nfeed", " spaced "},
      {"Tür ü €", "\"", ",", "x"},
  };
  const std::string text = write_csv(records);
  // The written text starts with a UTF-8 byte-order mark, and the rest is compared after those
  // three bytes.
  ASSERT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
  // A field holding a comma or a semicolon is quoted and its inner quotes are doubled, while the
  // empty field stays bare.
  const std::string start = "plain,,\"with,comma\",\"with;semicolon\"\r\n\"say \"\"hi\"\"\",";
  EXPECT_EQ(text.substr(3, start.size()), start);
  const CsvText read = read_csv(text);
  ASSERT_EQ(read.records.size(), records.size());
  EXPECT_EQ(read.separator, ',');
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(read.records[i].fault, CsvFault::none) << i;
    EXPECT_EQ(read.records[i].fields, records[i]) << i;
  }
  // A record holding a CR LF spans two lines of the text.
  EXPECT_EQ(read.records[2].line, 5);
}

TEST(Csv, SemicolonIsTakenWhenTheHeadingUsesMoreOfThem) {
  // The heading has two unquoted semicolons and its only comma inside quotes, so ';' wins; the
  // comma in x,y then stays inside a field.
  const CsvText read = read_csv("a;b;\"c,d\"\nx,y;z;w\n\n1;2;3");
  EXPECT_EQ(read.separator, ';');
  ASSERT_EQ(read.records.size(), 3u); // the empty line is no record
  EXPECT_EQ(read.records[0].fields, (Fields{"a", "b", "c,d"}));
  EXPECT_EQ(read.records[1].fields, (Fields{"x,y", "z", "w"}));
  EXPECT_EQ(read.records[2].fields, (Fields{"1", "2", "3"}));
  // The value is 4 because the blank third line still counts as a line, though it yields no
  // record.
  EXPECT_EQ(read.records[2].line, 4);
}

TEST(Csv, MalformedLinesAreMarkedAndReadingGoesOn) {
  const CsvText read = read_csv("a,b\r\n"
                                "x\"y,1\r\n"
                                "\"x\"y,2\r\n"
                                "ok,3\r\n"
                                "\"open,4\r\nmore\r\n");
  ASSERT_EQ(read.records.size(), 5u);
  const std::vector<std::pair<int, CsvFault>> expected{{1, CsvFault::none},
                                                       {2, CsvFault::quote_in_field},
                                                       {3, CsvFault::text_after_quote},
                                                       {4, CsvFault::none},
                                                       {5, CsvFault::unclosed_quote}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(read.records[i].line, expected[i].first) << i;
    EXPECT_EQ(read.records[i].fault, expected[i].second) << i;
  }
  // A record read after two faulty ones splits normally.
  EXPECT_EQ(read.records[3].fields, (Fields{"ok", "3"}));
}
