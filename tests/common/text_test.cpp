/*
 * Checks the text helpers one rule each: trimming, ASCII-only case folding, strict decimal parsing
 * into 32 and 64 bits, UTF-16 lengths and round trips, UTF-8 validation, decoding a file's bytes
 * by their mark, line splitting, and splitting IPv4 text into four parts. The table cases run once
 * per row.
 */
#include <gtest/gtest.h>

#include "common/ipv4.h"
#include "common/text.h"
#include "support/case_names.h"

using namespace tessitor;

TEST(Text, TrimRemovesControlCharactersAndBlanksOnly) {
  // Tabs, CR, LF, spaces and the 0x01 control byte go from both ends, while the inner space stays.
  EXPECT_EQ(trim("\t\r\n  a b \x01"), "a b");
  EXPECT_EQ(trim("   "), "");
  EXPECT_EQ(trim("\xC2\xA0x"), "\xC2\xA0x"); // no-break space is kept
}

TEST(Text, UpperCaseFoldsAsciiOnly) {
  // Only a to z change, and the two bytes after them pass through untouched.
  EXPECT_EQ(to_upper_ascii("abz\xC3\xA9"), "ABZ\xC3\xA9");
  EXPECT_TRUE(iequals_ascii("Beta", "bETA"));
  // These two-byte letters differ in a way ASCII folding does not cover, so they compare unequal.
  EXPECT_FALSE(iequals_ascii("\xC3\xA9", "\xC3\x89"));
}

namespace {

struct IntCase {
  const char *text;
  // An empty optional means the text must be rejected.
  std::optional<std::int32_t> value;
};
// A single sign and leading zeros are accepted, so 008 reads as 8, not octal. Spaces, hex,
// exponents and doubled signs are rejected. The 32-bit edges 2147483647 and -2147483648 pass, but
// 2147483648 does not.
const IntCase int_cases[] = {
    {"0", 0},
    {"-0", 0},
    {"000", 0},
    {"+12", 12},
    {"008", 8},
    {"999999999", 999999999},
    {"1000000000", 1000000000},
    {"12a", {}},
    {"2147483647", 2147483647},
    {"-2147483648", INT32_MIN},
    {"2147483648", {}},
    {" 1", {}},
    {"1 ", {}},
    {"", {}},
    {"-", {}},
    {"+", {}},
    {"0x10", {}},
    {"1e3", {}},
    {"abc", {}},
    {"--1", {}},
};
using TextDecimal = testing::TestWithParam<IntCase>;

} // namespace

TEST_P(TextDecimal, DecimalIntegers) {
  const IntCase &c = GetParam();
  EXPECT_EQ(parse_int32(c.text), c.value) << '"' << c.text << '"';
}
INSTANTIATE_TEST_SUITE_P(Cases, TextDecimal, testing::ValuesIn(int_cases),
                         test::numbered_by(&IntCase::text));

TEST(Text, DecimalIntegers) {
  // 4294967296 is 2^32, one past the 32-bit unsigned range, so it needs the 64-bit parser.
  EXPECT_EQ(parse_int64("4294967296"), 4294967296LL);
  EXPECT_EQ(parse_int64("9223372036854775807"), INT64_MAX);
  // One above INT64_MAX is rejected, although the same digits with a minus sign give INT64_MIN.
  EXPECT_EQ(parse_int64("9223372036854775808"), std::nullopt);
  EXPECT_EQ(parse_int64("-9223372036854775808"), INT64_MIN);
  // Eighteen digits and a sign, the longest text read without a range test.
  EXPECT_EQ(parse_int64("-999999999999999999"), -999999999999999999LL);
  EXPECT_EQ(parse_int64("+999999999999999999"), 999999999999999999LL);
  // A trailing letter after many digits is rejected just as in a short number.
  EXPECT_EQ(parse_int64("99999999999999999x"), std::nullopt);
}

TEST(Text, Utf16Lengths) {
  EXPECT_EQ(utf16_length("abc"), 3u);
  EXPECT_EQ(utf16_length("\xC3\xA9"), 1u);         // é
  EXPECT_EQ(utf16_length("\xF0\x9F\x98\x80"), 2u); // outside the BMP
  // A character outside the BMP survives the trip through UTF-16, so its surrogate pair is joined
  // back.
  EXPECT_EQ(utf16_to_utf8(utf8_to_utf16("a\xF0\x9F\x98\x80z")), "a\xF0\x9F\x98\x80z");
}

