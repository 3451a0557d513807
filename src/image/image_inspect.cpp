#include "image/image_inspect.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string_view>
#include <unordered_map>

#include "common/text.h"
#include "image/image_builder.h"
#include "image/le_bytes.h"
#include "image/param_block.h"
#include "image/snmp_area.h"
#include "image/topic_area.h"

namespace tessitor {

namespace {

std::string hex(std::uint32_t v, int digits = 0) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%0*X", digits, v);
  return buf;
}

// A code with its name: "2 WPA2"; a code without one stays a bare number.
std::string named(std::uint32_t code, std::initializer_list<const char *> names) {
  std::string s = std::to_string(code);
  if (code < names.size())
    s += std::string(" ") + names.begin()[code];
  return s;
}

const std::initializer_list<const char *> data_types = {"String", "Int", "Float", "Base64", "SInt"};

class Decoder {
public:
  Decoder(const std::string &bytes, InspectReport &report) : b_(bytes), r_(report) {}

  bool has(std::size_t off, std::size_t n) const {
    return off <= b_.size() && n <= b_.size() - off;
  }
  std::uint32_t u8(std::size_t off) const {
    return has(off, 1) ? static_cast<unsigned char>(b_[off]) : 0;
  }
  std::uint32_t u16(std::size_t off) const {
    return has(off, 2) ? get_u16(reinterpret_cast<const std::uint8_t *>(b_.data()) + off) : 0;
  }
  std::uint32_t u32(std::size_t off) const {
    return has(off, 4) ? get_u32(reinterpret_cast<const std::uint8_t *>(b_.data()) + off) : 0;
  }

  void number(std::size_t off, const std::string &name, std::uint32_t v) {
    r_.fields.push_back({static_cast<std::uint32_t>(off), name, std::to_string(v), true});
  }
  void text(std::size_t off, const std::string &name, const std::string &v) {
    r_.fields.push_back({static_cast<std::uint32_t>(off), name, v, false});
  }
  void quad(std::size_t off, const std::string &name) {
    text(off, name,
         std::to_string(u8(off)) + "." + std::to_string(u8(off + 1)) + "." +
             std::to_string(u8(off + 2)) + "." + std::to_string(u8(off + 3)));
  }
  // A zero-terminated text of at most width bytes, one byte per character.
  std::string byte_text(std::size_t off, std::size_t width) const {
    std::string out;
    for (std::size_t i = 0; i < width && has(off + i, 1) && b_[off + i] != '\0'; ++i)
      append_utf8(out, static_cast<unsigned char>(b_[off + i]));
    return out;
  }
  // A text of bank2 as a field shows it: value is the decoded text, or its
  // beginning with a note once the decode's budget for texts is spent;
  // decoded_size is the length of the whole decoded text.
  struct Text {
    std::string value;
    std::size_t decoded_size = 0;
  };

  // The zero-terminated text at a device address of bank2 (loaded at
  // 0x80000); utf8 for the topic area, one byte per character otherwise.
  // Every text is decoded once, however many fields point at it, and what the
  // fields hold together is bounded, so a crafted file whose tables all point
  // into one long text cannot make the report grow with rows x text length.
  Text text_at(std::uint32_t address, bool utf8) {
    if (address < SNMP_Area_Base || address - SNMP_Area_Base >= b_.size()) {
      r_.problems.push_back("address " + hex(address) + " lies outside the file");
      return {};
    }
    const std::size_t off = address - SNMP_Area_Base;
    const std::size_t end = terminator(off);
    if (end == b_.size())
      r_.problems.push_back("the text at " + hex(address) + " has no terminating zero");
    const std::size_t raw = end - off;
    const std::uint64_t key = (std::uint64_t{address} << 1) | (utf8 ? 1u : 0u);
    auto cached = decoded_.find(key);
    if (cached != decoded_.end() && cached->second.size() <= text_budget_) {
      text_budget_ -= cached->second.size();
      return {cached->second, cached->second.size()};
    }
    if (cached == decoded_.end() && raw <= text_budget_) {
      std::string text = decode(off, raw, utf8);
      if (text.size() <= text_budget_) {
        text_budget_ -= text.size();
        const std::size_t size = text.size();
        return {decoded_.emplace(key, std::move(text)).first->second, size};
      }
    }
    return shortened(off, raw, utf8);
  }

private:
  static constexpr std::size_t Text_Budget = 8u * 1024 * 1024;
  static constexpr std::size_t Shortened_Length = 64;

