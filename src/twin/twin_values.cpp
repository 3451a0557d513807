/*
 * Converts between a row's bytes in the data array and the text a payload or the engineer gives
 * for them. twin_format_value renders bytes by the row's TwinDataType, and twin_parse_value goes
 * the other way: it yields exactly the row's dimension in bytes, or a refusal text number with its
 * arguments. Integers of any width are held as little-endian byte vectors and worked digit by
 * digit, so no native integer type limits a row's length. The template helpers put a value into an
 * output template and take one out of a payload around the $VALUE$ keyword. The names of event
 * kinds and tables, event details and the assumption list are built here too.
 */
#include "twin/twin_values.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#include "common/text.h"

namespace tessitor {

namespace {

// twin_fill_template replaces every occurrence of this keyword, while twin_match_template splits
// the payload around only the first one.
constexpr std::string_view Value_Keyword = "$VALUE$";

// Text numbers of the refusals.
constexpr int text_not_whole = 1358, text_does_not_fit = 1359, text_not_number = 1360,
              text_float_too_short = 1361, text_string_too_long = 1362, text_not_base64 = 1363,
              text_base64_too_long = 1364;

// Sets only the refusal and leaves the result's bytes unset.
TwinParsed refused(int text, std::vector<Message> args) {
  TwinParsed p;
  p.refusal = TwinRefusal(text, std::move(args));
  return p;
}

// The bytes (little-endian, any length) as an unsigned decimal, by repeated
// division of the whole number by ten.
std::string unsigned_decimal(std::vector<std::uint8_t> le) {
  std::string digits;
  auto is_zero = [&] {
    for (std::uint8_t b : le)
      if (b != 0)
        return false;
    return true;
  };
  while (!is_zero()) {
    unsigned remainder = 0;
    // Long division from the most significant byte down: the remainder is the next decimal digit,
    // least significant first. For {0x2C,0x01} (300), successive passes give digits 0, 0, 3 and
    // leave 30, 3, 0.
    for (std::size_t i = le.size(); i-- > 0;) {
      const unsigned cur = (remainder << 8) | le[i];
      le[i] = static_cast<std::uint8_t>(cur / 10);
      remainder = cur % 10;
    }
    digits.push_back(static_cast<char>('0' + remainder));
  }
  // A zero or empty input produces no digits at all.
  if (digits.empty())
    return "0";
  return {digits.rbegin(), digits.rend()};
}

// Two's complement in place: each byte is inverted and 1 is added, carrying upward, so {0x01,0x00}
// becomes {0xFF,0xFF}. The carry out of the top byte is dropped, which leaves zero as zero.
void negate(std::vector<std::uint8_t> &le) {
  unsigned carry = 1;
  for (std::uint8_t &b : le) {
    const unsigned v = static_cast<std::uint8_t>(~b) + carry;
    b = static_cast<std::uint8_t>(v);
    carry = v >> 8;
  }
}

// The digits as a little-endian number of `size` bytes; false when it does
// not fit.
bool decimal_to_bytes(std::string_view digits, std::size_t size, std::vector<std::uint8_t> &out) {
  // For each digit, the number is multiplied by ten and the digit is added, carrying through every
  // byte. "300" into two bytes goes {3,0}, {30,0}, {0x2C,0x01}. Only '0' to '9' are expected, and
  // an empty string yields zero.
  out.assign(size, 0);
  for (char c : digits) {
    unsigned carry = static_cast<unsigned>(c - '0');
    for (std::uint8_t &b : out) {
      const unsigned v = b * 10u + carry;
      b = static_cast<std::uint8_t>(v);
      carry = v >> 8;
    }
    if (carry != 0)
      return false;
  }
  return true;
}

TwinParsed parse_integer(bool is_signed, std::string_view raw, std::size_t dimension) {
  const std::string text = trim(raw);
  std::string_view digits = text;
  bool negative = false;
  if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) {
    negative = digits[0] == '-';
    digits.remove_prefix(1);
  }
  // The refusal quotes the untrimmed text, while later refusals quote the trimmed one.
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
    return refused(text_not_whole, {std::string(raw)});
  const std::string bytes_text = std::to_string(dimension);
  TwinParsed p;
  // One byte more than the row, so the sign bit can be checked.
  std::vector<std::uint8_t> magnitude;
  // The extra top byte must end up zero, or the magnitude needs more bytes than the row has.
  if (!decimal_to_bytes(digits, dimension + 1, magnitude) || magnitude[dimension] != 0)
    return refused(text_does_not_fit, {text, bytes_text});
  magnitude.pop_back();
  bool zero = true;
  for (std::uint8_t b : magnitude)
    zero = zero && b == 0;
  // An unsigned row takes "-0" as zero but refuses any other negative number.
  if (negative && !zero && !is_signed)
    return refused(text_does_not_fit, {text, bytes_text});
  // With one byte, "-128" (magnitude 0x80) is accepted and negates to 0x80. "128" and "-129"
  // (0x81) are both refused.
  if (is_signed && dimension > 0) {
    const bool top = (magnitude.back() & 0x80) != 0;
    if (top) {
      // Only -2^(8n-1) has the top bit set in its magnitude and still fits.
      bool exact_min = negative && magnitude.back() == 0x80;
      for (std::size_t i = 0; exact_min && i + 1 < magnitude.size(); ++i)
        exact_min = magnitude[i] == 0;
      if (!exact_min)
        return refused(text_does_not_fit, {text, bytes_text});
    }
  }
  if (dimension == 0 && !zero)
    return refused(text_does_not_fit, {text, bytes_text});
  if (negative && !zero)
    negate(magnitude);
  p.bytes = std::move(magnitude);
  return p;
}

// Exactly 8 bytes take a double; any other size from 4 up takes a float in the first four bytes,
// with the rest left zero. from_chars must consume the whole trimmed text, and a leading minus is
// accepted.
TwinParsed parse_float(std::string_view raw, std::size_t dimension) {
  const std::string text = trim(raw);
  if (dimension < 4)
    return refused(text_float_too_short, {std::to_string(dimension)});
  const char *first = text.data(), *last = text.data() + text.size();
  if (!text.empty() && text[0] == '+')
    ++first; // from_chars takes no plus sign
  TwinParsed p;
  p.bytes.assign(dimension, 0);
  if (dimension == 8) {
    double d = 0;
    auto [end, ec] = std::from_chars(first, last, d);
    if (text.empty() || ec != std::errc() || end != last)
      return refused(text_not_number, {std::string(raw)});
    // The value is copied in the host's byte order.
    std::memcpy(p.bytes.data(), &d, 8);
  } else {
    float f = 0;
    auto [end, ec] = std::from_chars(first, last, f);
    if (text.empty() || ec != std::errc() || end != last)
      return refused(text_not_number, {std::string(raw)});
    std::memcpy(p.bytes.data(), &f, 4);
  }
  return p;
}

// The standard alphabet's index. Anything else, including '=' and whitespace, gives -1.
int base64_index(char c) {
  if (c >= 'A' && c <= 'Z')
    return c - 'A';
  if (c >= 'a' && c <= 'z')
    return c - 'a' + 26;
  if (c >= '0' && c <= '9')
    return c - '0' + 52;
  if (c == '+')
    return 62;
  if (c == '/')
    return 63;
  return -1;
}

} // namespace

