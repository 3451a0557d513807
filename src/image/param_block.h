// The parameter block: the 2048 bytes of bank1.bin with the converter's
// network settings, host name, mobile settings, the two area base addresses
// of bank2.bin, the SNMP request count and a checksum.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "common/message.h"

#include "image/field_layout.h"
#include "image/mqtt_model.h"

namespace tessitor {

constexpr std::size_t Param_Block_Size = 2048;

// One field of the block: where it lies, how wide it is, the name and form
// `inspect` shows it in, and the value it starts with (for a list of bytes,
// every byte's value; for an address, its four bytes as quad_initial puts
// them).
struct ParamField {
  std::uint32_t offset = 0;
  std::uint32_t size = 0;
  const char *name = "";
  Show show = Show::none;
  std::uint32_t initial = 0;
};

// The start value of an address field: its four bytes in the order they
// stand in the block (192.168.2.205 as quad_initial(192, 168, 2, 205)).
consteval std::uint32_t quad_initial(std::uint8_t a, std::uint8_t b, std::uint8_t c,
                                     std::uint8_t d) {
  return std::uint32_t{a} | std::uint32_t{b} << 8 | std::uint32_t{c} << 16 | std::uint32_t{d} << 24;
}

// Every byte of the block, in offset order. The parameter pass writes
// through these fields and the inspector lists them, so both always agree.
inline constexpr ParamField Param_Fields[] = {
    // clang-format off
    {0x000,   4, "reserved", Show::number, 250000},
    {0x004,   4, "reserved", Show::number, 250000},
    {0x008,   4, "reserved", Show::none},
    {0x00C,   4, "reserved", Show::number, 9600},
    {0x010,  24, "reserved", Show::none},
    {0x028,   4, "Manager_IP", Show::quad, quad_initial(192, 168, 2, 205)},
    {0x02C,   4, "Manager_Mask", Show::quad, quad_initial(255, 255, 255, 0)},
    {0x030,   4, "Manager_Gateway", Show::quad, quad_initial(255, 255, 255, 255)},
    {0x034,   2, "reserved", Show::number, 10000},
    {0x036,   2, "reserved", Show::number, 10001},
    {0x038,   2, "reserved", Show::number, 10001},
    {0x03A,  22, "reserved", Show::none},
    {0x050,  16, "Manager_Station_Name", Show::text},
    {0x060, 292, "reserved", Show::none},
    {0x184,   4, "Eth_IP", Show::quad},
    {0x188,   4, "Eth_Mask", Show::quad},
    {0x18C,   4, "Eth_Gateway", Show::quad},
    {0x190,  36, "reserved", Show::none},
    {0x1B4,   8, "reserved", Show::byte_list, 8},
    {0x1BC,  40, "reserved", Show::none},
    {0x1E4,   4, "SNMP_Request_Count", Show::number},
    {0x1E8,   4, "SNMP_Area_Address", Show::hex},
    {0x1EC,  40, "reserved", Show::none},
    {0x214, 512, "Mobile_Settings", Show::text},
    {0x414, 104, "reserved", Show::none},
    {0x47C,  32, "SSID", Show::text},
    {0x49C,  64, "WiFi_Passphrase", Show::text},
    {0x4DC,  12, "reserved", Show::none},
    {0x4E8,   2, "DHCP_Flags", Show::dhcp},
    {0x4EA,   1, "AP_DHCP_Enable", Show::number},
    {0x4EB,   1, "AP_Security", Show::ap_security},
    {0x4EC,   4, "AP_DHCP_First_IP", Show::quad},
    {0x4F0,   4, "AP_DHCP_Mask", Show::quad},
    {0x4F4,   4, "AP_Lease_Time", Show::number},
    {0x4F8,   1, "AP_Max_Clients", Show::number},
    {0x4F9,   1, "WiFi_Mode", Show::wifi_mode},
    {0x4FA,   1, "AP_Channel", Show::number},
    {0x4FB,   1, "AP_Auto_Channel", Show::number},
    {0x4FC,   4, "WiFi_IP", Show::quad},
    {0x500,   4, "WiFi_Mask", Show::quad},
    {0x504,   4, "WiFi_Gateway", Show::quad},
    {0x508,   4, "WiFi_IP_2", Show::quad},
    {0x50C,   4, "WiFi_Mask_2", Show::quad},
    {0x510,   4, "WiFi_Gateway_2", Show::quad},
    {0x514,  32, "Device_Name", Show::text},
    {0x534,   8, "reserved", Show::none},
    {0x53C,   4, "DNS_Secondary", Show::quad},
    {0x540,  76, "reserved", Show::none},
    {0x58C,   4, "DNS_Primary", Show::quad},
    {0x590,   4, "Topic_Area_Address", Show::hex},
    {0x594, 616, "reserved", Show::none},
    {0x7FC,   4, "Checksum", Show::checksum},
    // clang-format on
};

// The field of that name; a name that is not in the table does not compile.
consteval const ParamField &param_field(std::string_view name) {
  for (const ParamField &f : Param_Fields)
    if (name == f.name)
      return f;
  throw "no field of that name in the parameter block";
}

// The fields tile the block: each begins where the one before ends.
consteval bool param_fields_tile_the_block() {
  std::uint32_t end = 0;
  for (const ParamField &f : Param_Fields) {
    if (f.offset != end)
      return false;
    end += f.size;
  }
  return end == Param_Block_Size;
}
static_assert(param_fields_tile_the_block());

struct TParam_Block {
  std::array<std::uint8_t, Param_Block_Size> bytes{};
  // An integer field of 1, 2 or 4 bytes, little-endian, keeping the low bits.
  void put(const ParamField &field, std::uint32_t v);
  void put_quad(const ParamField &field, const std::array<std::uint8_t, 4> &quad);
  std::uint8_t byte(const ParamField &field) const { return bytes[field.offset]; }
};

void Init_Param_Block(TParam_Block &block);

// The parameter pass over the root element of a loaded ParGen.xml: fills the
// block and the connection, TLS and NTP part of the MQTT model. Certificate
// file names are looked up in certificates_dir. Returns an error message when
// a certificate file exists but cannot be read.
std::optional<Message> Read_Parameters(pugi::xml_node root,
                                       const std::filesystem::path &certificates_dir,
                                       TParam_Block &block, TMQTT &mqtt);

// The text of a certificate or key file in certificates_dir: its lines, each
// ended by CR LF, decoded by its byte-order mark (Windows-1252 without one).
// A name that is no file there (missing, a folder, an absolute path or one
// climbing out with "..") is taken as the text itself. On a file that exists
// but cannot be read, *error receives a message.
std::string Read_Certificate(const std::filesystem::path &certificates_dir, std::string_view name,
                             Message *error = nullptr);

// "NONE" "0", "PAP" "1", "CHAP" "2", "PAP OR CHAP" "3" (any letter case),
// anything else "0".
std::string Auth_Type_Code(std::string_view name);

// Sums the bytes before the checksum field into it, copies the block to dest
// at pos (growing dest when needed) and returns pos + 2048.
std::size_t Finish_Param_Block(TParam_Block &block, std::vector<std::uint8_t> &dest,
                               std::size_t pos);

} // namespace tessitor