  std::string decode(std::size_t off, std::size_t raw, bool utf8) const {
    if (!utf8)
      return byte_text(off, raw);
    const std::string_view bytes(b_.data() + off, raw);
    return is_valid_utf8(bytes) ? std::string(bytes) : cp1252_to_utf8(bytes);
  }

  // The beginning of a text once the budget is spent; decoded_size counts
  // bytes then, which is what the image's length fields count for valid text.
  Text shortened(std::size_t off, std::size_t raw, bool utf8) {
    text_budget_ = 0; // once one text is cut, every later one is: no decode is wasted
    if (!budget_reported_) {
      budget_reported_ = true;
      r_.problems.push_back("the texts of this file exceed " + std::to_string(Text_Budget) +
                            " bytes (tables pointing into one another?); later texts are "
                            "shortened");
    }
    std::size_t cut = std::min(raw, Shortened_Length);
    if (utf8)
      while (cut > 0 && cut < raw && (static_cast<unsigned char>(b_[off + cut]) & 0xC0) == 0x80)
        --cut;
    Text t{decode(off, cut, utf8), raw};
    if (cut < raw)
      t.value += "... (" + std::to_string(raw) + " bytes)";
    return t;
  }

  // Offset of the zero that ends the text at off (the file size when none),
  // found for every offset in one pass the first time it is needed.
  std::size_t terminator(std::size_t off) {
    if (next_zero_.empty()) {
      next_zero_.resize(b_.size() + 1);
      next_zero_[b_.size()] = static_cast<std::uint32_t>(b_.size());
      for (std::size_t i = b_.size(); i-- > 0;)
        next_zero_[i] = b_[i] == '\0' ? static_cast<std::uint32_t>(i) : next_zero_[i + 1];
    }
    return next_zero_[off];
  }

