/*
 * Tests how the text table reads language files: the rules for a single STR line, reading many
 * lines, the byte encodings a file may use, loading and selecting a language from a folder, and a
 * template that reads back. Most tests start from marked_table, where every entry is "X", so any
 * entry a line changes stands out. The last two tests run the command-line program and compare its
 * output with the same functions.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "i18n/text_table.h"
#include "support/case_names.h"
#include "support/cli_runner.h"
#include "support/temp_dir.h"

namespace tessitor {
namespace {

using test::TempDir;
using test::write_file;

// Fills every entry with "X" instead of English, so only entries set by the code under test
// differ.
TextTable marked_table() {
  TextTable table;
  table.entries().assign(text_table_size, "X");
  return table;
}

struct LineCase {
  const char *line;
  int index;            // entry that changes, -1 when the line is ignored
  const char *expected; // its new text
};

// Rules shown here: "STR" must be capital. A "+" sign is accepted, but negative, non-numeric or
// overflowing indexes and indexes from 5100 up are ignored. Without a blank before "=" the last
// index character is dropped. Text after "/#/" is a remark. Edge blanks are trimmed unless the
// two-byte marker fences them, and a second marker ends the text. An empty text is ignored unless
// it lies between markers.
const LineCase line_cases[] = {
    {"STR0012 = Information", 12, "Information"},
    {"STR0009 = \xC2\xB6None Configuration Opened \xC2\xB6", 9, "None Configuration Opened "},
    {"STR0014 = Close Configurator /#/ hint of the close button", 14, "Close Configurator"},
    {"STR0073 = \xC2\xB6 \xC2\xB6", 73, " "},
    {"STR12=Information", 1, "Information"},
    {"str0012 = Information", -1, nullptr},
    {"STR0012 =", -1, nullptr},
    {"STR0012 =   \t", -1, nullptr},
    {"STR0018 = /#/ only a remark", -1, nullptr},
    {"STR5150 = x", -1, nullptr},
    {"STR5100 = x", -1, nullptr},
    {"STR5099 = x", 5099, "x"},
    {"STR0000 = x", 0, "x"},
    {"STR-001 = x", -1, nullptr},
    {"STR-1 = x", -1, nullptr},
    {"STR+012 = x", 12, "x"},
    {"STR 12  = x", 12, "x"},
    {"STRabc = x", -1, nullptr},
    {"STR0012 Information", -1, nullptr},
    {"STR= x", -1, nullptr},
    {"STR1= x", -1, nullptr},
    {" \t STR0012 = Information \t ", 12, "Information"},
    {"; STR0012 = Information", -1, nullptr},
    {"STR0012 = a = b", 12, "a = b"},
    {"STR0012 = a /#/ b /#/ c", 12, "a"},
    {"STR0012 = \xC2\xB6", 12, ""},
    {"STR0012 = \xC2\xB6\xC2\xB6", 12, ""},
    {"STR0012 = \xC2\xB6 abc", 12, " abc"},
    {"STR0012 = a\xC2\xB6 b", 12, "a"},
    {"STR0012 = \xC2\xB6 a /#/ b\xC2\xB6", 12, " a"},
    {"STR99999999999 = x", -1, nullptr},
};

using LanguageLine = testing::TestWithParam<LineCase>;

// Applies one line, then walks the whole table and fails on any other entry that left "X", so a
// line that writes a second entry is caught.
TEST_P(LanguageLine, EachLineRule) {
  const LineCase &c = GetParam();
  SCOPED_TRACE(c.line);
  TextTable table = marked_table();
  apply_language_text(table, c.line);
  for (int i = 0; i < text_table_size; ++i) {
    if (i == c.index)
      EXPECT_EQ(table[i], c.expected);
    else if (table[i] != "X")
      ADD_FAILURE() << "entry " << i << " changed to \"" << table[i] << "\"";
  }
}
INSTANTIATE_TEST_SUITE_P(Cases, LanguageLine, testing::ValuesIn(line_cases),
                         test::numbered_by(&LineCase::line));

// Lines may end in CR, LF or CRLF. Bad and remark-only lines are skipped without stopping the
// reading. When an index repeats, the later line wins, so entry 1 ends as "uno".
TEST(LanguageText, LaterLinesWinAndBadLinesDoNotStopTheReading) {
  TextTable table = marked_table();
  apply_language_text(table, "; heading\r\nSTR0001 = one\rSTR0018 = /#/ only a remark\n"
                             "garbage = 7\r\n\r\nSTR0002 = two\nSTR0001 = uno");
  EXPECT_EQ(table[1], "uno");
  EXPECT_EQ(table[2], "two");
  EXPECT_EQ(table[18], "X");
}

// Index 12 lies beyond a ten-entry table and is skipped without growing it; index 3 still applies.
TEST(LanguageText, AppliesToAShortTableWithoutWritingPastIt) {
  TextTable table;
  table.entries().assign(10, "X");
  apply_language_text(table, "STR0012 = x\nSTR0003 = y");
  ASSERT_EQ(table.size(), 10u);
  EXPECT_EQ(table[3], "y");
}

struct EncodingCase {
  const char *name;
  std::string bytes;
  const char *expected; // entry 12
};

// Builds UTF-16 bytes: the byte-order mark for the chosen order, then each code unit split into
// its low and high bytes in that order.
std::string utf16(const std::u16string &text, bool little_endian) {
  std::string out = little_endian ? "\xFF\xFE" : "\xFE\xFF";
  for (char16_t u : text) {
    const char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
    out += little_endian ? lo : hi;
    out += little_endian ? hi : lo;
  }
  return out;
}

// UTF-16 in either byte order and marked UTF-8 both come out as UTF-8. A file with no mark is read
// as Windows-1252, so unmarked UTF-8 letters turn into two characters each. A byte with no
// Windows-1252 meaning becomes the character of the same number.
const EncodingCase encoding_cases[] = {
    {"utf-8 with mark",
     "\xEF\xBB\xBFSTR0012 = Gr\xC3\xB6\xC3\x9F"
     "e\r\n",
     "Gr\xC3\xB6\xC3\x9F"
     "e"},
    {"utf-16le", utf16(u"STR0012 = Gr\u00F6\u00DFe \u20AC\r\nSTR0013 = x", true),
     "Gr\xC3\xB6\xC3\x9F"
     "e \xE2\x82\xAC"},
    {"utf-16be", utf16(u"STR0012 = Gr\u00F6\u00DFe \u20AC\r\n", false),
     "Gr\xC3\xB6\xC3\x9F"
     "e \xE2\x82\xAC"},
    {"windows-1252",
     "STR0012 = Gr\xF6\xDF"
     "e \x80\n",
     "Gr\xC3\xB6\xC3\x9F"
     "e \xE2\x82\xAC"},
    // UTF-8 without a mark: the ASCII parts and the index come through,
    // the letters do not.
    {"utf-8 without mark", "STR0012 = Caf\xC3\xA9\n", "Caf\xC3\x83\xC2\xA9"},
    {"undefined 1252 byte", "STR0012 = a\x81\n", "a\xC2\x81"},
};
using LanguageFileEncoding = testing::TestWithParam<EncodingCase>;

TEST_P(LanguageFileEncoding, ByteOrderMarksAndTheEightBitReading) {
  const EncodingCase &c = GetParam();
  TempDir dir;
  SCOPED_TRACE(c.name);
  write_file(dir / "x.lng", c.bytes);
  TextTable table = marked_table();
  ASSERT_TRUE(Load_Language_File(table, dir / "x.lng"));
  EXPECT_EQ(table[12], c.expected);
}
INSTANTIATE_TEST_SUITE_P(Cases, LanguageFileEncoding, testing::ValuesIn(encoding_cases),
                         test::named_by(&EncodingCase::name));

// Load_Language_File returns false for a missing file and changes no entry.
TEST(LanguageFile, MissingFileLeavesTheTable) {
  TempDir dir;
  TextTable table = marked_table();
  EXPECT_FALSE(Load_Language_File(table, dir / "none.lng"));
  EXPECT_EQ(table.entries(), marked_table().entries());
}

// The table starts marked, yet entry 18 ends in English: selecting refills with English before
// applying the file. The file's STR5150 line is out of range, so entry 5150 stays English, and the
// size becomes 5300.
TEST(SelectLanguage, ChosenFileIsAppliedOverEnglish) {
  TempDir dir;
  write_file(dir / "Deutsch.lng", "STR0000 = Anfang\nSTR5150 = x\n");
  TextTable table = marked_table();
  std::string language = "Deutsch";
  Select_Language(table, dir.path(), language);
  EXPECT_EQ(language, "Deutsch");
  EXPECT_EQ(table[0], "Anfang");
  EXPECT_EQ(table[18], "Error! Project not Valid");
  EXPECT_EQ(table[5150], builtin_english_texts()[5150]);
  EXPECT_EQ(table.size(), 5300u);
}

// Both a missing Deutsch.lng and an empty name set the language to English and leave exactly the
// built-in texts.
TEST(SelectLanguage, MissingFileSwitchesToEnglish) {
  TempDir dir;
  for (const char *name : {"Deutsch", ""}) {
    TextTable table = marked_table();
    std::string language = name;
    Select_Language(table, dir.path(), language);
    EXPECT_EQ(language, "English");
    EXPECT_EQ(table.entries(), builtin_english_texts());
  }
}

// When the request falls back to English, an English.lng in the folder is still applied over the
// built-ins; entries it leaves unset keep the built-in text.
TEST(SelectLanguage, EnglishFileReplacesBuiltInTexts) {
  TempDir dir;
  write_file(dir / "English.lng", "STR0000 = Start\n");
  TextTable table;
  std::string language = "Deutsch";
  Select_Language(table, dir.path(), language);
  EXPECT_EQ(language, "English");
  EXPECT_EQ(table[0], "Start");
  EXPECT_EQ(table[9], "None Configuration Opened ");
}

// A folder named Deutsch.lng cannot be read as a file, so the table holds exactly the English
// texts.
TEST(SelectLanguage, UnreadableFileKeepsEnglish) {
  TempDir dir;
  std::filesystem::create_directory(dir / "Deutsch.lng");
  TextTable table;
  std::string language = "Deutsch";
  Select_Language(table, dir.path(), language);
  EXPECT_EQ(table.entries(), builtin_english_texts());
}

// The template starts with a byte-order mark and writes shown entries below the bound as
// four-digit STR lines ending in CRLF. Markers appear only where an edge blank must survive.
// Reading it back sets exactly those entries and leaves the rest "X".
TEST(LanguageTemplate, ReadsBackToTheEnglishTable) {
  TextTable english;
  Fill_English_Texts(english);
  const std::string text = language_file_template(english);
  ASSERT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");

  TempDir dir;
  write_file(dir / "t.lng", text);
  TextTable table = marked_table();
  ASSERT_TRUE(Load_Language_File(table, dir / "t.lng"));
  for (int i = 0; i < text_table_size; ++i) {
    const std::string &want = english[i];
    if (i < language_file_bound && want != " ")
      EXPECT_EQ(table[i], want) << "entry " << i;
    else
      EXPECT_EQ(table[i], "X") << "entry " << i;
  }
  EXPECT_NE(text.find("\r\nSTR0009 = \xC2\xB6None Configuration Opened \xC2\xB6\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("\r\nSTR0000 = Begin\r\n"), std::string::npos);
}

// Entries the format cannot carry do not read back: a line break, the remark sign, the marker
// itself and a single blank all stay "X". An empty entry and a leading tab do come back.
TEST(LanguageTemplate, EntriesItCannotExpress) {
  TextTable table;
  table.entries().assign(text_table_size, " ");
  table.entries()[1] = "two\nlines";
  table.entries()[2] = "a /#/ b";
  table.entries()[3] = "\xC2\xB6";
  table.entries()[4] = "";
  table.entries()[5] = "\tx";
  const std::string text = language_file_template(table);
  TextTable back = marked_table();
  apply_language_text(back, text);
  EXPECT_EQ(back[1], "X");
  EXPECT_EQ(back[2], "X");
  EXPECT_EQ(back[3], "X");
  EXPECT_EQ(back[4], "");
  EXPECT_EQ(back[5], "\tx");
  EXPECT_EQ(back[6], "X");
}

// Runs the command-line program and returns its standard output, or nothing
// when it fails.
std::optional<std::string> cli_output(const std::string &arguments) {
  tessitor::test::CliRun r = tessitor::test::run_cli(arguments);
  if (r.status != 0)
    return std::nullopt;
  return r.out;
}

// Exactly one newline per entry, each line being index, tab and the untrimmed text, so entry 9's
// trailing blank and entry 5299's single blank are visible.
TEST(TextsCommand, PrintsEveryEntryOnItsOwnLine) {
  SKIP_WITHOUT_CLI();
  const auto out = cli_output("texts");
  ASSERT_TRUE(out);
  std::size_t lines = 0;
  for (char c : *out)
    lines += c == '\n';
  EXPECT_EQ(lines, 5300u);
  EXPECT_EQ(out->substr(0, 8), "0\tBegin\n");
  EXPECT_NE(out->find("\n9\tNone Configuration Opened \n"), std::string::npos);
  EXPECT_NE(out->find("\n5299\t \n"), std::string::npos);
}

// texts --lng prints the same bytes as language_file_template on the English table, and --out
// writes them to a file instead.
TEST(TextsCommand, WritesTheTemplate) {
  SKIP_WITHOUT_CLI();
  TextTable english;
  Fill_English_Texts(english);
  const auto out = cli_output("texts --lng");
  ASSERT_TRUE(out);
  EXPECT_EQ(*out, language_file_template(english));

  TempDir dir;
  ASSERT_TRUE(cli_output("texts --lng --out \"" + (dir / "t.lng").string() + "\""));
  EXPECT_EQ(test::read_file_bytes(dir / "t.lng"), language_file_template(english));
}

} // namespace
} // namespace tessitor
