/*
 * Turns the enabled rows of an SNMP request table into SNMP_Request records and packs them, with
 * their texts, into the device's SNMP area. Read_SNMP_Requests fills the table from index 0 and
 * interns each text in the StringPool, so a record holds pool positions. Pack_SNMP_Area places the
 * pool texts after a zero byte at SNMP_Empty_Text_Offset and computes each position's device
 * address from base. It then writes every record through RecordWriter, which swaps pool positions
 * for those addresses. The small code helpers map text choices such as conversion, auth and
 * privacy modes to numbers.
 */
#include "image/snmp_area.h"

#include "image/row_attributes.h"

#include <algorithm>

#include "common/ipv4.h"
#include "common/text.h"
#include "image/le_bytes.h"
#include "snmp/request_document.h"
#include "snmp/security_level.h"

namespace tessitor {

void Clear_SNMP_Table(SNMP_Table &table) {
  table.fill(SNMP_Request{});
}

// The codes below compare a trimmed text with upper-case words in any letter
// case: iequals_ascii folds a-z only, as to_upper_ascii does, so no copy is
// needed to compare.
std::uint8_t Convert_Code(std::string_view text) {
  // Spaces inside the text still matter: " float * 10 " gives 2, while "FLOAT*10" gives 0.
  const std::string_view t = trim_view(text);
  if (iequals_ascii(t, "FLOAT"))
    return 1;
  if (iequals_ascii(t, "FLOAT * 10"))
    return 2;
  if (iequals_ascii(t, "FLOAT * 100"))
    return 3;
  return 0;
}

int Auth_Mode_Code(std::string_view text) {
  const std::string_view t = trim_view(text);
  // Any text other than MD5 or SHA, including an empty one, gives 0.
  return iequals_ascii(t, "MD5") ? 1 : iequals_ascii(t, "SHA") ? 2 : 0;
}

int Priv_Mode_Code(std::string_view text) {
  const std::string_view t = trim_view(text);
  return iequals_ascii(t, "DES") ? 1 : iequals_ascii(t, "AES") ? 2 : 0;
}

std::uint32_t IP_To_Octets(std::string_view text) {
  // An address the request check accepts reaches the device exactly as the
  // check read it, blanks around the address or its parts included.
  if (const auto octets = ipv4_octets(text)) {
    std::uint32_t value = 0;
    for (const std::uint8_t octet : *octets)
      value = value << 8 | octet;
    return value;
  }
  std::string_view rest = text;
  std::uint32_t value = 0;
  auto octet = [](std::string_view part) -> std::uint32_t {
    auto v = parse_int32(part);
    return v && *v >= 0 && *v <= 255 ? static_cast<std::uint32_t>(*v) : 0;
  };
  for (int i = 0; i < 3; ++i) {
    std::string_view part;
    std::size_t dot = rest.find('.');
    if (dot != std::string_view::npos) {
      part = rest.substr(0, dot);
      rest = rest.substr(dot + 1);
    }
    value = value << 8 | octet(part);
  }
  return value << 8 | octet(rest);
}

namespace {

constexpr int text_too_many_requests = 1498;
constexpr int text_number_bytes_too_large = 1499;
constexpr int text_request_texts_too_long = 1500;

// Writes one request record; a text field gets the device address of its
// pool position.
struct RecordWriter : FieldVisitor<RecordWriter> {
  // Points at this record's start in the area; the offsets the walk passes are relative to it.
  std::uint8_t *rec;
  const std::vector<std::uint32_t> &address;