  std::vector<std::uint32_t> next_zero_;
  std::unordered_map<std::uint64_t, std::string> decoded_;
  std::size_t text_budget_ = Text_Budget;
  bool budget_reported_ = false;

public:
  const std::string &b_;
  InspectReport &r_;
};

void inspect_bank1(Decoder &d, InspectReport &r) {
  namespace o = param_offset;
  namespace w = param_width;
  r.kind = "bank1";
  d.number(0x000, "reserved", d.u32(0x000));
  d.number(0x004, "reserved", d.u32(0x004));
  d.number(0x00C, "reserved", d.u32(0x00C));
  d.quad(o::Manager_IP, "Manager_IP");
  d.quad(o::Manager_Mask, "Manager_Mask");
  d.quad(o::Manager_Gateway, "Manager_Gateway");
  d.number(0x034, "reserved", d.u16(0x034));
  d.number(0x036, "reserved", d.u16(0x036));
  d.number(0x038, "reserved", d.u16(0x038));
  d.text(o::Manager_Station_Name, "Manager_Station_Name",
         d.byte_text(o::Manager_Station_Name, w::Manager_Station_Name));
  d.quad(o::Eth_IP, "Eth_IP");
  d.quad(o::Eth_Mask, "Eth_Mask");
  d.quad(o::Eth_Gateway, "Eth_Gateway");
  std::string eights;
  for (std::size_t i = 0x1B4; i < 0x1BC; ++i)
    eights += (eights.empty() ? "" : " ") + std::to_string(d.u8(i));
  d.text(0x1B4, "reserved", eights);
  d.number(o::SNMP_Request_Count, "SNMP_Request_Count", d.u32(o::SNMP_Request_Count));
  d.text(o::SNMP_Area_Address, "SNMP_Area_Address", hex(d.u32(o::SNMP_Area_Address)));
  d.text(o::Mobile_Settings, "Mobile_Settings",
         d.byte_text(o::Mobile_Settings, w::Mobile_Settings));
  d.text(o::SSID, "SSID", d.byte_text(o::SSID, w::SSID));
  d.text(o::WiFi_Passphrase, "WiFi_Passphrase",
         d.byte_text(o::WiFi_Passphrase, w::WiFi_Passphrase));
  const std::uint32_t dhcp = d.u16(o::DHCP_Flags);
  d.text(o::DHCP_Flags, "DHCP_Flags",
         hex(dhcp) + ((dhcp & 1) ? " cable" : "") + ((dhcp & 2) ? " wifi" : ""));
  d.number(o::AP_DHCP_Enable, "AP_DHCP_Enable", d.u8(o::AP_DHCP_Enable));
  d.text(o::AP_Security, "AP_Security",
         named(d.u8(o::AP_Security), {"Unsecured", "WPA", "WPA2", "WEP"}));
  d.quad(o::AP_DHCP_First_IP, "AP_DHCP_First_IP");
  d.quad(o::AP_DHCP_Mask, "AP_DHCP_Mask");
  d.number(o::AP_Lease_Time, "AP_Lease_Time", d.u32(o::AP_Lease_Time));
  d.number(o::AP_Max_Clients, "AP_Max_Clients", d.u8(o::AP_Max_Clients));
  d.text(o::WiFi_Mode, "WiFi_Mode", named(d.u8(o::WiFi_Mode), {"access point", "station"}));
  d.number(o::AP_Channel, "AP_Channel", d.u8(o::AP_Channel));
  d.number(o::AP_Auto_Channel, "AP_Auto_Channel", d.u8(o::AP_Auto_Channel));
  d.quad(o::WiFi_IP, "WiFi_IP");
  d.quad(o::WiFi_Mask, "WiFi_Mask");
  d.quad(o::WiFi_Gateway, "WiFi_Gateway");
  d.quad(o::WiFi_IP_2, "WiFi_IP_2");
  d.quad(o::WiFi_Mask_2, "WiFi_Mask_2");
  d.quad(o::WiFi_Gateway_2, "WiFi_Gateway_2");
  d.text(o::Device_Name, "Device_Name", d.byte_text(o::Device_Name, w::Device_Name));
  d.quad(o::DNS_Secondary, "DNS_Secondary");
  d.quad(o::DNS_Primary, "DNS_Primary");
  d.text(o::Topic_Area_Address, "Topic_Area_Address", hex(d.u32(o::Topic_Area_Address)));
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < o::Checksum; ++i)
    sum += d.u8(i);
  const std::uint32_t stored = d.u32(o::Checksum);
  d.number(o::Checksum, "Checksum", stored);
  if (stored != sum)
    r.problems.push_back("the checksum is " + std::to_string(stored) + ", the bytes sum to " +
                         std::to_string(sum));

  r.summary = {{"file", "bank1 (parameter block, 2048 bytes)"},
               {"checksum", std::to_string(stored) + (stored == sum ? " (correct)" : " (WRONG)")},
               {"device name", d.byte_text(o::Device_Name, w::Device_Name)},
               {"Ethernet",
                [&] {
                  std::string s;
                  for (int i = 0; i < 4; ++i)
                    s += (i ? "." : "") + std::to_string(d.u8(o::Eth_IP + i));
                  return s;
                }()},
               {"SNMP manager",
                [&] {
                  std::string s;
                  for (int i = 0; i < 4; ++i)
                    s += (i ? "." : "") + std::to_string(d.u8(o::Manager_IP + i));
                  return s;
                }()},
               {"SNMP requests", std::to_string(d.u32(o::SNMP_Request_Count))},
               {"SNMP area", hex(d.u32(o::SNMP_Area_Address))},
               {"topic area", hex(d.u32(o::Topic_Area_Address))}};
}

