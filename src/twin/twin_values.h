// The values the twin moves between the data array and the broker: a row's
// bytes formatted into a payload through its template, and a payload matched
// against a template and converted back into bytes. Pure functions, so every
// Data Type and Dimension is tested without a broker.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "i18n/text_table.h"
#include "twin/twin.h"

namespace tessitor {

// The data type of a topic record's code (0 String, 1 Int, 2 Float, 3 Base64,
// 4 SInt); an unknown code reads as String, as the builder writes any other
// text.
TwinDataType twin_data_type(std::uint32_t code);
std::string_view twin_data_type_name(TwinDataType type); // "Int", "SInt", ...

// The output template with every "$VALUE$" replaced by `value`.
std::string twin_fill_template(std::string_view output_template, std::string_view value);

// The value part of a payload: the text between what stands before and after
// the first "$VALUE$" of the input template, which the payload must carry
// literally. nullopt when the payload does not match (or the template holds
// no "$VALUE$").
std::optional<std::string> twin_match_template(std::string_view input_template,
                                               std::string_view payload);
bool twin_template_has_value(std::string_view input_template);

// A refusal in the text table's words: text number and its arguments.
using TwinRefusal = Message;

// The bytes a value text becomes in a row of `dimension` bytes, or why it
// cannot: an Int or SInt that does not fit, a Float that is not a number (or
// a row of fewer than 4 bytes), a String longer than the row (a shorter one is
// padded with zeros), Base64 that is not Base64 or decodes to more bytes than
// the row holds (fewer are padded with zeros).
struct TwinParsed {
  std::vector<std::uint8_t> bytes; // exactly `dimension` bytes when accepted
  std::optional<TwinRefusal> refusal;
  bool ok() const { return !refusal.has_value(); }
};
TwinParsed twin_parse_value(TwinDataType type, std::string_view text, std::size_t dimension);

// Standard Base64 with padding, and its strict reading (padding optional).
std::string base64_encode(const std::uint8_t *bytes, std::size_t length);
std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text);

// "0A 01 FF"
std::string twin_hex(const std::uint8_t *bytes, std::size_t length);

} // namespace tessitor
