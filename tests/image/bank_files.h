// Helpers of the image tests: documents written as the editors write them,
// and the written bank files decoded at fixed offsets.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "image/image_builder.h"
#include "support/english.h"
#include "support/temp_dir.h"

namespace tessitor::test {

using Attrs = std::vector<std::pair<std::string, std::string>>;

// Escapes a value for element text or a double-quoted attribute, so a<"b becomes a&lt;&quot;b. CR
// and LF become character references because an XML parser turns literal line breaks in attribute
// values into spaces; as references they reach the reader unchanged.
inline std::string xml_escape(const std::string &s) {
  std::string out;
  for (char c : s) {
    switch (c) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '"':
      out += "&quot;";
      break;
    case '\r':
      out += "&#13;";
      break;
    case '\n':
      out += "&#10;";
      break;
    default:
      out += c;
    }
  }
  return out;
}

// Writes the keys as child elements in the given order. Only values are escaped, so keys must be
// plain element names.
inline std::string par_gen_xml(const Attrs &keys) {
  std::string s = "<Par_Gen>";
  for (const auto &[k, v] : keys)
    s += "<" + k + ">" + xml_escape(v) + "</" + k + ">";
  return s + "</Par_Gen>\n<!--SW_VERSION = 1.004-->\n";
}

// Each entry becomes one self-closing row whose attributes keep the given order, and an empty list
// gives an empty string. A dropped attribute is absent from the row, which differs from one set to
// "".
inline std::string rows_xml(const std::vector<Attrs> &rows) {
  std::string s;
  for (const auto &row : rows) {
    s += "<row";
    for (const auto &[k, v] : row)
      s += " " + k + "=\"" + xml_escape(v) + "\"";
    s += "/>";
  }
  return s;
}

// allow_cr_lf is written unescaped as the option's text.
inline std::string topic_xml(const std::vector<Attrs> &publish, const std::vector<Attrs> &subscribe,
                             const std::string &allow_cr_lf = "N") {
  return "<MQTT_Set_Topic><MQTT_Publish>" + rows_xml(publish) + "</MQTT_Publish><MQTT_Subscribe>" +
         rows_xml(subscribe) + "</MQTT_Subscribe><MQTT_Options><Option_Allow_CR_LF>" + allow_cr_lf +
         "</Option_Allow_CR_LF></MQTT_Options></MQTT_Set_Topic>\n<!--SW_VERSION = 1.004-->\n";
}

inline std::string snmp_xml(const std::vector<Attrs> &rows) {
  return "<SNMP_Manager_Access>" + rows_xml(rows) +
         "</SNMP_Manager_Access>\n<!--SW_VERSION = 1.004-->\n";
}

// Holds both files as read back. p accessors read bank1, s accessors read bank2 from its start,
// and t accessors read bank2 from 0x10000.
struct Banks {
  std::string bank1, bank2;
  // An offset past the end fails the test but returns 0, so the test goes on without reading out
  // of range.
  std::uint32_t u8(const std::string &b, std::size_t off) const {
    EXPECT_LT(off, b.size());
    return off < b.size() ? static_cast<unsigned char>(b[off]) : 0u;
  }
  // Little-endian: the loop starts at the highest byte, so bytes 0x34 0x12 at off give 0x1234.
  // Widths 1, 2 and 4 are used, and u8 range-checks each byte.
  std::uint32_t le(const std::string &b, std::size_t off, int width) const {
    std::uint32_t v = 0;
    for (int i = width - 1; i >= 0; --i)
      v = v << 8 | u8(b, off + static_cast<std::size_t>(i));
    return v;
  }
  // bank1
  std::uint32_t p8(std::size_t off) const { return u8(bank1, off); }
  std::uint32_t p16(std::size_t off) const { return le(bank1, off, 2); }
  std::uint32_t p32(std::size_t off) const { return le(bank1, off, 4); }
  std::string quad(std::size_t off) const {
    return std::to_string(p8(off)) + "." + std::to_string(p8(off + 1)) + "." +
           std::to_string(p8(off + 2)) + "." + std::to_string(p8(off + 3));
  }
  // substr throws std::out_of_range when off is past the end, and returns fewer bytes when n runs
  // past it.
  std::string bytes1(std::size_t off, std::size_t n) const { return bank1.substr(off, n); }
  // bank2, SNMP request area (offset from bank2's start)
  std::uint32_t s8(std::size_t off) const { return u8(bank2, off); }
  std::uint32_t s16(std::size_t off) const { return le(bank2, off, 2); }
  std::uint32_t s32(std::size_t off) const { return le(bank2, off, 4); }
  // bank2, topic area (offset from the area's start at 0x10000)
  std::uint32_t t8(std::size_t off) const { return u8(bank2, 0x10000 + off); }
  std::uint32_t t16(std::size_t off) const { return le(bank2, 0x10000 + off, 2); }
  std::uint32_t t32(std::size_t off) const { return le(bank2, 0x10000 + off, 4); }
  std::string tbytes(std::size_t off, std::size_t n) const {
    return bank2.substr(0x10000 + off, n);
  }
  // bank2 must be at least 0x10000 bytes long for this subtraction to hold.
  std::size_t topic_length() const { return bank2.size() - 0x10000; }
};

// A configuration folder in a fresh temporary folder.
class ImageTest : public ::testing::Test {
protected:
  // gtest makes a new fixture for each test, so each test gets its own empty folder.
  TempDir tmp;
  // Declared after tmp, so tmp is built first and dir can be formed from it; the folder itself is
  // not created here.
  std::filesystem::path dir = tmp / "Demo";

  void put(const std::string &name, const std::string &bytes) { write_file(dir / name, bytes); }
  void par_gen(const Attrs &keys) { put("ParGen.xml", par_gen_xml(keys)); }
  void topics(const std::vector<Attrs> &publish, const std::vector<Attrs> &subscribe,
              const std::string &allow = "N") {
    put("MQTT_Set_Topic.xml", topic_xml(publish, subscribe, allow));
  }
  void requests(const std::vector<Attrs> &rows) { put("SNMP_Manager.xml", snmp_xml(rows)); }

  // Builds, writes into dir/bin and reads both files back.
  Banks build() {
    // Created first, so a test that wrote no document still has a folder to build from.
    std::filesystem::create_directories(dir);
    BuildOutcome out = Build_Images(dir);
    EXPECT_TRUE(out.ok) << out.message;
    auto error = Write_Bank_Files(out.images, dir / "bin");
    // gtest evaluates the streamed message only when the expectation fails, so *error is read only
    // when an error is present.
    EXPECT_FALSE(error) << *error;
    // Both files are read back from disk, so the checks see what Write_Bank_Files left there, not
    // the images in memory.
    return Banks{read_file_bytes(dir / "bin" / "bank1.bin"),
                 read_file_bytes(dir / "bin" / "bank2.bin")};
  }
  // Builds and expects a refusal; returns its message.
  std::string refused() {
    std::filesystem::create_directories(dir);
    BuildOutcome out = Build_Images(dir);
    EXPECT_FALSE(out.ok);
    // Composed in English so that tests can search it for file names and phrases.
    return compose_english(out.message);
  }
};

} // namespace tessitor::test