  template <class T> void number(std::uint32_t offset, const char *, const T &v, Show = {}) {
    put_le(rec + offset, v);
  }
  void pooled(std::uint32_t offset, const char *, std::uint32_t position, Show = {}) {
    // vector::at throws when a position lies outside the pool's address table.
    put_u32(rec + offset, address.at(position));
  }
};

} // namespace

SNMPReadResult Read_SNMP_Requests(pugi::xml_node root, SNMP_Table &table, StringPool &pool,
                                  const CellViews *checked) {
  SNMPReadResult result;
  // A null root gives count 0 and no error.
  if (!root)
    return result;
  const auto &columns = request_columns();
  std::size_t k = 0;
  TableRows rows(root, columns, checked);
  for (std::size_t row_number = 1; row_number <= rows.size(); ++row_number) {
    const RowAttributes row = rows.next();
    // Each attribute as the builder reads it: absent ones take the builder's
    // value of the request column table.
    auto value = [&](int column) { return row.get_or(column, request_builder_value(column)); };
    auto ticked = [&](int column) {
      return is_ticked(value(column), columns[static_cast<std::size_t>(column - 1)].tick);
    };
    // A row that is not enabled takes no table slot, but row_number still counts it, so messages
    // and rows name the row as it stands in the file.
    if (!ticked(rq_enable))
      continue;
    // The error comes only when an enabled row finds the table already full, so exactly
    // SNMP_Table_Size enabled rows pass.
    if (k == SNMP_Table_Size) {
      result.error = Message(text_too_many_requests,
                             {std::to_string(SNMP_Table_Size), std::to_string(SNMP_Table_Size)});
      return result;
    }
    SNMP_Request r;
    r.IP_Address = IP_To_Octets(value(rq_ip_address));
    // Versions 1 and 2 get their own flags, and any other number (0, 3, 7) means version 3. An
    // unreadable value counts as 1.
    const std::int32_t version = to_int_or(value(rq_version), 1);
    r.Flags |= version == 1   ? snmp_flag::Version_1
               : version == 2 ? snmp_flag::Version_2
                              : snmp_flag::Version_3;
    r.OID = pool.intern(value(rq_oid));
    // Type and Mode are compared untrimmed, in any letter case.
    if (iequals_ascii(value(rq_type), "INT"))
      r.Flags |= snmp_flag::Type_Int;
    const std::string_view mode = value(rq_mode);
    // Mode is 0 for GET, 1 for SET and 2 for anything else.
    r.Mode = iequals_ascii(mode, "GET") ? 0 : iequals_ascii(mode, "SET") ? 1 : 2;
    if (ticked(rq_on_change))
      r.Flags |= snmp_flag::On_Change;
    if (ticked(rq_on_command))
      r.Flags |= snmp_flag::On_Command;
    if (ticked(rq_on_timer))
      r.Flags |= snmp_flag::On_Timer;
    // A negative time wraps through the unsigned cast; an unreadable one gives 1000.
    r.Time = static_cast<std::uint32_t>(to_int_or(value(rq_time), 1000));
    r.Position = static_cast<std::uint16_t>(to_int_or(value(rq_position), 0));
    const std::int32_t bytes = to_int_or(value(rq_num_bytes), 1);
    // The check runs before the cast: 256 is an error naming its row, while an unreadable count
    // becomes 1.
    if (bytes < 0 || bytes > 255) {
      result.error =
          Message(text_number_bytes_too_large, {std::to_string(row_number), std::to_string(bytes)});
      return result;
    }
    r.Number_Bytes = static_cast<std::uint8_t>(bytes);
    r.Convert = Convert_Code(value(rq_conversion));
    if (ticked(rq_cancel))
      r.Flags |= snmp_flag::Cancel;
    // Version 3 pools the user and both passwords; other versions pool only the community.
    if (r.Flags & snmp_flag::Version_3) {
      r.Credential = pool.intern(value(rq_user));
      r.Auth_Pass = pool.intern(value(rq_auth_pass));
      r.Priv_Pass = pool.intern(value(rq_priv_pass));
      // Bit 0 of the level code sets Auth and bit 1 sets Priv.
      const int code = Security_Level_Code(value(rq_security_level));
      if (code > 0) {
        if (code & 1)
          r.Flags |= snmp_flag::Auth;
        if (code & 2)
          r.Flags |= snmp_flag::Priv;
      }
      // With Auth set, any mode other than MD5 picks SHA; with Priv set, any mode other than DES
      // picks AES.
      if (r.Flags & snmp_flag::Auth)
        r.Flags |=
            Auth_Mode_Code(value(rq_auth_mode)) == 1 ? snmp_flag::Auth_MD5 : snmp_flag::Auth_SHA;
      if (r.Flags & snmp_flag::Priv)
        r.Flags |=
            Priv_Mode_Code(value(rq_priv_mode)) == 1 ? snmp_flag::Priv_DES : snmp_flag::Priv_AES;
    } else {
      r.Credential = pool.intern(value(rq_community));
    }
    table[k++] = r;
    // rows gives the file row of each stored request, in table order.
    result.rows.push_back(row_number);
  }
  result.count = k;
  return result;
}

PackResult Pack_SNMP_Area(const SNMP_Table &table, const StringPool &pool, std::uint32_t base,
                          std::size_t pos, std::vector<std::uint8_t> &image) {
  PackResult result;
  // Device address of every pool position; position 0 is the zero byte
  // between the records and the texts.
  std::vector<std::uint32_t> address(pool.size() + 1);
  std::vector<std::u16string> units(pool.size() + 1);
  address[0] = base + SNMP_Empty_Text_Offset;
  // Texts start right after the empty-text zero byte, and each takes its UTF-16 unit count plus a
  // zero. With that byte at O, "public" and "ab" get base+O+1 and base+O+8, and end becomes O+11.
  std::size_t end = SNMP_Empty_Text_Offset + 1;
  for (std::uint32_t k = 1; k <= pool.size(); ++k) {
    address[k] = base + static_cast<std::uint32_t>(end);
    units[k] = utf8_to_utf16(pool.at(k));
    end += units[k].size() + 1;
  }
  // The texts may fill the area exactly; the message gives the text bytes needed and the bytes
  // available.
  if (end > SNMP_Area_Length) {
    result.error = Message(text_request_texts_too_long,
                           {std::to_string(end - SNMP_Empty_Text_Offset - 1),
                            std::to_string(SNMP_Area_Length - SNMP_Empty_Text_Offset - 1)});
    return result;
  }
  if (image.size() < pos + SNMP_Area_Length)
    image.resize(pos + SNMP_Area_Length);
  std::uint8_t *area = image.data() + pos;
  // The area is zeroed whole, so the gaps and the tail after the texts read as zero.
  std::fill(area, area + SNMP_Area_Length, std::uint8_t{0});
  // Every slot is written from the table's current contents, including slots past the requests
  // read in.
  for (std::size_t i = 0; i < SNMP_Table_Size; ++i) {
    RecordWriter w{{}, area + i * SNMP_Record_Size, address};
    walk_request_record(table[i], w);
  }
  std::size_t q = SNMP_Empty_Text_Offset + 1;
  for (std::uint32_t k = 1; k <= pool.size(); ++k) {
    // Bytes are written exactly as they were counted above, one low byte per unit plus a zero, so
    // q reaches each text at the address computed for it.
    for (char16_t u : units[k])
      area[q++] = static_cast<std::uint8_t>(u & 0xFF);
    area[q++] = 0;
  }
  result.end = pos + SNMP_Area_Length;
  return result;
}

} // namespace tessitor
