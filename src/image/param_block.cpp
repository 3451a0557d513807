/*
 * Builds the 2048-byte parameter block from the root of a ParGen.xml and fills the MQTT model
 * along the way. Init_Param_Block zeroes the block and writes each nonzero start value from
 * Param_Fields. Read_Parameters then overwrites fields from the XML keys, which Keys reads with
 * the builder defaults from par_gen_key, writing through put, put_quad and put_text at the offsets
 * the field table gives. Finish_Param_Block sums the bytes into the checksum field and copies the
 * block into the image, so it must run last, after every other write. Certificate keys name files
 * under a certificates folder, and Read_Certificate turns each into CR LF-ended text.
 */
#include "image/param_block.h"

#include <algorithm>
#include <system_error>

#include "common/text.h"
#include "common/xml_document.h"
#include "image/le_bytes.h"
#include "params/par_gen_keys.h"
#include "params/par_gen_validation.h"

namespace tessitor {

// The width is chosen by field.size: 1 and 2 keep only the low bits, and any other size takes four
// bytes. For example, 0x12345 in a 2-byte field stores 0x2345.
void TParam_Block::put(const ParamField &field, std::uint32_t v) {
  std::uint8_t *at = bytes.data() + field.offset;
  switch (field.size) {
  case 1:
    put_u8(at, v);
    break;
  case 2:
    put_u16(at, v);
    break;
  default:
    put_u32(at, v);
  }
}
// The bytes are copied in the order given, so quad[0] lands at the field's offset; nothing is
// reordered as an integer.
void TParam_Block::put_quad(const ParamField &field, const std::array<std::uint8_t, 4> &quad) {
  std::copy(quad.begin(), quad.end(), bytes.begin() + static_cast<std::ptrdiff_t>(field.offset));
}

void Init_Param_Block(TParam_Block &block) {
  // Zeroing first leaves every field without a start value, and every reserved gap, at 0.
  block.bytes.fill(0);
  for (const ParamField &field : Param_Fields) {
    if (field.initial == 0)
      continue;
    // A byte list repeats its initial value in every byte, so the 8-byte list at 0x1B4 gets eight
    // bytes of 8. Other fields take the initial value as a little-endian integer, which lays a
    // quad_initial value's four bytes out in address order.
    if (field.show == Show::byte_list)
      std::fill_n(block.bytes.begin() + field.offset, field.size,
                  static_cast<std::uint8_t>(field.initial));
    else
      block.put(field, field.initial);
  }
}

namespace {

// Message text number reported when a certificate file exists but cannot be read.
constexpr int text_cannot_read_certificate = 1497;

// The keys of ParGen.xml, looked up by exact name among the root's children
// (of two equal names the first counts).
class Keys {
public:
  explicit Keys(pugi::xml_node root) : root_(root) {}

  // The element's text, or nothing when the element is missing.
  std::optional<std::string> text(const std::string &key) const {
    return child_element_text(root_, key.c_str());
  }

  // The element's text, or the key's builder default when it is missing.
  std::string text_or_default(const std::string &key) const {
    auto t = text(key);
    return t ? *t : par_gen_key(key).builder_missing;
  }

  // The text as a decimal integer; a missing element or a text that is not a
  // number takes the key's builder default.
  std::int32_t integer(const std::string &key) const {
    const ParGenKey &k = par_gen_key(key);
    auto t = text(key);
    if (!t)
      return to_int_or(k.builder_missing, 0);
    // An unreadable text falls back to builder_unreadable, and that falls back to 0 when it is no
    // number itself. For example, "abc" with builder_unreadable "5" gives 5.
    return to_int_or(*t, to_int_or(k.builder_unreadable, 0));
  }

  bool flag(const std::string &key) const {
    auto t = text(key);
    // Only the exact text "1" counts: "01", " 1" or a missing element give false, unlike
    // number_flag.
    return t && *t == "1";
  }

  // A check box the window reads as a number: on for any text reading 1
  // ("01" too), as the window ticks it.
  bool number_flag(const std::string &key) const { return integer(key) == 1; }

  // Four integer keys prefix1..prefix4, each kept to its low byte.
  std::array<std::uint8_t, 4> quad(const std::string &prefix) const {
    std::array<std::uint8_t, 4> q{};
    // Each part is cast to its low byte, so 256 becomes 0 and -1 becomes 255.
    for (int i = 0; i < 4; ++i)
      q[static_cast<std::size_t>(i)] =
          static_cast<std::uint8_t>(integer(prefix + std::to_string(i + 1)));
    return q;
  }

