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

#include "image/mqtt_model.h"

namespace tessitor {

constexpr std::size_t Param_Block_Size = 2048;

// Offsets of the fields inside the block.
namespace param_offset {
constexpr std::size_t Manager_IP = 0x028, Manager_Mask = 0x02C, Manager_Gateway = 0x030;
constexpr std::size_t Manager_Station_Name = 0x050;
constexpr std::size_t Eth_IP = 0x184, Eth_Mask = 0x188, Eth_Gateway = 0x18C;
constexpr std::size_t SNMP_Request_Count = 0x1E4, SNMP_Area_Address = 0x1E8;
constexpr std::size_t Mobile_Settings = 0x214;
constexpr std::size_t SSID = 0x47C, WiFi_Passphrase = 0x49C;
constexpr std::size_t DHCP_Flags = 0x4E8, AP_DHCP_Enable = 0x4EA, AP_Security = 0x4EB;
constexpr std::size_t AP_DHCP_First_IP = 0x4EC, AP_DHCP_Mask = 0x4F0, AP_Lease_Time = 0x4F4;
constexpr std::size_t AP_Max_Clients = 0x4F8, WiFi_Mode = 0x4F9, AP_Channel = 0x4FA,
                      AP_Auto_Channel = 0x4FB;
constexpr std::size_t WiFi_IP = 0x4FC, WiFi_Mask = 0x500, WiFi_Gateway = 0x504;
constexpr std::size_t WiFi_IP_2 = 0x508, WiFi_Mask_2 = 0x50C, WiFi_Gateway_2 = 0x510;
constexpr std::size_t Device_Name = 0x514;
constexpr std::size_t DNS_Secondary = 0x53C, DNS_Primary = 0x58C;
constexpr std::size_t Topic_Area_Address = 0x590;
constexpr std::size_t Checksum = 0x7FC;
} // namespace param_offset

// Widths of the text fields in bytes.
namespace param_width {
constexpr std::size_t Manager_Station_Name = 16, SSID = 32, WiFi_Passphrase = 64, Device_Name = 32,
                      Mobile_Settings = 512;
}

struct TParam_Block {
  std::array<std::uint8_t, Param_Block_Size> bytes{};
  void put_u8(std::size_t offset, std::uint32_t v);
  void put_u16(std::size_t offset, std::uint32_t v);
  void put_u32(std::size_t offset, std::uint32_t v);
  void put_quad(std::size_t offset, const std::array<std::uint8_t, 4> &quad);
};

void Init_Param_Block(TParam_Block &block);

// The parameter pass over the root element of a loaded ParGen.xml: fills the
// block and the connection, TLS and NTP part of the MQTT model. Certificate
// file names are looked up in certificates_dir. Returns an error message when
// a certificate file exists but cannot be read.
std::optional<std::string> Read_Parameters(pugi::xml_node root,
                                           const std::filesystem::path &certificates_dir,
                                           TParam_Block &block, TMQTT &mqtt);

// The text of a certificate or key file in certificates_dir: its lines, each
// ended by CR LF, decoded by its byte-order mark (Windows-1252 without one).
// A name that is no file there (missing, a folder, an absolute path or one
// climbing out with "..") is taken as the text itself. On a file that exists
// but cannot be read, *error receives a message.
std::string Read_Certificate(const std::filesystem::path &certificates_dir, std::string_view name,
                             std::string *error = nullptr);

// "NONE" "0", "PAP" "1", "CHAP" "2", "PAP OR CHAP" "3" (any letter case),
// anything else "0".
std::string Auth_Type_Code(std::string_view name);

// Sums the bytes before the checksum field into it, copies the block to dest
// at pos (growing dest when needed) and returns pos + 2048.
std::size_t Finish_Param_Block(TParam_Block &block, std::vector<std::uint8_t> &dest,
                               std::size_t pos);

} // namespace tessitor