std::string request_flags(std::uint32_t f) {
  namespace fl = snmp_flag;
  std::string s = hex(f);
  const std::pair<std::uint32_t, const char *> names[] = {
      {fl::On_Change, "OnChange"}, {fl::On_Command, "OnCMD"}, {fl::On_Timer, "OnTimer"},
      {fl::Type_Int, "Int"},       {fl::Version_1, "v1"},     {fl::Version_2, "v2c"},
      {fl::Version_3, "v3"},       {fl::Cancel, "Cancel"},    {fl::Auth, "Auth"},
      {fl::Priv, "Priv"},          {fl::Auth_MD5, "MD5"},     {fl::Auth_SHA, "SHA"},
      {fl::Priv_DES, "DES"},       {fl::Priv_AES, "AES"}};
  for (const auto &[bit, name] : names)
    if (f & bit)
      s += std::string(" ") + name;
  return s;
}

std::size_t inspect_requests(Decoder &d) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < SNMP_Table_Size; ++i) {
    const std::size_t rec = i * SNMP_Record_Size;
    const std::uint32_t flags = d.u32(rec + 8);
    if (flags == 0)
      continue; // every filled record carries its version bit
    ++count;
    const std::string p = "request[" + std::to_string(i) + "].";
    d.number(rec, p + "Time", d.u32(rec));
    const std::uint32_t ip = d.u32(rec + 4);
    d.text(rec + 4, p + "IP_Address",
           std::to_string(ip >> 24) + "." + std::to_string((ip >> 16) & 0xFF) + "." +
               std::to_string((ip >> 8) & 0xFF) + "." + std::to_string(ip & 0xFF));
    d.text(rec + 8, p + "Flags", request_flags(flags));
    d.text(rec + 12, p + ((flags & snmp_flag::Version_3) ? "User" : "Community"),
           d.text_at(d.u32(rec + 12), false).value);
    if (flags & snmp_flag::Version_3) {
      d.text(rec + 16, p + "Auth_Pass", d.text_at(d.u32(rec + 16), false).value);
      d.text(rec + 20, p + "Priv_Pass", d.text_at(d.u32(rec + 20), false).value);
    }
    d.number(rec + 24, p + "Position", d.u16(rec + 24));
    static const char *conversions[] = {"None", "Float", "Float * 10", "Float * 100"};
    const std::uint32_t conv = d.u8(rec + 28);
    d.text(rec + 28, p + "Conversion",
           std::to_string(conv) + (conv < 4 ? std::string(" ") + conversions[conv] : ""));
    static const char *modes[] = {"Get", "Set", "Trap"};
    const std::uint32_t mode = d.u8(rec + 29);
    d.text(rec + 29, p + "Mode",
           std::to_string(mode) + (mode < 3 ? std::string(" ") + modes[mode] : ""));
    d.number(rec + 30, p + "Number_Bytes", d.u8(rec + 30));
    d.text(rec + 32, p + "OID", d.text_at(d.u32(rec + 32), false).value);
  }
  return count;
}