// The image's Data Type code: 1 to 4 name a type, and every other code, 0 included, is read as
// String.
TwinDataType twin_data_type(std::uint32_t code) {
  switch (code) {
  case 1:
    return TwinDataType::Int;
  case 2:
    return TwinDataType::Float;
  case 3:
    return TwinDataType::Base64;
  case 4:
    return TwinDataType::SInt;
  default:
    return TwinDataType::String;
  }
}

std::string_view twin_data_type_name(TwinDataType type) {
  switch (type) {
  case TwinDataType::Int:
    return "Int";
  case TwinDataType::SInt:
    return "SInt";
  case TwinDataType::Float:
    return "Float";
  case TwinDataType::String:
    return "String";
  case TwinDataType::Base64:
    return "Base64";
  }
  // Reached only for a value outside the five enumerators.
  return "String";
}

// Uppercase two-digit hex separated by single spaces, so {0x0A,0xFF} gives "0A FF". Zero length
// gives an empty string.
std::string twin_hex(const std::uint8_t *bytes, std::size_t length) {
  std::string out;
  out.reserve(length * 3);
  char buf[4];
  for (std::size_t i = 0; i < length; ++i) {
    std::snprintf(buf, sizeof buf, "%02X", bytes[i]);
    if (i > 0)
      out += ' ';
    out += buf;
  }
  return out;
}

