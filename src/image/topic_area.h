// The topic area of bank2.bin: the MQTT client's connection settings, the
// subscribe topic filters and the publish topics, packed byte by byte with
// device addresses as pointers. Texts are UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "image/mqtt_model.h"

namespace tessitor {

// Offset of the single zero byte that every empty text points to, and of the
// first text after it.
constexpr std::uint32_t Topic_Empty_Text_Offset = 220;
constexpr std::uint32_t Topic_Header_Size = 220;
constexpr std::uint32_t Topic_Subscribe_Record_Size = 27;
constexpr std::uint32_t Topic_Publish_Record_Size = 49;
constexpr std::uint32_t Topic_String_Ref_Size = 12;

// "STRING" 0, "INT" 1, "FLOAT" 2, "BASE64" 3, "SINT" 4 (trimmed, any letter
// case); anything else 0.
std::uint32_t Data_Type_Code(std::string_view text);

// The text without its CR and LF characters, unless keep is set.
std::string Strip_CR_LF(std::string_view text, bool keep = false);

struct ByteRange {
  std::uint32_t first = 0;
  std::uint32_t count = 0;
};
// The bytes of the internal data array that a subscribe template's "@Xa.b@"
// references cover, or nothing when no reference has a second number above 0.
std::optional<ByteRange> Template_Byte_Range(std::string_view text);

// The same range before it is stored: first and last byte as signed numbers,
// so a check can tell a range that would wrap in the 32-bit fields.
struct ByteBounds {
  std::int64_t first = 0;
  std::int64_t last = 0;
};
std::optional<ByteBounds> Template_Byte_Bounds(std::string_view text);

// The topic pass over the root element of a loaded MQTT_Set_Topic.xml (a null
// node when the document is missing), then the place of every text in the
// area. Returns a message naming the table, row and attribute when a row lacks
// a required attribute or its QoS is not a number.
std::optional<std::string> Read_Topics(pugi::xml_node root, TMQTT &mqtt);

// Gives every text of the model its offset in the area, in packing order.
// Returns the area's length.
std::uint32_t Assign_Topic_Places(TMQTT &mqtt);

// Writes a 12-byte string reference at pos; returns the position after it.
std::size_t Put_MQTT_String(std::vector<std::uint8_t> &image, std::size_t pos, std::uint32_t base,
                            const TMQTTString &s);
// Writes a text and its zero byte at pos (nothing for an empty text); returns
// the new position.
std::size_t Put_Area_String(std::vector<std::uint8_t> &image, std::size_t pos,
                            std::string_view text);

// Writes the area at pos of the image with the device address base; the image
// must already hold the bytes up to pos + Assign_Topic_Places(mqtt). Returns the
// position after the area.
std::size_t Pack_Topic_Area(const TMQTT &mqtt, std::uint32_t base, std::size_t pos,
                            std::vector<std::uint8_t> &image);

} // namespace tessitor
