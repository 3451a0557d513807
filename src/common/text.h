// Text helpers shared by every reader and writer, so that "008", " 1" and
// "abc" are converted the same way wherever a value is used. Texts are UTF-8
// std::string; lengths that the device or an edit limit counts are UTF-16
// code units.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessitor {

// Removes every character whose code is at most U+0020 from both ends.
std::string trim(std::string_view text);
// The same, as a view into `text`.
std::string_view trim_view(std::string_view text);

// Converts ASCII a-z only; every other byte stays as it is.
std::string to_upper_ascii(std::string_view text);
bool iequals_ascii(std::string_view a, std::string_view b);

// A decimal integer: an optional '+' or '-', then one or more ASCII digits and
// nothing else, within the signed 32-bit (or 64-bit) range.
std::optional<std::int32_t> parse_int32(std::string_view text);
std::optional<std::int64_t> parse_int64(std::string_view text);

// parse_int32, or the fallback when the text is not a number.
std::int32_t to_int_or(std::string_view text, std::int32_t fallback);

std::u16string utf8_to_utf16(std::string_view text);
std::string utf16_to_utf8(std::u16string_view text);

// True when every character is at most U+00FF, so a store of one byte per
// character (the low 8 bits of each UTF-16 code unit) keeps the text.
bool is_latin1(std::string_view text);

// Length in UTF-16 code units (a character outside the BMP counts two).
std::size_t utf16_length(std::string_view text);

// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates).
bool is_valid_utf8(std::string_view bytes);

// Windows-1252 to UTF-8. The five undefined bytes 0x81 0x8D 0x8F 0x90 0x9D map
// to the code point of the same value.
std::string cp1252_to_utf8(std::string_view bytes);

// Decodes a text file's bytes: a byte-order mark selects UTF-8, UTF-16LE or
// UTF-16BE (and is dropped); without one the bytes are Windows-1252.
std::string decode_text_file(std::string_view bytes);

// Appends one code point as UTF-8.
void append_utf8(std::string &out, char32_t cp);

// Splits into lines at CR LF, LF or CR.
std::vector<std::string> split_lines(std::string_view text);

// A JSON string literal of a UTF-8 text: quotes, backslashes and control
// characters escaped.
std::string json_quote(const std::string &text);

// Fills the numbered placeholders (%1 to %9) of a text-table entry, so a
// translation may put the values where its language wants them. A placeholder
// with no value stays as it is.
std::string fill_text(std::string_view pattern, std::initializer_list<std::string> values);
std::string fill_text(std::string_view pattern, std::span<const std::string> values);

} // namespace tessitor