void inspect_topics(Decoder &d, InspectReport &r, std::size_t &subscribe, std::size_t &publish) {
  const std::size_t a = 0x10000; // file offset of the topic area
  auto addr_text = [&](std::size_t off, const std::string &name) {
    const std::uint32_t address = d.u32(off);
    d.text(off, name, d.text_at(address, true).value);
    return address;
  };
  auto ref = [&](std::size_t off, const std::string &name) {
    const std::uint32_t address = d.u32(off);
    const std::uint32_t len = d.u32(off + 4);
    if (address == 0) {
      d.text(off, name, "");
      return;
    }
    Decoder::Text t = d.text_at(address, true);
    if (t.decoded_size != len || d.u32(off + 8) != address)
      r.problems.push_back("the string reference " + name + " does not match its text");
    d.text(off, name, t.value);
  };
  const std::string h = "topic.";
  d.text(a + 0, h + "Mode", hex(d.u32(a + 0)));
  d.number(a + 4, h + "Time_Poll", d.u32(a + 4));
  addr_text(a + 8, h + "Server_Address");
  d.number(a + 12, h + "Server_Port", d.u16(a + 12));
  d.text(a + 14, h + "Connect_Data.Struct_ID", d.byte_text(a + 14, 4));
  d.number(a + 22, h + "Connect_Data.MQTTVersion", d.u8(a + 22));
  ref(a + 23, h + "Connect_Data.ClientID");
  d.number(a + 35, h + "Connect_Data.KeepAliveInterval", d.u16(a + 35));
  d.number(a + 37, h + "Connect_Data.CleanSession", d.u8(a + 37));
  d.number(a + 38, h + "Connect_Data.WillFlag", d.u8(a + 38));
  d.text(a + 39, h + "Connect_Data.Will.Struct_ID", d.byte_text(a + 39, 4));
  ref(a + 47, h + "Connect_Data.Will.TopicName");
  ref(a + 59, h + "Connect_Data.Will.WillMessage");
  d.number(a + 71, h + "Connect_Data.Will.Retained", d.u8(a + 71));
  d.number(a + 72, h + "Connect_Data.Will.QoS", d.u8(a + 72));
  ref(a + 73, h + "Connect_Data.Username");
  ref(a + 85, h + "Connect_Data.Password");
  const std::uint32_t n = d.u32(a + 97);
  d.number(a + 97, h + "Topic_Filter_Count", n);
  const std::uint32_t filters = d.u32(a + 101), qos = d.u32(a + 105), subs = d.u32(a + 109);
  d.text(a + 101, h + "Topic_Filters_Add", hex(filters));
  d.text(a + 105, h + "Topic_Filter_QoS_Add", hex(qos));
  d.text(a + 109, h + "Subscribe_Data_Add", hex(subs));
  const std::uint32_t m = d.u32(a + 113);
  const std::uint32_t pubs = d.u32(a + 117);
  d.number(a + 113, h + "Publish_Topic_Count", m);
  d.text(a + 117, h + "Publish_Data_Add", hex(pubs));
  d.number(a + 121, h + "TLS_Flag", d.u32(a + 121));
  d.number(a + 125, h + "TLS_Server_Authentication", d.u32(a + 125));
  addr_text(a + 129, h + "TLS_Server_Cert");
  d.number(a + 133, h + "TLS_Server_Cert_Len", d.u32(a + 133));
  d.number(a + 137, h + "TLS_Client_Authentication", d.u32(a + 137));
  addr_text(a + 141, h + "TLS_Client_Cert");
  d.number(a + 145, h + "TLS_Client_Cert_Len", d.u32(a + 145));
  addr_text(a + 149, h + "TLS_Client_Key");
  d.number(a + 153, h + "TLS_Client_Key_Len", d.u32(a + 153));
  addr_text(a + 161, h + "TLS_Client_Key_Pass");
  addr_text(a + 165, h + "NTP_Server_Address");
  d.number(a + 169, h + "NTP_Server_Poll", d.u32(a + 169));
  d.number(a + 173, h + "onconnectFlag", d.u8(a + 173));
  ref(a + 174, h + "onconnect.topicName");
  ref(a + 186, h + "onconnect.conn_message");
  d.number(a + 198, h + "onconnect.reteined", d.u8(a + 198));
  d.number(a + 199, h + "onconnect.qos", d.u8(a + 199));
  addr_text(a + 212, h + "TLS_CA_Cert");
  d.number(a + 216, h + "TLS_CA_Cert_Len", d.u32(a + 216));

  // The tables: a count the file cannot hold is a fault, not a loop bound.
  auto file_off = [&](std::uint32_t address) -> std::size_t { return address - SNMP_Area_Base; };
  // Tables that share bytes with one another, with the topic header or with
  // the SNMP area are no image the builder writes.
  struct Range {
    const char *name;
    std::size_t begin, size;
  };
  const Range ranges[] = {
      {"the SNMP area", 0, SNMP_Area_Length},
      {"the topic header", a, Topic_Header_Size},
      {"Topic_Filters", file_off(filters), n > 0 ? std::size_t{12} * n : 0},
      {"Topic_Filter_QoS", file_off(qos), n > 0 ? std::size_t{4} * n : 0},
      {"Subscribe_Data", file_off(subs), n > 0 ? std::size_t{27} * n : 0},
      {"Publish_Data", file_off(pubs), m > 0 ? std::size_t{49} * m : 0},
  };
  for (std::size_t i = 0; i < std::size(ranges); ++i)
    for (std::size_t j = i + 1; j < std::size(ranges); ++j) {
      const Range &x = ranges[i], &y = ranges[j];
      if (x.size == 0 || y.size == 0 || !d.has(x.begin, x.size) || !d.has(y.begin, y.size))
        continue;
      if (x.begin < y.begin + y.size && y.begin < x.begin + x.size)
        r.problems.push_back(std::string("the table ") + y.name + " overlaps " + x.name);
    }
  if (n > 0) {
    if (!d.has(file_off(filters), std::size_t{12} * n) ||
        !d.has(file_off(qos), std::size_t{4} * n) || !d.has(file_off(subs), std::size_t{27} * n)) {
      r.problems.push_back("the subscribe tables lie outside the file");
    } else {
      subscribe = n;
      for (std::uint32_t i = 0; i < n; ++i) {
        const std::string p = "subscribe[" + std::to_string(i) + "].";
        ref(file_off(filters) + 12 * i, p + "Topic");
        d.number(file_off(qos) + 4 * i, p + "QoS", d.u32(file_off(qos) + 4 * i));
        const std::size_t rec = file_off(subs) + std::size_t{27} * i;
        d.number(rec, p + "Position", d.u32(rec));
        d.number(rec + 4, p + "Length", d.u32(rec + 4));
        d.text(rec + 8, p + "Type_SubData", named(d.u32(rec + 8), data_types));
        addr_text(rec + 12, p + "Input_Template");
      }
    }
  }
  if (m > 0) {
    if (!d.has(file_off(pubs), std::size_t{49} * m)) {
      r.problems.push_back("the publish table lies outside the file");
    } else {
      publish = m;
      for (std::uint32_t i = 0; i < m; ++i) {
        const std::string p = "publish[" + std::to_string(i) + "].";
        const std::size_t rec = file_off(pubs) + std::size_t{49} * i;
        addr_text(rec, p + "Description");
        ref(rec + 4, p + "Topic");
        d.number(rec + 16, p + "Retained", d.u8(rec + 16));
        d.number(rec + 17, p + "QoS", d.u32(rec + 17));
        addr_text(rec + 25, p + "Output_Template");
        d.number(rec + 33, p + "Position", d.u32(rec + 33));
        d.number(rec + 37, p + "Length", d.u16(rec + 37));
        d.text(rec + 39, p + "Type_Data", named(d.u16(rec + 39), data_types));
        d.number(rec + 41, p + "Timer", d.u32(rec + 41));
        const std::uint32_t opt = d.u32(rec + 45);
        d.text(rec + 45, p + "Options",
               hex(opt) + ((opt & 1) ? " OnChange" : "") + ((opt & 2) ? " OnCMD" : "") +
                   ((opt & 4) ? " OnTimer" : ""));
      }
    }
  }
}

