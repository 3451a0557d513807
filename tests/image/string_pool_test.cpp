/*
 * Checks that StringPool hands out positions counted from 1 in first-insertion order and gives an
 * identical text its earlier position, and that Pack_SNMP_Area turns those positions into text
 * addresses.
 */
#include <gtest/gtest.h>

#include "image/bank_files.h"
#include "image/snmp_area.h"
#include "image/string_pool.h"

using namespace tessitor;
using namespace tessitor::test;

namespace {

// Reads four bytes low byte first; the top byte is cast because an int shifted left by 24 can
// overflow.
std::uint32_t le32(const std::vector<std::uint8_t> &b, std::size_t off) {
  return b[off] | b[off + 1] << 8 | b[off + 2] << 16 | static_cast<std::uint32_t>(b[off + 3]) << 24;
}

TEST(StringPool, InterningIsExactAndKeepsFirstInsertionOrder) {
  StringPool pool;
  EXPECT_EQ(pool.intern("abc"), 1u);
  EXPECT_EQ(pool.intern("ABC"), 2u);
  EXPECT_EQ(pool.intern("abc"), 1u);
  EXPECT_EQ(pool.intern(""), 3u);
  ASSERT_EQ(pool.size(), 3u);
  EXPECT_EQ(pool.at(1), "abc");
  EXPECT_EQ(pool.at(2), "ABC");
  EXPECT_EQ(pool.at(3), "");
  // Many texts keep their positions while the pool grows.
  for (int i = 0; i < 10000; ++i)
    ASSERT_EQ(pool.intern("t" + std::to_string(i)), static_cast<std::uint32_t>(4 + i));
  EXPECT_EQ(pool.intern("abc"), 1u);
  EXPECT_EQ(pool.at(5), "t1");
}

TEST(StringPool, TextAddressesFollowThePoolOrder) {
  StringPool pool;
  SNMP_Table table{};
  table[0].OID = pool.intern("abc");
  table[0].Credential = pool.intern("ABC");
  table[1].OID = pool.intern("abc");
  std::vector<std::uint8_t> image;
  // With base 0x80000 the texts follow the zero byte at 0x4800 in pool order: "abc" at 0x4801,
  // "ABC" at 0x4801 + 4 = 0x4805. Position 0, as in table[1]'s unset field, points at 0x84800.
  PackResult r = Pack_SNMP_Area(table, pool, 0x80000, 0, image);
  ASSERT_FALSE(r.error);
  ASSERT_EQ(r.end, 0x10000u);
  ASSERT_EQ(image.size(), 0x10000u);
  EXPECT_EQ(le32(image, 32), 0x84801u);
  EXPECT_EQ(le32(image, 12), 0x84805u);
  EXPECT_EQ(le32(image, 36 + 32), 0x84801u);
  EXPECT_EQ(le32(image, 36 + 12), 0x84800u);
  EXPECT_EQ(std::string(image.begin() + 0x4800, image.begin() + 0x4809),
            std::string("\0abc\0ABC\0", 9));
}

// The same through a build: texts differing only in letter case are two
// strings, an equal text is stored once, and the records point at them.
TEST_F(ImageTest, RequestTextsAreInternedExactly) {
  // Neither row has an Enable attribute; both are written and share the two texts.
  requests(
      {{{"IP_Address", "10.0.0.1"}, {"Version", "2"}, {"OID", "abc"}, {"Community_String", "ABC"}},
       {{"IP_Address", "10.0.0.2"},
        {"Version", "2"},
        {"OID", "abc"},
        {"Community_String", "ABC"}}});
  Banks b = build();
  for (std::size_t rec : {0u, 36u}) {
    EXPECT_EQ(b.s32(rec + 32), 0x84801u) << rec;
    EXPECT_EQ(b.s32(rec + 12), 0x84805u) << rec;
  }
  EXPECT_EQ(b.bank2.substr(0x4800, 10), std::string("\0abc\0ABC\0\0", 10));
}

} // namespace
