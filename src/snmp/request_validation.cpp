#include "snmp/request_validation.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "common/ipv4.h"
#include "common/text.h"
#include "snmp/request_document.h"
#include "snmp/security_level.h"

namespace tessitor {

int Check_OID(std::string_view oid) {
  if (utf16_length(oid) > 61)
    return 1;
  for (char c : oid)
    if (!(c == '.' || (c >= '0' && c <= '9')))
      return 2;
  if (oid.empty())
    return 0;
  if (oid.front() == '.')
    return 3;
  if (oid.back() == '.')
    return 4;
  if (oid.find("..") != std::string_view::npos)
    return 5;
  // Only digits and single inner dots are left: each part is a number,
  // read in the same pass; one above 32 bits stops at once, so the sum
  // cannot overflow however many (leading zero) digits follow.
  std::uint64_t value = 0;
  for (char c : oid) {
    if (c == '.') {
      value = 0;
      continue;
    }
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > 4294967295ULL)
      return 6;
  }
  return 0;
}

int Check_V3_Text(std::string_view text, bool is_user) {
  std::size_t length = utf16_length(text);
  if (length > 15)
    return 1;
  if (is_user ? length == 0 : length < 8)
    return 2;
  for (char c : text) {
    bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!ok)
      return 3;
  }
  return 0;
}

namespace {

// A check box counts as ticked by the rule the grid and the image builder use,
// so no row or timer that reaches the device escapes its checks.
template <class Table> bool enabled(const Table &grid, int row) {
  return is_ticked(grid.text(row, rq_enable), TickReading::trimmed);
}

// The image builder sends every version that reads as a number other than 1
// or 2 as a version 3 request, so those rows need version 3 credentials.
bool sent_as_version_3(std::string_view cell) {
  auto version = parse_int32(cell);
  return version && *version != 1 && *version != 2;
}

// The list offers positions 0 to 1439 only; a value from an edited file
// outside it would point past the data array (the record holds 16 bits). An
// empty cell is sent as position 0.
int position_fault(std::string_view cell) {
  if (trim_view(cell).empty())
    return 0;
  int position = to_int_or(cell, -1);
  return position < 0 || position >= request_position_count ? 4090 : 0;
}

template <class Table> int version_3_fault_text(const Table &grid, int r);
template <class Table> int stored_value_fault_text(const Table &grid, int r);

// Text number of the first fault of an enabled row, or 0; `grid` is a Grid
// or CellViews.
template <class Table> int row_fault_text(const Table &grid, int r) {
  auto cell = [&](int c) { return grid.text(r, c); };

  if (!is_ipv4_address(cell(rq_ip_address)))
    return 4038;

  // An empty OID cannot address anything on the agent.
  if (trim_view(cell(rq_oid)).empty())
    return 4089;
  if (int code = Check_OID(cell(rq_oid)))
    return 4038 + code;

  if (is_ticked(cell(rq_on_timer))) {
    int time = to_int_or(cell(rq_time), -1);
    if (time < 1 || time > 100000000)
      return 4045;
  }

  int bytes = to_int_or(cell(rq_num_bytes), -1);
  if (bytes < 0 || bytes > 1024)
    return 4046;

  if (trim_view(cell(rq_conversion)).empty())
    return 4056;

  // The request area stores the community one byte per character.
  if (!sent_as_version_3(cell(rq_version)) && !is_latin1(cell(rq_community)))
    return 4097;

  if (int text = position_fault(cell(rq_position)))
    return text;

  if (sent_as_version_3(cell(rq_version))) {
    if (int text = version_3_fault_text(grid, r))
      return text;
  }
  return stored_value_fault_text(grid, r);
}

// Rules for the values the request record keeps in a narrow field or as a
// code: each holds what the row shows, as the builder reads it.
template <class Table> int stored_value_fault_text(const Table &grid, int r) {
  auto cell = [&](int c) { return grid.text(r, c); };
  // The record keeps the byte count in one byte.
  const int bytes = to_int_or(cell(rq_num_bytes), -1);
  if (bytes > 255)
    return 4135;
  // The device copies the value's bytes from Position on into its data array.
  if (to_int_or(trim_view(cell(rq_position)), 0) + bytes > request_position_count)
    return 4136;
  // Type and Mode are read without trimming: " Set" would be sent as a Trap.
  const std::string_view type = cell(rq_type);
  if (!iequals_ascii(type, "STRING") && !iequals_ascii(type, "INT"))
    return 4137;
  const std::string_view mode = cell(rq_mode);
  if (!iequals_ascii(mode, "GET") && !iequals_ascii(mode, "SET") && !iequals_ascii(mode, "TRAP"))
    return 4138;
  const std::string_view conversion = trim_view(cell(rq_conversion));
  if (!iequals_ascii(conversion, "NONE") && !iequals_ascii(conversion, "FLOAT") &&
      !iequals_ascii(conversion, "FLOAT * 10") && !iequals_ascii(conversion, "FLOAT * 100"))
    return 4139;
  return 0;
}

// Text number of the first fault of a row sent as version 3, or 0.
template <class Table> int version_3_fault_text(const Table &grid, int r) {
  auto cell = [&](int c) { return grid.text(r, c); };
  static constexpr int user_texts[] = {0, 4074, 4075, 4076};
  static constexpr int auth_texts[] = {0, 4077, 4078, 4079};
  static constexpr int priv_texts[] = {0, 4080, 4081, 4082};
  if (int code = Check_V3_Text(cell(rq_user), true))
    return user_texts[code];
  if (int code = Check_V3_Text(cell(rq_auth_pass), false))
    return auth_texts[code];
  if (int code = Check_V3_Text(cell(rq_priv_pass), false))
    return priv_texts[code];

  int level = Security_Level_Code(cell(rq_security_level));
  if (level < 0)
    return 4083;
  if ((level & 1) && trim_view(cell(rq_auth_mode)).empty())
    return 4084;
  if ((level & 2) && trim_view(cell(rq_priv_mode)).empty())
    return 4085;
  return 0;
}

// The column a rule is about.
int fault_column(int text) {
  switch (text) {
  case 4038:
  case 4093:
    return rq_ip_address;
  case 4045:
    return rq_time;
  case 4046:
    return rq_num_bytes;
  case 4056:
    return rq_conversion;
  case 4097:
    return rq_community;
  case 4090:
  case 4136:
    return rq_position;
  case 4135:
    return rq_num_bytes;
  case 4137:
    return rq_type;
  case 4138:
    return rq_mode;
  case 4139:
    return rq_conversion;
  case 4083:
    return rq_security_level;
  case 4084:
    return rq_auth_mode;
  case 4085:
    return rq_priv_mode;
  default:
    if ((text >= 4039 && text <= 4044) || text == 4089)
      return rq_oid;
    if (text >= 4074 && text <= 4076)
      return rq_user;
    if (text >= 4077 && text <= 4079)
      return rq_auth_pass;
    if (text >= 4080 && text <= 4082)
      return rq_priv_pass;
    return rq_enable;
  }
}

CheckFault row_fault(const TextTable &texts, int row, int text) {
  CheckFault f;
  f.text = text;
  f.row = row;
  f.column = fault_column(text);
  f.message = texts[4037] + std::to_string(row) + texts[text];
  return f;
}

} // namespace