void inspect_bank2(Decoder &d, InspectReport &r) {
  r.kind = "bank2";
  const std::size_t requests = inspect_requests(d);
  std::size_t subscribe = 0, publish = 0;
  inspect_topics(d, r, subscribe, publish);
  std::string broker = d.text_at(d.u32(0x10000 + 8), true).value;
  const std::uint32_t port = d.u16(0x10000 + 12);
  r.summary = {{"file", "bank2 (" + std::to_string(d.b_.size()) + " bytes)"},
               {"SNMP requests", std::to_string(requests)},
               {"topic area", std::to_string(d.b_.size() - 0x10000) + " bytes at 0x90000"},
               {"broker", broker.empty() ? "(none)" : broker + ":" + std::to_string(port)},
               {"TLS", d.u32(0x10000 + 121) ? "on" : "off"},
               {"subscribe topics", std::to_string(subscribe)},
               {"publish topics", std::to_string(publish)}};
}

// Control characters shown as escapes so one field stays one line.
std::string printable(const std::string &s, std::size_t limit) {
  std::string out;
  std::size_t shown = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (limit && shown >= limit) {
      out += "... (" + std::to_string(s.size()) + " bytes)";
      break;
    }
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == '\r')
      out += "\\r";
    else if (c == '\n')
      out += "\\n";
    else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else
      out += static_cast<char>(c);
    if ((c & 0xC0) != 0x80)
      ++shown;
  }
  return out;
}

} // namespace

