/*
 * Converts and inspects UTF-8 text for the readers and writers: trimming and ASCII case, strict
 * decimal integers, conversion between UTF-8, UTF-16 and Windows-1252, a UTF-8 validity check,
 * line splitting, JSON quoting and placeholder filling. The lenient decoders share
 * next_code_point, which turns each malformed byte into U+FFFD and moves on, so conversion never
 * fails. is_valid_utf8 is the strict check instead. Several functions first test is_ascii and then
 * return a plain copy or size, since ASCII bytes are the same in every encoding handled here.
 */
#include "common/text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

namespace tessitor {

std::string trim(std::string_view text) {
  return std::string(trim_view(text));
}

std::string_view trim_view(std::string_view text) {
  std::size_t b = 0;
  std::size_t e = text.size();
  // The cast to unsigned char keeps UTF-8 bytes (0x80 and above) out of the trim. A signed char
  // would make them negative, and so at most 0x20.
  while (b < e && static_cast<unsigned char>(text[b]) <= 0x20)
    ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= 0x20)
    --e;
  return text.substr(b, e - b);
}

std::string to_upper_ascii(std::string_view text) {
  std::string out(text);
  for (char &c : out)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool iequals_ascii(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z')
      x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z')
      y = static_cast<char>(y - 'a' + 'A');
    if (x != y)
      return false;
  }
  return true;
}

std::optional<std::int64_t> parse_int64(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // An empty text or a lone sign is not a number.
  if (i == text.size())
    return std::nullopt;
  // Accumulate as a negative number so that INT64_MIN fits. Eighteen digits
  // cannot leave the range; only a longer text needs the test at each digit.
  std::int64_t value = 0;
  constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
  // Eighteen nines is 999,999,999,999,999,999, below the 9,223,372,036,854,775,807 maximum, so
  // this loop needs no overflow test.
  if (text.size() - i <= 18) {
    for (; i < text.size(); ++i) {
      const char c = text[i];
      if (c < '0' || c > '9')
        return std::nullopt;
      value = value * 10 - (c - '0');
    }
    return negative ? value : -value;
  }
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c < '0' || c > '9')
      return std::nullopt;
    int d = c - '0';
    // value * 10 - d stays at or above min exactly when value is at least (min + d) / 10, because
    // negative division truncates upward. "-9223372036854775808" passes every step and ends at
    // min. The same digits without the sign are refused below, since min has no positive
    // counterpart.
    if (value < (min + d) / 10)
      return std::nullopt;
    value = value * 10 - d;
  }
  if (!negative) {
    if (value == min)
      return std::nullopt;
    value = -value;
  }
  return value;
}

std::optional<std::int32_t> parse_int32(std::string_view text) {
  // Most numbers of a document are a few plain digits, and nine digits always
  // fit: read them at once, without the sign and range tests.
  if (!text.empty() && text.size() <= 9) {
    std::int32_t value = 0;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
      // The subtraction is unsigned, so a byte below '0' (such as '+' or '-') wraps to a huge
      // value. The one test d > 9 rejects both sides, and a signed or odd text falls through to
      // parse_int64.
      const auto d = static_cast<unsigned>(static_cast<unsigned char>(text[i])) - '0';
      if (d > 9)
        break;
      value = value * 10 + static_cast<std::int32_t>(d);
    }
    if (i == text.size())
      return value;
  }
  // Longer texts, and those with a sign or a non-digit, take the full parse. Its 64-bit result is
  // then range-checked: "2147483648" parses but is refused here.
  auto v = parse_int64(text);
  if (!v || *v < std::numeric_limits<std::int32_t>::min() ||
      *v > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(*v);
}

std::int32_t to_int_or(std::string_view text, std::int32_t fallback) {
  auto v = parse_int32(text);
  return v ? *v : fallback;
}