TEST(Text, Utf8Validity) {
  EXPECT_TRUE(is_valid_utf8("plain \xC3\xA9"));
  EXPECT_FALSE(is_valid_utf8("\xE9t\xE9"));    // Latin-1 bytes
  EXPECT_FALSE(is_valid_utf8("\xC0\xAF"));     // overlong
  EXPECT_FALSE(is_valid_utf8("\xED\xA0\x80")); // surrogate
  // A fault or a letter at every place around the eight-byte steps over ASCII.
  for (std::size_t at = 0; at < 20; ++at) {
    // Moving the fault over offsets 0 to 19 of a 20-byte ASCII run places it at each position of
    // an 8-byte block and in the last partial block (16 to 19).
    std::string text(20, 'a');
    // Inserting the valid two-byte letter gives 22 bytes, so valid text crossing a block edge must
    // pass as well.
    EXPECT_TRUE(is_valid_utf8(text.substr(0, at) + "\xC3\xA9" + text.substr(at))) << at;
    text[at] = '\xE9';
    EXPECT_FALSE(is_valid_utf8(text)) << at;
    text[at] = '\xC3'; // cut short by the end or by an ASCII byte
    EXPECT_FALSE(is_valid_utf8(text)) << at;
  }
}

TEST(Text, TextFileDecoding) {
  // A UTF-8 mark is dropped and the bytes after it are kept as they are.
  EXPECT_EQ(decode_text_file("\xEF\xBB\xBF\xC3\xA9"), "\xC3\xA9");
  // The little- and big-endian UTF-16 marks read the same code unit in their own byte order and
  // give the same UTF-8.
  EXPECT_EQ(decode_text_file(std::string("\xFF\xFE\xE9\x00", 4)), "\xC3\xA9");
  EXPECT_EQ(decode_text_file(std::string("\xFE\xFF\x00\xE9", 4)), "\xC3\xA9");
  // No mark: Windows-1252, its undefined bytes kept as the same code point.
  EXPECT_EQ(decode_text_file("\x80\xE9\x81"), "\xE2\x82\xAC\xC3\xA9\xC2\x81");
}

TEST(Text, LinesEndAtCrLfLfOrCr) {
  // CR LF is one line ending, not an ending followed by an empty line.
  EXPECT_EQ(split_lines("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
  // A final newline adds no empty line, but two newlines in a row give one.
  EXPECT_EQ(split_lines("a\n\nb\n"), (std::vector<std::string>{"a", "", "b"}));
}

namespace {

struct AddressCase {
  const char *text;
  bool valid;
};
// Spaces around each part are allowed, but there must be exactly four numeric parts, none empty,
// negative or above 255.
const AddressCase address_cases[] = {
    {"192.168.2.205", true},
    {"192.168.2", false},
    {"192.168.2.205.1", false},
    {"192.168.2.256", false},
    {"192.168..5", false},
    {" 10 . 0 . 0 . 1 ", true},
    {"", false},
    {"a.b.c.d", false},
    {"-1.0.0.0", false},
};
using Ipv4Split = testing::TestWithParam<AddressCase>;

} // namespace

TEST_P(Ipv4Split, SplitAddress) {
  const AddressCase &c = GetParam();
  EXPECT_EQ(Split_IP_Address(c.text).valid, c.valid) << c.text;
}
INSTANTIATE_TEST_SUITE_P(Cases, Ipv4Split, testing::ValuesIn(address_cases),
                         test::numbered_by(&AddressCase::text));

TEST(Ipv4, SplitAddress) {
  auto s = Split_IP_Address(" 10 . 0 . 0 . 1 ");
  // Parts come back without the spaces around them.
  EXPECT_EQ(s.parts, (std::array<std::string, 4>{"10", "0", "0", "1"}));
  // Leading zeros stay in the part's text, while the leading space is removed.
  EXPECT_EQ(Split_IP_Address(" 010.1.1.1").parts[0], "010");
}