InspectReport Inspect_Image(const std::string &bytes) {
  InspectReport r;
  Decoder d(bytes, r);
  if (bytes.size() == Param_Block_Size)
    inspect_bank1(d, r);
  else if (bytes.size() >= SNMP_Area_Length + Topic_Header_Size + 1)
    inspect_bank2(d, r);
  else {
    r.kind = "unknown";
    r.problems.push_back("a file of " + std::to_string(bytes.size()) +
                         " bytes is neither bank1.bin (2048 bytes) nor bank2.bin (more than "
                         "64 KiB)");
  }
  return r;
}

std::string Format_Inspect_Text(const InspectReport &r, bool summary_only) {
  std::string out;
  for (const auto &[k, v] : r.summary) {
    std::string key = k + ":";
    key.resize(std::max<std::size_t>(key.size(), 18), ' ');
    out += key + printable(v, 0) + "\n";
  }
  for (const auto &p : r.problems)
    out += "problem: " + p + "\n";
  if (summary_only)
    return out;
  out += "\n";
  for (const auto &f : r.fields) {
    char off[16];
    std::snprintf(off, sizeof off, "0x%05X  ", f.offset);
    std::string name = f.name;
    name.resize(std::max<std::size_t>(name.size(), 36), ' ');
    out += off + name + " " + printable(f.value, 72) + "\n";
  }
  return out;
}

std::string Format_Inspect_JSON(const InspectReport &r, bool summary_only) {
  std::string out = "{\n  \"kind\": " + json_quote(r.kind) + ",\n  \"summary\": {";
  for (std::size_t i = 0; i < r.summary.size(); ++i)
    out += (i ? ",\n    " : "\n    ") + json_quote(r.summary[i].first) + ": " +
           json_quote(r.summary[i].second);
  out += "\n  },\n  \"problems\": [";
  for (std::size_t i = 0; i < r.problems.size(); ++i)
    out += (i ? ", " : "") + json_quote(r.problems[i]);
  out += "]";
  if (!summary_only) {
    out += ",\n  \"fields\": [";
    for (std::size_t i = 0; i < r.fields.size(); ++i) {
      const auto &f = r.fields[i];
      out += std::string(i ? "," : "") + "\n    {\"offset\": " + std::to_string(f.offset) +
             ", \"field\": " + json_quote(f.name) +
             ", \"value\": " + (f.numeric ? f.value : json_quote(f.value)) + "}";
    }
    out += "\n  ]";
  }
  return out + "\n}\n";
}

} // namespace tessitor