void append_utf8(std::string &out, char32_t cp) {
  // The lead byte's high bits give the length, and each continuation byte carries six bits. For
  // example, U+00E9 gives 0xC0 | 0x03 = 0xC3, then 0x80 | 0x29 = 0xA9.
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

namespace {

// Decodes one UTF-8 sequence at text[i]; advances i. Malformed input yields
// U+FFFD for one byte, so a damaged text never stops a reader.
char32_t next_code_point(std::string_view text, std::size_t &i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char c = byte(i);
  if (c < 0x80) {
    ++i;
    return c;
  }
  int len = 0;
  char32_t cp = 0;
  if ((c & 0xE0) == 0xC0) {
    len = 2;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    len = 3;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    len = 4;
    cp = c & 0x07;
  } else {
    // A stray continuation byte or an invalid lead consumes only itself, so the next byte is read
    // afresh.
    ++i;
    return 0xFFFD;
  }
  // A sequence cut off by the end of the text also yields U+FFFD one byte at a time. Each
  // remaining byte then gets its own replacement.
  if (i + len > text.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k < len; ++k) {
    unsigned char cc = byte(i + k);
    if ((cc & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  i += len;
  return cp;
}

} // namespace

namespace {

bool is_ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

std::u16string utf8_to_utf16(std::string_view text) {
  // An ASCII byte is its own code unit.
  if (is_ascii(text))
    return std::u16string(text.begin(), text.end());
  std::u16string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t cp = next_code_point(text, i);
    // Characters beyond the BMP become a surrogate pair. For example, U+1F600 minus 0x10000 is
    // 0xF600, which gives 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string utf16_to_utf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    // Only a high surrogate directly followed by a low one is combined. Any other surrogate unit
    // becomes U+FFFD, so the output holds no encoded surrogate.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    append_utf8(out, cp);
  }
  return out;
}

std::size_t utf16_length(std::string_view text) {
  // Most texts are ASCII: one unit per byte, without decoding.
  if (is_ascii(text))
    return text.size();
  std::size_t n = 0;
  std::size_t i = 0;
  while (i < text.size())
    n += next_code_point(text, i) >= 0x10000 ? 2 : 1;
  return n;
}

bool is_valid_utf8(std::string_view bytes) {
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  auto b = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  while (i < n) {
    // Documents are mostly ASCII: 32 bytes, then eight, at a time while no
    // byte has its high bit set.
    while (i + 32 <= n) {
      std::uint64_t w[4];
      std::memcpy(w, bytes.data() + i, sizeof w);
      if ((w[0] | w[1] | w[2] | w[3]) & 0x8080808080808080u)
        break;
      i += 32;
    }
    while (i + 8 <= n) {
      std::uint64_t word;
      std::memcpy(&word, bytes.data() + i, sizeof word);
      if (word & 0x8080808080808080u)
        break;
      i += 8;
    }
    if (i == n)
      break;
    unsigned char c = b(i);
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t len;
    char32_t cp;
    // Leads 0xC0 and 0xC1 are refused because they could only encode overlong two-byte forms.
    // Leads above 0xF4 would start code points beyond U+10FFFF.
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + len > n)
      return false;
    for (std::size_t k = 1; k < len; ++k) {
      if ((b(i + k) & 0xC0) != 0x80)
        return false;
      cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // These checks catch what the lead byte cannot. E0 80 80 decodes to 0, below 0x800, so it is
    // overlong. ED A0 80 decodes to 0xD800, a surrogate.
    if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
        (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
      return false;
    i += len;
  }
  return true;
}

std::string cp1252_to_utf8(std::string_view bytes) {
  static constexpr std::array<char16_t, 32> high = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  // ASCII is the same in both.
  if (is_ascii(bytes))
    return std::string(bytes);
  std::string out;
  out.reserve(bytes.size());
  // Bytes 0x80 to 0x9F are looked up in the table at c - 0x80. Every other byte is its own code
  // point: 0xE9 becomes C3 A9.
  for (char ch : bytes) {
    auto c = static_cast<unsigned char>(ch);
    if (c >= 0x80 && c < 0xA0)
      append_utf8(out, high[c - 0x80]);
    else
      append_utf8(out, c);
  }
  return out;
}

std::string decode_text_file(std::string_view bytes) {
  auto starts = [&](std::string_view bom) { return bytes.substr(0, bom.size()) == bom; };
  // The UTF-8 mark is simply dropped; the remaining bytes are returned without any check.
  if (starts("\xEF\xBB\xBF"))
    return std::string(bytes.substr(3));
  bool le = starts("\xFF\xFE");
  bool be = starts("\xFE\xFF");
  if (le || be) {
    std::u16string units;
    units.reserve(bytes.size() / 2);
    // The loop starts after the two-byte mark. An odd trailing byte is ignored, because a unit
    // needs both bytes. For example, FF FE 41 00 gives the single unit 0x0041, which is "A".
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
      auto a = static_cast<unsigned char>(bytes[i]);
      auto b = static_cast<unsigned char>(bytes[i + 1]);
      units += static_cast<char16_t>(le ? (a | (b << 8)) : ((a << 8) | b));
    }
    return utf16_to_utf8(units);
  }
  return cp1252_to_utf8(bytes);
}

std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      lines.emplace_back(text.substr(start, i - start));
      // CR LF counts as one break. "a\r\nb\n" gives {"a", "b"}, and "a\n\nb" gives {"a", "", "b"}.
      // A final terminator adds no empty line, and an empty text gives none.
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
        ++i;
      start = i + 1;
    }
  }
  if (start < text.size())
    lines.emplace_back(text.substr(start));
  return lines;
}

bool is_latin1(std::string_view text) {
  if (is_ascii(text))
    return true;
  // Malformed bytes decode to U+FFFD, which is above 0xFF, so such text is never reported as
  // Latin-1.
  for (char16_t u : utf8_to_utf16(text))
    if (u > 0xFF)
      return false;
  return true;
}

std::string json_quote(const std::string &s) {
  std::string out = "\"";
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
    case '"':
      out += "\\\"";
      break;
    case '\\':
      out += "\\\\";
      break;
    case '\n':
      out += "\\n";
      break;
    case '\r':
      out += "\\r";
      break;
    case '\t':
      out += "\\t";
      break;
    default:
      if (c < 0x20) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04X", c);
        out += buf;
      } else {
        out += ch;
      }
    }
  }
  return out + "\"";
}

std::string fill_text(std::string_view pattern, std::initializer_list<std::string> values) {
  return fill_text(pattern, std::span<const std::string>(values.begin(), values.size()));
}

std::string fill_text(std::string_view pattern, std::span<const std::string> values) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // A placeholder is a single digit, so "%12" means %1 followed by "2". "%0" and "%%" are copied
    // as they are.
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' &&
        pattern[i + 1] <= '9') {
      std::size_t n = static_cast<std::size_t>(pattern[i + 1] - '1');
      if (n < values.size()) {
        // The replacement is appended as is and never rescanned, so a value holding "%1" stays
        // literal. For example, "%2 of %1" with {"3", "10"} gives "10 of 3".
        out += values[n];
        ++i;
        continue;
      }
    }
    out += pattern[i];
  }
  return out;
}

} // namespace tessitor