// Each group of three bytes becomes a 24-bit number written as four 6-bit digits. A short last
// group is padded with '=', so the single byte 0x4D gives "TQ==".
std::string base64_encode(const std::uint8_t *bytes, std::size_t length) {
  static constexpr char alphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((length + 2) / 3 * 4);
  for (std::size_t i = 0; i < length; i += 3) {
    const std::uint32_t n = std::uint32_t{bytes[i]} << 16 |
                            (i + 1 < length ? std::uint32_t{bytes[i + 1]} << 8 : 0) |
                            (i + 2 < length ? std::uint32_t{bytes[i + 2]} : 0);
    out += alphabet[(n >> 18) & 63];
    out += alphabet[(n >> 12) & 63];
    out += i + 1 < length ? alphabet[(n >> 6) & 63] : '=';
    out += i + 2 < length ? alphabet[n & 63] : '=';
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text) {
  std::size_t end = text.size();
  std::size_t pads = 0;
  // At most two '=' are stripped; a third stays in the text and fails as an unknown character.
  while (end > 0 && text[end - 1] == '=' && pads < 2) {
    --end;
    ++pads;
  }
  // Padding, when present, completes the last group of four.
  if (pads > 0 && text.size() % 4 != 0)
    return std::nullopt;
  // A single leftover character carries only 6 bits, too few for a byte.
  if (end % 4 == 1)
    return std::nullopt;
  std::vector<std::uint8_t> out;
  out.reserve(end / 4 * 3 + 2);
  std::uint32_t acc = 0;
  int bits = 0;
  for (std::size_t i = 0; i < end; ++i) {
    const int v = base64_index(text[i]);
    if (v < 0)
      return std::nullopt;
    // Bits are gathered six at a time, and a byte is emitted whenever eight are available. For
    // "TQ==": 19 then 16 give 1232 in 12 bits, which emits 1232>>4 = 0x4D and keeps 0.
    acc = (acc << 6) | static_cast<std::uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<std::uint8_t>(acc >> bits));
      acc &= (1u << bits) - 1;
    }
  }
  // Bits left over must be zero, or the text is not what an encoder writes.
  if (acc != 0)
    return std::nullopt;
  return out;
}

std::string twin_format_value(TwinDataType type, const std::uint8_t *bytes, std::size_t length) {
  switch (type) {
  case TwinDataType::Int:
    return unsigned_decimal(std::vector<std::uint8_t>(bytes, bytes + length));
  case TwinDataType::SInt: {
    std::vector<std::uint8_t> le(bytes, bytes + length);
    // The top bit of the last (most significant) byte marks a negative value, so {0xFF} is negated
    // to {0x01} and shown as "-1".
    if (length > 0 && (le.back() & 0x80)) {
      negate(le);
      return "-" + unsigned_decimal(std::move(le));
    }
    return unsigned_decimal(std::move(le));
  }
  case TwinDataType::Float: {
    char buf[64];
    if (length == 8) {
      double d;
      std::memcpy(&d, bytes, 8);
      auto r = std::to_chars(buf, buf + sizeof buf, d);
      return std::string(buf, r.ptr);
    }
    // A row of another size holds a single in its first four bytes.
    std::uint8_t four[4] = {};
    // A row shorter than four bytes is zero-filled up to a full float.
    std::memcpy(four, bytes, length < 4 ? length : 4);
    float f;
    std::memcpy(&f, four, 4);
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
  }
  case TwinDataType::String: {
    // The whole row is used when it holds no zero byte.
    const void *zero = std::memchr(bytes, 0, length);
    const std::size_t n =
        zero ? static_cast<std::size_t>(static_cast<const std::uint8_t *>(zero) - bytes) : length;
    return std::string(reinterpret_cast<const char *>(bytes), n);
  }
  case TwinDataType::Base64:
    return base64_encode(bytes, length);
  }
  return {};
}