  // part1 + part2*256 + part3*65536 + part4*16777216, modulo 2^32.
  std::uint32_t quad_sum(const std::string &prefix) const {
    std::uint32_t sum = 0;
    for (int i = 0; i < 4; ++i)
      sum += static_cast<std::uint32_t>(integer(prefix + std::to_string(i + 1))) << (8 * i);
    return sum;
  }

private:
  pugi::xml_node root_;
};

// Written to a gateway field whenever its enable flag is off.
constexpr std::array<std::uint8_t, 4> no_gateway = {255, 255, 255, 255};

// One byte per UTF-16 code unit (its low 8 bits), as many as the field holds
// less `keep_zero` bytes; the rest of the field keeps its zero bytes.
void put_text(TParam_Block &block, const ParamField &field, std::string_view text,
              std::size_t keep_zero = 0) {
  // Each code unit keeps only its low byte, so characters above U+00FF lose their high bits, and a
  // character outside the BMP takes two bytes.
  std::u16string units = utf8_to_utf16(text);
  // The last keep_zero bytes are never written, so they stay zero only because the block was
  // zeroed before.
  std::size_t n = std::min<std::size_t>(units.size(), field.size - keep_zero);
  for (std::size_t i = 0; i < n; ++i)
    block.bytes[field.offset + i] = static_cast<std::uint8_t>(units[i] & 0xFF);
}

// The composition the communication check counts, plus the final zero.
std::string mobile_settings(const Keys &keys) {
  // The appended '\0' counts as text, so put_text writes it too when the composition fits in the
  // field.
  return mobile_settings_text([&](const char *key) { return keys.text_or_default(key); },
                              keys.flag("GSM_GPRS_ENABLE_SECOND_SIM")) +
         '\0';
}

// A certificate name must stay inside the Certificates folder: no absolute
// path (leading '/' or '\', or a drive letter) and no ".." part.
bool stays_inside(std::string_view name) {
  // A leading slash or backslash, or a drive letter before ':', means an absolute path.
  if (!name.empty() && (name[0] == '/' || name[0] == '\\'))
    return false;
  if (name.size() >= 2 && name[1] == ':' &&
      ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
    return false;
  std::size_t start = 0;
  // Running to i == size treats the end as a separator, so the last part is checked too. "a/../b"
  // and "a\.." fail, while "..a" passes.
  for (std::size_t i = 0; i <= name.size(); ++i) {
    if (i == name.size() || name[i] == '/' || name[i] == '\\') {
      if (name.substr(start, i - start) == "..")
        return false;
      start = i + 1;
    }
  }
  return true;
}

} // namespace

std::string Auth_Type_Code(std::string_view name) {
  return authentication_code(std::string(name));
}

std::string Read_Certificate(const std::filesystem::path &certificates_dir, std::string_view name,
                             Message *error) {
  // An empty name, or one that would leave the folder, is returned unchanged as the text itself.
  if (name.empty() || !stays_inside(name))
    return std::string(name);
  // Names saved on Windows may use '\' between sub-folders.
  std::filesystem::path path = certificates_dir;
  std::size_t start = 0;
  // Empty parts from doubled or trailing separators are skipped, so "ca\sub//x.pem" becomes
  // certificates_dir/ca/sub/x.pem.
  for (std::size_t i = 0; i <= name.size(); ++i) {
    if (i == name.size() || name[i] == '/' || name[i] == '\\') {
      if (i > start) {
        std::string_view part = name.substr(start, i - start);
        // Each part's bytes are taken as UTF-8 for the path.
        path /= std::u8string(reinterpret_cast<const char8_t *>(part.data()), part.size());
      }
      start = i + 1;
    }
  }
  std::error_code ec;
  // A missing file or a folder sets no error: the name then stands as inline text.
  if (!std::filesystem::is_regular_file(path, ec))
    return std::string(name);
  auto bytes = read_file(path);
  if (!bytes) {
    if (error)
      *error = Message(text_cannot_read_certificate, {path.string()});
    return std::string(name);
  }
  std::string out;
  // Every line, the last one included, ends in CR LF, whatever endings the file used.
  for (const std::string &line : split_lines(decode_text_file(*bytes))) {
    out += line;
    out += "\r\n";
  }
  return out;
}

std::optional<Message> Read_Parameters(pugi::xml_node root,
                                       const std::filesystem::path &certificates_dir,
                                       TParam_Block &block, TMQTT &mqtt) {
  const Keys keys(root);
  // Mode starts at 2; a ticked single subscribe later adds 0x100.
  mqtt.Mode = 2;

  // The host name always ends in a zero byte.
  put_text(block, param_field("Device_Name"), keys.text_or_default("Eth_Conn_Device_Name"), 1);

  // Bit 0 is the cable interface and bit 1 Wi-Fi.
  std::uint16_t dhcp = 0;
  if (keys.flag("Eth_Conn_DHCP_Cable"))
    dhcp |= 1;
  if (keys.flag("Eth_Conn_DHCP_WiFi"))
    dhcp |= 2;
  block.put(param_field("DHCP_Flags"), dhcp);

  // With DNS off, both DNS fields keep their earlier bytes, which are zero after Init_Param_Block.
  if (keys.flag("Eth_Conn_Enable_DNS")) {
    block.put_quad(param_field("DNS_Primary"), keys.quad("Eth_Conn_Primary_DNS"));
    block.put_quad(param_field("DNS_Secondary"), keys.quad("Eth_Conn_Secondary_DNS"));
  }

  block.put_quad(param_field("Manager_IP"), keys.quad("SNMP_Manager_IP"));
  block.put_quad(param_field("Manager_Mask"), keys.quad("SNMP_Manager_SM"));
  block.put_quad(param_field("Manager_Gateway"),
                 keys.flag("SNMP_Manager_EN_GAT") ? keys.quad("SNMP_Manager_GAT") : no_gateway);
  put_text(block, param_field("Manager_Station_Name"),
           keys.text_or_default("SNMP_Manager_Name_of_Station"));

  put_text(block, param_field("Mobile_Settings"), mobile_settings(keys));

  mqtt.Server_Address = keys.text_or_default("MQTT_Server_URL");
  // Integer keys are cast to the model's width, so a port of 70000 becomes 4464.
  mqtt.Server_Port = static_cast<std::uint16_t>(keys.integer("MQTT_Server_Port"));
  auto &cd = mqtt.Connect_Data;
  cd.ClientID.CString = keys.text_or_default("MQTT_Client_ID");
  cd.KeepAliveInterval = static_cast<std::uint16_t>(keys.integer("MQTT_Keep_Alive"));
  cd.CleanSession = static_cast<std::uint8_t>(keys.integer("MQTT_Clean_Session"));
  cd.WillFlag = static_cast<std::uint8_t>(keys.integer("MQTT_WillFlag"));
  cd.Will.TopicName.CString = keys.text_or_default("MQTT_Will_Topic_Name");
  cd.Will.WillMessage.CString = keys.text_or_default("MQTT_Will_Message");
  cd.Will.Retained = static_cast<std::uint8_t>(keys.integer("MQTT_Will_Retained"));
  cd.Will.QoS = static_cast<std::uint8_t>(keys.integer("MQTT_Will_QoS"));
  mqtt.onconnectFlag = static_cast<std::uint8_t>(keys.integer("MQTT_PublishTopicConnection"));
  mqtt.onconnect.topicName.CString = keys.text_or_default("MQTT_Connection_Topic_Name");
  mqtt.onconnect.conn_message.CString = keys.text_or_default("MQTT_Connection_Message");
  mqtt.onconnect.reteined = static_cast<std::uint8_t>(keys.integer("MQTT_Connection_Retained"));
  // No key is read for this QoS; it is always 0.
  mqtt.onconnect.qos = 0;
  cd.Username.CString = keys.text_or_default("MQTT_Username");
  cd.Password.CString = keys.text_or_default("MQTT_Password");
  if (keys.flag("MQTT_Enable_Single_Subscribe"))
    mqtt.Mode |= 0x100;
  mqtt.Time_Poll = static_cast<std::uint32_t>(keys.integer("MQTT_ASync_Send_Time"));
  mqtt.topic_answer_dali.CString.clear();

  block.put_quad(param_field("Eth_IP"), keys.quad("Ethernet_IP"));
  block.put_quad(param_field("Eth_Mask"), keys.quad("Ethernet_SM"));
  block.put_quad(param_field("Eth_Gateway"),
                 keys.flag("Ethernet_EN_GAT") ? keys.quad("Ethernet_GAT") : no_gateway);

  // The conditions below test the stored byte, so 257 means station.
  block.put(param_field("WiFi_Mode"), static_cast<std::uint32_t>(keys.integer("WiFi_Type")));
  // Read back from the block, so each mode test below sees only the low byte that was stored.
  const std::uint8_t wifi_mode = block.byte(param_field("WiFi_Mode"));
  block.put_quad(param_field("WiFi_IP"), keys.quad("WiFi_IP"));
  block.put_quad(param_field("WiFi_Mask"), keys.quad("WiFi_SM"));
  block.put_quad(param_field("WiFi_Gateway"),
                 keys.number_flag("WiFi_EN_Gateway") ? keys.quad("WiFi_GAT") : no_gateway);
  // Only mode 1 takes the second address set from its keys.
  if (wifi_mode == 1) {
    block.put_quad(param_field("WiFi_IP_2"), keys.quad("WiFi_IP2_IP"));
    block.put_quad(param_field("WiFi_Mask_2"), keys.quad("WiFi_IP2_SM"));
    block.put_quad(param_field("WiFi_Gateway_2"), keys.number_flag("WiFi_IP2_EN_Gateway")
                                                      ? keys.quad("WiFi_IP2_GAT")
                                                      : no_gateway);
  } else {
    block.put_quad(param_field("WiFi_IP_2"), {0, 0, 0, 0});
    block.put_quad(param_field("WiFi_Mask_2"), {0, 0, 0, 0});
    block.put_quad(param_field("WiFi_Gateway"), {0, 0, 0, 0});
  }
  put_text(block, param_field("SSID"), keys.text_or_default("WiFi_SSID"));
  put_text(block, param_field("WiFi_Passphrase"), keys.text_or_default("WiFi_PWD"));

  // Access-point settings are written only in mode 0; in other modes these fields keep their
  // earlier bytes.
  if (wifi_mode == 0) {
    block.put(param_field("AP_Security"),
              static_cast<std::uint32_t>(keys.integer("WiFi_Secure_Type")));
    block.put(param_field("AP_DHCP_Enable"),
              static_cast<std::uint32_t>(keys.integer("WiFi_EN_DHCP")));
    // quad_sum turns the four parts into one integer, and put stores it little-endian, so the
    // parts land in address order.
    block.put(param_field("AP_DHCP_First_IP"), keys.quad_sum("WiFi_DHCP_First_IP"));
    block.put(param_field("AP_DHCP_Mask"), keys.quad_sum("WiFi_DHCP_SM"));
    block.put(param_field("AP_Lease_Time"),
              static_cast<std::uint32_t>(keys.integer("WiFi_Lease_Time")));
    // The window stores the list position, 0 for 1 client.
    block.put(param_field("AP_Max_Clients"),
              static_cast<std::uint32_t>(keys.integer("WiFi_Max_Client")) + 1u);
    block.put(param_field("AP_Channel"), static_cast<std::uint32_t>(keys.integer("WiFi_Channel")));
    // Auto channel is 1 exactly when the stored channel byte is 0, for example for a channel key
    // of 256.
    block.put(param_field("AP_Auto_Channel"), block.byte(param_field("AP_Channel")) == 0 ? 1 : 0);
  }

  Message error;
  // Every certificate is read even after a failure, so all TLS fields get filled; only the first
  // error is kept.
  auto certificate = [&](const char *key) {
    Message e;
    std::string text = Read_Certificate(certificates_dir, keys.text_or_default(key), &e);
    if (!e.empty() && error.empty())
      error = e;
    return text;
  };
  mqtt.TLS_Flag = static_cast<std::uint32_t>(keys.integer("TLS_Enable"));
  mqtt.TLS_Server_Authentication = static_cast<std::uint32_t>(keys.integer("TLS_En_Server_Auth"));
  mqtt.TLS_Server_Cert = certificate("TLS_Server_Auth_Certificate");
  mqtt.TLS_Client_Authentication = static_cast<std::uint32_t>(keys.integer("TLS_En_Client_Auth"));
  mqtt.TLS_CA_Cert = certificate("TLS_Client_CA_Certificate");
  mqtt.TLS_Client_Cert = certificate("TLS_Client_Auth_Certificate");
  mqtt.TLS_Client_Key = certificate("TLS_Client_Auth_Key");
  mqtt.TLS_Client_Key_Pass = keys.text_or_default("TLS_Client_Auth_Key_Password");

  mqtt.NTP_Server_Address = keys.text_or_default("NTP_Server_URL");
  mqtt.NTP_Server_Poll = static_cast<std::uint32_t>(keys.integer("NTP_Poll_Time"));

  // Errors do not undo anything: the block and model stay filled even when a certificate failed.
  if (!error.empty())
    return error;
  return std::nullopt;
}

std::size_t Finish_Param_Block(TParam_Block &block, std::vector<std::uint8_t> &dest,
                               std::size_t pos) {
  // The sum covers bytes 0 through 0x7FB and cannot wrap, since it is at most 2044 × 255 = 521220.
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < param_field("Checksum").offset; ++i)
    sum += block.bytes[i];
  block.put(param_field("Checksum"), sum);
  // dest only grows, so bytes after the block that are already there are kept.
  if (dest.size() < pos + Param_Block_Size)
    dest.resize(pos + Param_Block_Size);
  std::copy(block.bytes.begin(), block.bytes.end(),
            dest.begin() + static_cast<std::ptrdiff_t>(pos));
  return pos + Param_Block_Size;
}

} // namespace tessitor