CheckResult Check_Request_Table_Size(int document_rows, const TextTable &texts) {
  if (document_rows <= request_row_count)
    return std::nullopt;
  CheckFault f;
  f.text = 4130;
  f.message = fill_text(texts[4130], {std::to_string(document_rows)});
  return f;
}

namespace {

// The agent, version and object an enabled row addresses, each trimmed.
struct RequestKey {
  std::string_view ip, version, oid;
  bool operator==(const RequestKey &) const = default;
};

struct RequestKeyHash {
  std::size_t operator()(const RequestKey &k) const {
    const std::hash<std::string_view> h;
    return (h(k.ip) * 1000003u ^ h(k.version)) * 1000003u ^ h(k.oid);
  }
};

// The first enabled row b of the table's `rows` that a later enabled row
// repeats (same agent, version and object), with its first repetition e:
// {b, e}, or {0, 0} when no two rows repeat each other.
template <class Table> std::pair<int, int> first_repeated_request(const Table &grid, int rows) {
  // The first two rows of each key, in one pass: the pair wanted is the
  // key whose first row is the smallest among keys seen twice.
  std::unordered_map<RequestKey, std::pair<int, int>, RequestKeyHash> seen;
  seen.reserve(static_cast<std::size_t>(rows));
  std::pair<int, int> found{0, 0};
  for (int r = 1; r <= rows; ++r) {
    if (!enabled(grid, r))
      continue;
    const RequestKey key{trim_view(grid.text(r, rq_ip_address)),
                         trim_view(grid.text(r, rq_version)), trim_view(grid.text(r, rq_oid))};
    auto [it, added] = seen.try_emplace(key, r, 0);
    if (added || it->second.second != 0)
      continue;
    it->second.second = r;
    if (found.first == 0 || it->second.first < found.first)
      found = it->second;
  }
  return found;
}

template <class Table> CheckResult check_requests(const Table &grid, const TextTable &texts) {
  int rows = request_table_length(grid);
  for (int r = 1; r <= rows; ++r) {
    if (!enabled(grid, r))
      continue;
    if (int text = row_fault_text(grid, r))
      return row_fault(texts, r, text);
  }
  // A blank IP Address with filled rows below it: the builder would send those
  // rows and the window would drop them on save.
  if (int gap = gap_row(grid, rows, rq_ip_address))
    return row_fault(texts, gap, 4093);
  if (auto [b, e] = first_repeated_request(grid, rows); b != 0) {
    CheckFault f;
    f.text = 4088;
    // The later of the two is the one the engineer added and must change.
    f.row = e;
    f.other_row = b;
    f.column = rq_ip_address;
    f.message = texts[4086] + std::to_string(b) + texts[4087] + std::to_string(e) + texts[4088];
    return f;
  }
  return std::nullopt;
}

} // namespace

CheckResult Controllo_dati(const Grid &grid, const TextTable &texts) {
  return check_requests(grid, texts);
}

CheckResult Controllo_dati(const CellViews &rows, const TextTable &texts) {
  return check_requests(rows, texts);
}

} // namespace tessitor
