#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "image/image_inspect.h"
#include "image/inspect_format.h"

using namespace tessitor;
using namespace tessitor::cli;

namespace {

void put_u32(std::string &b, std::size_t off, std::uint32_t v) {
  for (int i = 0; i < 4; ++i)
    b[off + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

bool has_problem(const InspectReport &r, const std::string &part) {
  for (const auto &p : r.problems)
    if (p.find(part) != std::string::npos)
      return true;
  return false;
}

} // namespace

// A crafted bank2.bin: 2000 publish rows, and subscribe tables laid over
// them, whose texts all point at one text of 150000 bytes. Decoded naively
// that is rows x text length (about 900 MB); the decode must stay near the
// file's size and say what is wrong with the file.
TEST(InspectLimits, TablesPointingAtOneLongTextStayBounded) {
  const std::size_t a = 0x10000, table = a + 220, rows = 2000, text_length = 150000;
  const std::size_t text = table + 49 * rows;
  std::string b(text + text_length + 1, '\0');
  b.replace(text, text_length, text_length, 'x');
  const auto address = [](std::size_t off) { return static_cast<std::uint32_t>(off + 0x80000); };
  put_u32(b, a + 97, rows);            // subscribe count
  put_u32(b, a + 101, address(table)); // filters, QoS and data over the publish rows
  put_u32(b, a + 105, address(table));
  put_u32(b, a + 109, address(table));
  put_u32(b, a + 113, rows); // publish count
  put_u32(b, a + 117, address(table));
  for (std::size_t i = 0; i < rows; ++i) {
    const std::size_t rec = table + 49 * i;
    put_u32(b, rec, address(text));     // Description
    put_u32(b, rec + 4, address(text)); // Topic: address, length, address
    put_u32(b, rec + 8, text_length);
    put_u32(b, rec + 12, address(text));
    put_u32(b, rec + 25, address(text)); // Output_Template
  }

  const InspectReport r = inspect_image(b);
  EXPECT_TRUE(has_problem(r, "the table Topic_Filter_QoS overlaps Topic_Filters"));
  EXPECT_TRUE(has_problem(r, "the table Publish_Data overlaps Subscribe_Data"));
  EXPECT_TRUE(has_problem(r, "later texts are shortened"));
  // Shortening must not make a matching reference look broken.
  EXPECT_FALSE(has_problem(r, "publish[1999].Topic"));

  std::size_t full = 0, total = 0;
  for (const auto &f : r.fields) {
    total += f.value.size();
    if (f.value == std::string(text_length, 'x'))
      ++full;
  }
  EXPECT_GE(full, 1u); // texts are shown whole while the budget lasts
  EXPECT_LT(total, std::size_t{16} << 20);
  EXPECT_LT(format_inspect_json(r, false).size(), std::size_t{32} << 20);
  EXPECT_LT(format_inspect_text(r, false).size(), std::size_t{32} << 20);
}

// Every field stays on one line: control characters, DEL included, are
// escaped in the text form.
TEST(InspectFormat, ControlCharactersAreEscapedInTheText) {
  InspectReport r;
  r.kind = "bank1";
  r.fields.push_back({0x214, "Mobile_Settings", "PIN=\r\nA\x7F\x01", false});
  const std::string text = format_inspect_text(r, false);
  EXPECT_NE(text.find("0x00214  Mobile_Settings"), std::string::npos) << text;
  EXPECT_NE(text.find(" PIN=\\r\\nA\\x7F\\x01\n"), std::string::npos) << text;
}
