// The values between the data array and the payloads: every Data Type and
// Dimension formatted from bytes written by hand, read back into the same
// bytes, and the payloads a row must refuse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_names.h"
#include "twin/twin_values.h"

namespace tessitor {
namespace {

// A byte pattern and the text it formats to. The vector's size also serves as the row's Dimension
// when parsing back.
struct ValueCase {
  const char *name;
  TwinDataType type;
  std::vector<std::uint8_t> bytes; // little-endian, as the array holds them
  std::string text;
};

class TwinValueTest : public ::testing::TestWithParam<ValueCase> {};

// A round trip: the bytes must format to text, and parsing text at the same width must give the
// same bytes.
TEST_P(TwinValueTest, FormatsAndReadsBack) {
  const ValueCase &c = GetParam();
  EXPECT_EQ(twin_format_value(c.type, c.bytes.data(), c.bytes.size()), c.text);
  TwinParsed parsed = twin_parse_value(c.type, c.text, c.bytes.size());
  ASSERT_TRUE(parsed.ok()) << parsed.refusal->text;
  EXPECT_EQ(parsed.bytes, c.bytes);
}

using B = std::vector<std::uint8_t>;
// {01, 00, 01} is 0x010001 = 65537. In Int 10 only byte 8 is set, which is 2^64, one above the
// largest 8-byte value, so Int is not capped at 64 bits. The single closest to 0.1 formats as
// "0.1" rather than its exact double value, so Float text follows the row's own width. Trailing
// zeros of a String are dropped when formatting and restored when parsing pads to the Dimension.
// Four Base64 bytes need "==" padding.
INSTANTIATE_TEST_SUITE_P(
    EveryTypeAndDimension, TwinValueTest,
    ::testing::Values(
        ValueCase{"Int 1", TwinDataType::Int, B{0x2A}, "42"},
        ValueCase{"Int 2", TwinDataType::Int, B{0x34, 0x12}, "4660"},
        ValueCase{"Int 3", TwinDataType::Int, B{0x01, 0x00, 0x01}, "65537"},
        ValueCase{"Int 4 all ones", TwinDataType::Int, B{0xFF, 0xFF, 0xFF, 0xFF}, "4294967295"},
        ValueCase{"Int 8 all ones", TwinDataType::Int, B(8, 0xFF), "18446744073709551615"},
        ValueCase{"Int 10", TwinDataType::Int, B{0, 0, 0, 0, 0, 0, 0, 0, 1, 0},
                  "18446744073709551616"},
        ValueCase{"Int zero", TwinDataType::Int, B{0, 0}, "0"},
        ValueCase{"SInt 1 minus one", TwinDataType::SInt, B{0xFF}, "-1"},
        ValueCase{"SInt 1 lowest", TwinDataType::SInt, B{0x80}, "-128"},
        ValueCase{"SInt 2 highest", TwinDataType::SInt, B{0xFF, 0x7F}, "32767"},
        ValueCase{"SInt 2 lowest", TwinDataType::SInt, B{0x00, 0x80}, "-32768"},
        ValueCase{"SInt 4 minus two", TwinDataType::SInt, B{0xFE, 0xFF, 0xFF, 0xFF}, "-2"},
        ValueCase{"SInt 8 lowest", TwinDataType::SInt, B{0, 0, 0, 0, 0, 0, 0, 0x80},
                  "-9223372036854775808"},
        ValueCase{"Float 4", TwinDataType::Float, B{0x00, 0x00, 0xC0, 0x3F}, "1.5"},
        ValueCase{"Float 4 tenth", TwinDataType::Float, B{0xCD, 0xCC, 0xCC, 0x3D}, "0.1"},
        ValueCase{"Float 8 tenth", TwinDataType::Float,
                  B{0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F}, "0.1"},
        ValueCase{"Float 8 negative", TwinDataType::Float, B{0, 0, 0, 0, 0, 0, 0x04, 0xC0}, "-2.5"},
        ValueCase{"String padded", TwinDataType::String, B{'a', 'b', 'c', 0, 0, 0, 0, 0}, "abc"},
        ValueCase{"String full", TwinDataType::String, B{'a', 'b', 'c'}, "abc"},
        ValueCase{"Base64 3", TwinDataType::Base64, B{1, 2, 3}, "AQID"},
        ValueCase{"Base64 4", TwinDataType::Base64, B{1, 2, 3, 4}, "AQIDBA=="},
        ValueCase{"Base64 5", TwinDataType::Base64, B{'h', 'e', 'l', 'l', 'o'}, "aGVsbG8="}),
    test::named_by(&ValueCase::name));

// After the first zero, 'x' and 'y' are ignored. A 6-byte Float reads 0x3FC00000, which is 1.5,
// from its first four bytes. Decoding "AQID" yields three bytes, zero-filled to five. Spaces
// around an Int are accepted.
TEST(TwinValue, TheFirstZeroEndsAStringAndAShortFloatRowUsesItsFirstFourBytes) {
  const B text{'o', 'k', 0, 'x', 'y'};
  EXPECT_EQ(twin_format_value(TwinDataType::String, text.data(), text.size()), "ok");
  const B six{0x00, 0x00, 0xC0, 0x3F, 0xAA, 0xBB};
  EXPECT_EQ(twin_format_value(TwinDataType::Float, six.data(), six.size()), "1.5");
  EXPECT_EQ(twin_parse_value(TwinDataType::Base64, "AQID", 5).bytes, (B{1, 2, 3, 0, 0}));
  EXPECT_EQ(twin_parse_value(TwinDataType::Int, " 7 ", 2).bytes, (B{7, 0}));
}

// A payload and a row width that must be refused, together with the text number the refusal must
// carry.
struct RefusalCase {
  const char *name;
  TwinDataType type;
  std::size_t dimension;
  std::string text;
  int refusal; // text number
};

class TwinRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// A refusal carries no bytes, so nothing reaches the array.
TEST_P(TwinRefusalTest, ChangesNothingAndSaysWhy) {
  const RefusalCase &c = GetParam();
  TwinParsed parsed = twin_parse_value(c.type, c.text, c.dimension);
  ASSERT_FALSE(parsed.ok());
  EXPECT_EQ(parsed.refusal->text, c.refusal);
  EXPECT_TRUE(parsed.bytes.empty());
}

// A 1-byte Int holds 0 to 255 and a 1-byte SInt -128 to 127. A 2-byte SInt goes down to -32768.
// 1e39 is above the largest single, about 3.4e38. A Float needs at least 4 bytes. "AQ=" is not a
// multiple of four characters. "AQID" decodes to 3 bytes, one more than the row holds.
INSTANTIATE_TEST_SUITE_P(
    Payloads, TwinRefusalTest,
    ::testing::Values(RefusalCase{"Int too wide", TwinDataType::Int, 1, "256", 1359},
                      RefusalCase{"Int negative", TwinDataType::Int, 2, "-1", 1359},
                      RefusalCase{"Int not a number", TwinDataType::Int, 2, "12a", 1358},
                      RefusalCase{"Int empty", TwinDataType::Int, 2, "", 1358},
                      RefusalCase{"Int fraction", TwinDataType::Int, 2, "1.5", 1358},
                      RefusalCase{"SInt above", TwinDataType::SInt, 1, "128", 1359},
                      RefusalCase{"SInt below", TwinDataType::SInt, 1, "-129", 1359},
                      RefusalCase{"SInt 2 below", TwinDataType::SInt, 2, "-32769", 1359},
                      RefusalCase{"Float words", TwinDataType::Float, 4, "abc", 1360},
                      RefusalCase{"Float too big for a single", TwinDataType::Float, 4, "1e39",
                                  1360},
                      RefusalCase{"Float trailing text", TwinDataType::Float, 8, "1.5x", 1360},
                      RefusalCase{"Float row too short", TwinDataType::Float, 2, "1", 1361},
                      RefusalCase{"String too long", TwinDataType::String, 3, "abcd", 1362},
                      RefusalCase{"Base64 not Base64", TwinDataType::Base64, 4, "A!==", 1363},
                      RefusalCase{"Base64 bad padding", TwinDataType::Base64, 4, "AQ=", 1363},
                      RefusalCase{"Base64 too long", TwinDataType::Base64, 2, "AQID", 1364}),
    test::named_by(&RefusalCase::name));

// Filling replaces every $VALUE$ and leaves a template without one unchanged. Matching returns the
// text between the template's literals; an empty value is a match giving "", unlike no match at
// all. The prefix and suffix may not share payload characters, and a template without the keyword
// matches nothing.
TEST(TwinTemplate, TheValueStandsWhereTheTemplateSaysAndNowhereElse) {
  EXPECT_EQ(twin_fill_template("{\"v\":$VALUE$,\"w\":$VALUE$}", "7"), "{\"v\":7,\"w\":7}");
  EXPECT_EQ(twin_fill_template("fixed", "7"), "fixed");
  EXPECT_EQ(twin_match_template("{\"v\":$VALUE$}", "{\"v\":42}"), "42");
  EXPECT_EQ(twin_match_template("$VALUE$", "anything"), "anything");
  EXPECT_EQ(twin_match_template("{\"v\":$VALUE$}", "{\"v\":}"), "");
  EXPECT_FALSE(twin_match_template("{\"v\":$VALUE$}", "{\"w\":42}"));
  EXPECT_FALSE(twin_match_template("{\"v\":$VALUE$}", "{\"v\":42"));
  EXPECT_FALSE(twin_match_template("ab$VALUE$ba", "aba")); // the literals may not overlap
  EXPECT_FALSE(twin_match_template("no keyword", "no keyword"));
}

} // namespace
} // namespace tessitor
