// The SNMP request area of bank2.bin: 512 request records of 36 bytes, a
// zero byte, then the texts the records point to, padded to 64 KiB.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "common/message.h"

#include "image/field_layout.h"
#include "image/string_pool.h"

namespace tessitor {

class CellViews;

constexpr std::size_t SNMP_Table_Size = 512;
constexpr std::size_t SNMP_Record_Size = 36;
constexpr std::uint32_t SNMP_Empty_Text_Offset = 0x4800; // SNMP_Table_Size * SNMP_Record_Size
constexpr std::uint32_t SNMP_Area_Length = 0x10000;

namespace snmp_flag {
constexpr std::uint32_t On_Change = 0x1, On_Command = 0x2, On_Timer = 0x4, Type_Int = 0x8;
constexpr std::uint32_t Version_1 = 0x10, Version_2 = 0x20, Version_3 = 0x40, Cancel = 0x80;
constexpr std::uint32_t Auth = 0x1000, Priv = 0x2000, Auth_MD5 = 0x4000, Auth_SHA = 0x8000;
constexpr std::uint32_t Priv_DES = 0x10000, Priv_AES = 0x20000;
} // namespace snmp_flag

// One request; the four texts are string pool positions (0 = no text).
struct SNMP_Request {
  std::uint32_t Time = 0;
  std::uint32_t IP_Address = 0; // a.b.c.d as a*2^24 + b*2^16 + c*2^8 + d
  std::uint32_t Flags = 0;
  std::uint32_t Credential = 0;
  std::uint32_t Auth_Pass = 0;
  std::uint32_t Priv_Pass = 0;
  std::uint16_t Position = 0;
  std::uint8_t Convert = 0;
  std::uint8_t Mode = 0;
  std::uint8_t Number_Bytes = 0;
  std::uint32_t OID = 0;
};

using SNMP_Table = std::array<SNMP_Request, SNMP_Table_Size>;

// The 36-byte request record, field by field (offset in the record, the name
// `inspect` shows, the member whose type gives the width). The packer writes
// the records and the inspector reads them by this one description; a text
// field holds the device address of the pool text.
template <class R, class V> void walk_request_record(R &r, V &v) {
  v.number(0, "Time", r.Time);
  v.number(4, "IP_Address", r.IP_Address, Show::ipv4_value);
  v.number(8, "Flags", r.Flags, Show::request_flags);
  v.pooled(12, "Credential", r.Credential, Show::credential);
  v.pooled(16, "Auth_Pass", r.Auth_Pass, Show::v3_text);
  v.pooled(20, "Priv_Pass", r.Priv_Pass, Show::v3_text);
  v.number(24, "Position", r.Position);
  v.reserved(26, 2);
  v.number(28, "Conversion", r.Convert, Show::conversion);
  v.number(29, "Mode", r.Mode, Show::request_mode);
  v.number(30, "Number_Bytes", r.Number_Bytes);
  v.reserved(31, 1);
  v.pooled(32, "OID", r.OID);
}

void Clear_SNMP_Table(SNMP_Table &table);

// "FLOAT" 1, "FLOAT * 10" 2, "FLOAT * 100" 3, anything else 0 (trimmed, any
// letter case).
std::uint8_t Convert_Code(std::string_view text);
// "MD5" 1, "SHA" 2, other 0.
int Auth_Mode_Code(std::string_view text);
// "DES" 1, "AES" 2, other 0.
int Priv_Mode_Code(std::string_view text);
// A dotted address as a*2^24 + b*2^16 + c*2^8 + d. An address that
// Split_IP_Address accepts gives exactly the four values it read. Otherwise
// the first three parts
// each end at a full stop (a part without one is empty and takes nothing), the
// fourth is the rest; a part that is not a number from 0 to 255 gives 0.
std::uint32_t IP_To_Octets(std::string_view text);

struct SNMPReadResult {
  std::size_t count = 0;
  std::optional<Message> error; // the build must stop
  // The document row (from 1) each filled entry came from, in table order;
  // disabled rows fill none, so entry k is not always row k + 1.
  std::vector<std::size_t> rows;
};

// The SNMP request pass over the root element of a loaded SNMP_Manager.xml
// (a null node when the document is missing), interning the texts.
// `checked`, when given, holds the rows as the checks read them from this
// same document: when they are every row of the file they are taken from it
// instead of reading the attributes again, else the document is read.
SNMPReadResult Read_SNMP_Requests(pugi::xml_node root, SNMP_Table &table, StringPool &pool,
                                  const CellViews *checked = nullptr);

struct PackResult {
  std::size_t end = 0;
  std::optional<Message> error; // the texts do not fit the 64 KiB area
};

// Writes the records and the pool's texts at pos of the image with the device
// address base, then zero bytes up to pos + 64 KiB.
PackResult Pack_SNMP_Area(const SNMP_Table &table, const StringPool &pool, std::uint32_t base,
                          std::size_t pos, std::vector<std::uint8_t> &image);

} // namespace tessitor
