#include <gtest/gtest.h>

#include "image/snmp_area.h"
#include "image/string_pool.h"

using namespace tessitor;

namespace {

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

} // namespace