// Every accepted value comes back exactly `dimension` bytes long.
TwinParsed twin_parse_value(TwinDataType type, std::string_view text, std::size_t dimension) {
  switch (type) {
  case TwinDataType::Int:
    return parse_integer(false, text, dimension);
  case TwinDataType::SInt:
    return parse_integer(true, text, dimension);
  case TwinDataType::Float:
    return parse_float(text, dimension);
  case TwinDataType::String: {
    // String text is neither trimmed nor terminated: text exactly as long as the row fills it with
    // no zero byte, and shorter text is zero-padded.
    if (text.size() > dimension)
      return refused(text_string_too_long,
                     {std::to_string(text.size()), std::to_string(dimension)});
    TwinParsed p;
    p.bytes.assign(dimension, 0);
    std::memcpy(p.bytes.data(), text.data(), text.size());
    return p;
  }
  case TwinDataType::Base64: {
    // Surrounding whitespace is trimmed before decoding. Decoded bytes shorter than the row are
    // zero-padded.
    auto decoded = base64_decode(trim(text));
    if (!decoded)
      return refused(text_not_base64, {std::string(text)});
    if (decoded->size() > dimension)
      return refused(text_base64_too_long,
                     {std::to_string(decoded->size()), std::to_string(dimension)});
    decoded->resize(dimension, 0);
    TwinParsed p;
    p.bytes = std::move(*decoded);
    return p;
  }
  }
  // Reached only for a type outside the five enumerators.
  return refused(text_not_number, {std::string(text)});
}

std::string twin_fill_template(std::string_view output_template, std::string_view value) {
  std::string out;
  std::size_t from = 0;
  // The search resumes after each inserted keyword, so a value containing $VALUE$ is not expanded
  // again. With the template "t=$VALUE$" and value 21, the result is "t=21", and a template
  // without the keyword comes back unchanged.
  for (;;) {
    const std::size_t at = output_template.find(Value_Keyword, from);
    if (at == std::string_view::npos)
      break;
    out.append(output_template.substr(from, at - from));
    out.append(value);
    from = at + Value_Keyword.size();
  }
  out.append(output_template.substr(from));
  return out;
}

bool twin_template_has_value(std::string_view input_template) {
  return input_template.find(Value_Keyword) != std::string_view::npos;
}

std::optional<std::string> twin_match_template(std::string_view input_template,
                                               std::string_view payload) {
  const std::size_t at = input_template.find(Value_Keyword);
  if (at == std::string_view::npos)
    return std::nullopt;
  const std::string_view before = input_template.substr(0, at);
  const std::string_view after = input_template.substr(at + Value_Keyword.size());
  // The size check keeps the prefix and suffix from overlapping. With the template "T=$VALUE$C",
  // the payload "T=21C" yields "21", and "TC" is refused.
  if (payload.size() < before.size() + after.size() || !payload.starts_with(before) ||
      !payload.ends_with(after))
    return std::nullopt;
  return std::string(payload.substr(before.size(), payload.size() - before.size() - after.size()));
}

// The names and texts of the twin's events: no network library is needed
// for them, so the command line lists the assumptions without loading one.
std::string_view twin_event_kind_name(TwinEventKind kind) {
  switch (kind) {
  case TwinEventKind::poll:
    return "poll";
  case TwinEventKind::answer:
    return "answer";
  case TwinEventKind::no_answer:
    return "no-answer";
  case TwinEventKind::store:
    return "store";
  case TwinEventKind::publish:
    return "publish";
  case TwinEventKind::receive:
    return "receive";
  case TwinEventKind::refuse:
    return "refuse";
  case TwinEventKind::set:
    return "set";
  case TwinEventKind::error:
    return "error";
  }
  return "error";
}

std::string_view twin_table_name(MapTable table) {
  switch (table) {
  case MapTable::requests:
    return "request";
  case MapTable::subscribe:
    return "subscribe";
  case MapTable::publish:
    return "publish";
  }
  return "request";
}

std::string twin_event_detail(const TwinEvent &event, const TextTable &texts) {
  // Text number 0 means the event has no reason, and gives an empty string.
  return event.text > 0 ? compose(Message(event.text, event.args), texts) : std::string();
}

std::vector<std::string> twin_assumptions(const TextTable &texts) {
  std::vector<std::string> lines;
  // The assumptions are the fifteen texts numbered 1375 to 1389, in that order.
  for (int n = 1375; n <= 1389; ++n)
    lines.push_back(texts[n]);
  return lines;
}

} // namespace tessitor
