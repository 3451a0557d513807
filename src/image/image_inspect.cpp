/*
 * Decodes a bank1 parameter block or a bank2 SNMP and topic image into a report of offset, name
 * and value fields, summary pairs and problems, and reads bank2 back into the builder's model.
 * Decoder wraps the bytes with bounds-checked little-endian reads that yield 0 past the end, and
 * resolves texts at device addresses through a cache under one size budget. The walk_* functions
 * drive a FieldVisitor over each record: RecordReader lists fields into the report, and
 * ModelReader only fills model records. inspect_image picks the bank by file size. decode_bank2
 * uses the same Decoder and walks. One Decoder's cache and budget last for all of its reads, so
 * texts read for requests use up budget before topic texts.
 */
#include "image/image_inspect.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string_view>
#include <unordered_map>

#include "common/text.h"
#include "image/field_layout.h"
#include "image/image_builder.h"
#include "image/le_bytes.h"
#include "image/mqtt_model.h"
#include "image/param_block.h"
#include "image/snmp_area.h"
#include "image/topic_area.h"

namespace tessitor {

namespace {

// "%0*X" pads with zeros to digits hex digits, and 0 means no padding: hex(255) gives "0xFF", and
// hex(255, 4) gives "0x00FF".
std::string hex(std::uint32_t v, int digits = 0) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%0*X", digits, v);
  return buf;
}

// A code with its name: "2 WPA2"; a code without one stays a bare number.
std::string named(std::uint32_t code, std::initializer_list<const char *> names) {
  std::string s = std::to_string(code);
  // A code at or past the end of the list stays bare: named(5, {"Unsecured", "WPA", "WPA2",
  // "WEP"}) gives "5".
  if (code < names.size())
    s += std::string(" ") + names.begin()[code];
  return s;
}

// The position in the list is the stored code, so 0 is String and 4 is SInt.
const std::initializer_list<const char *> data_types = {"String", "Int", "Float", "Base64", "SInt"};

class Decoder {
public:
  // Keeps references only, so the bytes and the report must outlive the Decoder.
  Decoder(const std::string &bytes, InspectReport &report) : b_(bytes), r_(report) {}

  bool has(std::size_t off, std::size_t n) const {
    // Checks off first and then compares n with the remaining length, so off + n is never formed
    // and cannot wrap: with 10 bytes, off 8 and n 3, 3 > 2 gives false.
    return off <= b_.size() && n <= b_.size() - off;
  }
  std::uint32_t u8(std::size_t off) const {
    // A read past the end gives 0, which looks the same as a stored zero; the callers report
    // truncation themselves.
    return has(off, 1) ? static_cast<unsigned char>(b_[off]) : 0;
  }
  std::uint32_t u16(std::size_t off) const {
    return has(off, 2) ? get_u16(reinterpret_cast<const std::uint8_t *>(b_.data()) + off) : 0;
  }
  std::uint32_t u32(std::size_t off) const {
    return has(off, 4) ? get_u32(reinterpret_cast<const std::uint8_t *>(b_.data()) + off) : 0;
  }

  void number(std::size_t off, const std::string &name, std::uint32_t v) {
    // numeric is true, so the JSON output writes the value unquoted.
    r_.fields.push_back({static_cast<std::uint32_t>(off), name, std::to_string(v), true});
  }
  void text(std::size_t off, const std::string &name, const std::string &v) {
    r_.fields.push_back({static_cast<std::uint32_t>(off), name, v, false});
  }
  // An integer of 1, 2 or 4 bytes.
  std::uint32_t uint(std::size_t off, std::size_t size) const {
    // Any size other than 1 or 2 reads four bytes.
    return size == 1 ? u8(off) : size == 2 ? u16(off) : u32(off);
  }
  // Four bytes of an IPv4 address in reading order.
  std::string quad(std::size_t off) const {
    // Bytes in file order, unlike Show::ipv4_value, which splits a loaded integer from its most
    // significant byte down.
    return std::to_string(u8(off)) + "." + std::to_string(u8(off + 1)) + "." +
           std::to_string(u8(off + 2)) + "." + std::to_string(u8(off + 3));
  }
  // A zero-terminated text of at most width bytes, one byte per character.
  std::string byte_text(std::size_t off, std::size_t width) const {
    std::string out;
    // Stops at width, at the end of the file or at the first zero byte, whichever comes first.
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
    // Accepts only addresses from SNMP_Area_Base up to the base plus the file size; after the
    // first test, the subtraction cannot wrap.
    if (address < SNMP_Area_Base || address - SNMP_Area_Base >= b_.size()) {
      r_.problems.push_back("address " + hex(address) + " lies outside the file");
      return {};
    }
    const std::size_t off = address - SNMP_Area_Base;
    const std::size_t end = terminator(off);
    // A text that runs to the end of the file is still decoded; it is only reported.
    if (end == b_.size())
      r_.problems.push_back("the text at " + hex(address) + " has no terminating zero");
    const std::size_t raw = end - off;
    // The address is shifted left to free the low bit for the mode, so the same address read as
    // UTF-8 and read as bytes gives two cache entries.
    const std::uint64_t key = (std::uint64_t{address} << 1) | (utf8 ? 1u : 0u);
    auto cached = decoded_.find(key);
    // A cache hit still charges the budget, so the bound covers what all the fields show, not only
    // the work of decoding; a cached text larger than what is left goes to shortened.
    if (cached != decoded_.end() && cached->second.size() <= text_budget_) {
      text_budget_ -= cached->second.size();
      return {cached->second, cached->second.size()};
    }
    if (cached == decoded_.end() && raw <= text_budget_) {
      std::string text = decode(off, raw, utf8);
      if (text.size() <= text_budget_) {
        text_budget_ -= text.size();
        // The size is taken before text is moved into the cache; the returned Text copies the
        // cached string.
        const std::size_t size = text.size();
        return {decoded_.emplace(key, std::move(text)).first->second, size};
      }
    }
    // Reached when a cached text, an uncached raw length or a decoded text does not fit what is
    // left of the budget.
    return shortened(off, raw, utf8);
  }

private:
  static constexpr std::size_t Text_Budget = 8u * 1024 * 1024;
  static constexpr std::size_t Shortened_Length = 64;

  std::string decode(std::size_t off, std::size_t raw, bool utf8) const {
    if (!utf8)
      return byte_text(off, raw);
    const std::string_view bytes(b_.data() + off, raw);
    // Valid UTF-8 is kept byte for byte; anything else is read as cp1252 and converted.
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
    // When cutting inside the text, steps back over UTF-8 continuation bytes (10xxxxxx) so the
    // shown start never splits a character.
    std::size_t cut = std::min(raw, Shortened_Length);
    if (utf8)
      while (cut > 0 && cut < raw && (static_cast<unsigned char>(b_[off + cut]) & 0xC0) == 0x80)
        --cut;
    // decoded_size is raw, the byte count up to the zero, even though value holds only the start.
    Text t{decode(off, cut, utf8), raw};
    // A text of at most Shortened_Length bytes is shown whole, without the note.
    if (cut < raw)
      t.value += "... (" + std::to_string(raw) + " bytes)";
    return t;
  }

  // Offset of the zero that ends the text at off (the file size when none),
  // found for every offset in one pass the first time it is needed.
  std::size_t terminator(std::size_t off) {
    // Built once: size + 1 entries, where the last one holds the file size as a sentinel, and a
    // backward scan copies the next entry unless the byte itself is zero; for "ab\0c" the table is
    // {2, 2, 2, 4, 4}.
    if (next_zero_.empty()) {
      next_zero_.resize(b_.size() + 1);
      next_zero_[b_.size()] = static_cast<std::uint32_t>(b_.size());
      for (std::size_t i = b_.size(); i-- > 0;)
        next_zero_[i] = b_[i] == '\0' ? static_cast<std::uint32_t>(i) : next_zero_[i + 1];
    }
    // off is below the file size, because text_at checks it first.
    return next_zero_[off];
  }

  // Empty until terminator first runs; entries are 32-bit offsets.
  std::vector<std::uint32_t> next_zero_;
  // The key from text_at, mapped to its whole decoded text.
  std::unordered_map<std::uint64_t, std::string> decoded_;
  std::size_t text_budget_ = Text_Budget;
  // Keeps the budget problem to a single message per Decoder.
  bool budget_reported_ = false;

public:
  // Public so callers can read the file size and add problems.
  const std::string &b_;
  InspectReport &r_;
};

// The position in the list is the conversion code.
const std::initializer_list<const char *> conversions = {"None", "Float", "Float * 10",
                                                         "Float * 100"};
const std::initializer_list<const char *> request_modes = {"Get", "Set", "Trap"};

std::string request_flags(std::uint32_t f) {
  namespace fl = snmp_flag;
  // The hex value, followed by the name of every set bit in table order, so several names can
  // appear together.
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

// An integer field as `inspect` shows it.
void show_number(Decoder &d, std::size_t off, const std::string &name, std::uint32_t v, Show show) {
  // Show::none lists nothing; Show::number and any show not handled here give a plain decimal
  // field.
  switch (show) {
  case Show::none:
    return;
  case Show::hex:
    return d.text(off, name, hex(v));
  case Show::dhcp:
    // Bit 0 is cable and bit 1 is wifi: 3 gives "0x3 cable wifi".
    return d.text(off, name, hex(v) + ((v & 1) ? " cable" : "") + ((v & 2) ? " wifi" : ""));
  case Show::ap_security:
    return d.text(off, name, named(v, {"Unsecured", "WPA", "WPA2", "WEP"}));
  case Show::wifi_mode:
    return d.text(off, name, named(v, {"access point", "station"}));
  case Show::data_type:
    return d.text(off, name, named(v, data_types));
  case Show::options:
    // Bits 1, 2 and 4 are named separately: 5 gives "0x5 OnChange OnTimer".
    return d.text(off, name,
                  hex(v) + ((v & 1) ? " OnChange" : "") + ((v & 2) ? " OnCMD" : "") +
                      ((v & 4) ? " OnTimer" : ""));
  case Show::ipv4_value:
    return d.text(off, name,
                  std::to_string(v >> 24) + "." + std::to_string((v >> 16) & 0xFF) + "." +
                      std::to_string((v >> 8) & 0xFF) + "." + std::to_string(v & 0xFF));
  case Show::request_flags:
    return d.text(off, name, request_flags(v));
  case Show::conversion:
    return d.text(off, name, named(v, conversions));
  case Show::request_mode:
    return d.text(off, name, named(v, request_modes));
  default:
    return d.number(off, name, v);
  }
}

// Lists each entry of Param_Fields in table order. sum and stored are kept outside the loop
// because the summary reuses them; they stay 0, and read as correct, if no entry is a checksum.
void inspect_bank1(Decoder &d, InspectReport &r) {
  r.kind = "bank1";
  std::uint32_t sum = 0, stored = 0;
  for (const ParamField &field : Param_Fields) {
    const std::size_t off = field.offset;
    switch (field.show) {
    case Show::none:
      break;
    case Show::quad:
      d.text(off, field.name, d.quad(off));
      break;
    case Show::text:
      d.text(off, field.name, d.byte_text(off, field.size));
      break;
    case Show::byte_list: {
      std::string list;
      for (std::size_t i = off; i < off + field.size; ++i)
        list += (list.empty() ? "" : " ") + std::to_string(d.u8(i));
      d.text(off, field.name, list);
      break;
    }
    case Show::checksum:
      // The checksum is the 32-bit sum of every byte before the checksum field's own offset.
      for (std::size_t i = 0; i < off; ++i)
        sum += d.u8(i);
      stored = d.uint(off, field.size);
      d.number(off, field.name, stored);
      if (stored != sum)
        r.problems.push_back("the checksum is " + std::to_string(stored) + ", the bytes sum to " +
                             std::to_string(sum));
      break;
    default:
      show_number(d, off, field.name, d.uint(off, field.size), field.show);
    }
  }

  // The summary reads these fields again by name, whatever their Show setting.
  const ParamField &device_name = param_field("Device_Name");
  r.summary = {{"file", "bank1 (parameter block, 2048 bytes)"},
               {"checksum", std::to_string(stored) + (stored == sum ? " (correct)" : " (WRONG)")},
               {"device name", d.byte_text(device_name.offset, device_name.size)},
               {"Ethernet", d.quad(param_field("Eth_IP").offset)},
               {"SNMP manager", d.quad(param_field("Manager_IP").offset)},
               {"SNMP requests", std::to_string(d.u32(param_field("SNMP_Request_Count").offset))},
               {"SNMP area", hex(d.u32(param_field("SNMP_Area_Address").offset))},
               {"topic area", hex(d.u32(param_field("Topic_Area_Address").offset))}};
}

// Reads the fields of one record of bank2 at file offset `at` into a model
// record, and lists the ones `inspect` shows (unless quiet) under `prefix`.
class RecordReader : public FieldVisitor<RecordReader> {
public:
  // at is the file offset of the record, and every off passed by a walk is relative to it; quiet
  // reads values into the model without listing them.
  RecordReader(Decoder &d, std::size_t at, std::string prefix, bool quiet = false)
      : d_(d), at_(at), prefix_(std::move(prefix)), quiet_(quiet) {}

  // The record's SNMP flags, which decide how its texts are named.
  std::uint32_t request_flags = 0;

  template <class T>
  void number(std::uint32_t off, const char *name, T &v, Show show = Show::number) {
    // The raw value is shown, while v keeps only what fits in T.
    const std::uint32_t raw = d_.uint(at_ + off, sizeof(T));
    v = static_cast<T>(raw);
    if (!quiet_)
      show_number(d_, at_ + off, prefix_ + name, raw, show);
  }
  void address(std::uint32_t off, const char *name, std::uint32_t &v) {
    v = d_.u32(at_ + off);
    if (!quiet_)
      d_.text(at_ + off, prefix_ + name, hex(v));
  }
  // The 4-byte identifier is listed as text; the expected value passed in is not compared.
  void id(std::uint32_t off, const char *name, const char (&)[4]) {
    if (!quiet_)
      d_.text(at_ + off, prefix_ + name, d_.byte_text(at_ + off, 4));
  }
  // A topic area text: UTF-8 at the address the field holds.
  void text(std::uint32_t off, const char *name, std::string &s, std::uint32_t &add,
            Show show = Show::text) {
    // The address is always stored; the text is resolved only when listed, so quiet or Show::none
    // fields leave s alone and spend no budget.
    add = d_.u32(at_ + off);
    if (quiet_ || show == Show::none)
      return;
    s = d_.text_at(add, true).value;
    d_.text(at_ + off, prefix_ + name, s);
  }
  // A string reference must name its text's address twice and its length.
  void ref(std::uint32_t off, const char *name, TMQTTString &s, Show show = Show::text) {
    s.Address = d_.u32(at_ + off + string_ref::Address);
    s.Len = static_cast<std::int32_t>(d_.u32(at_ + off + string_ref::Len));
    if (quiet_ || show == Show::none)
      return;
    const std::string full = prefix_ + name;
    // Address 0 marks an empty string, so it is listed without a lookup or a problem.
    if (s.Address == 0) {
      d_.text(at_ + off, full, "");
      return;
    }
    Decoder::Text t = d_.text_at(s.Address, true);
    // The length field must equal decoded_size: for valid UTF-8 that is the byte count, so "hello"
    // needs Len 5; the second copy of the address must match the first.
    if (t.decoded_size != static_cast<std::uint32_t>(s.Len) ||
        d_.u32(at_ + off + string_ref::Address_Again) != s.Address)
      d_.r_.problems.push_back("the string reference " + full + " does not match its text");
    s.CString = t.value;
    d_.text(at_ + off, full, s.CString);
  }
  // An SNMP request text: one byte per character at the address the field
  // holds.
  void pooled(std::uint32_t off, const char *name, std::uint32_t &v, Show show = Show::text) {
    v = d_.u32(at_ + off);
    // The caller must set request_flags before the listing walk; at its default of 0, texts shown
    // only for v3 are hidden.
    const bool v3 = (request_flags & snmp_flag::Version_3) != 0;
    if (quiet_ || (show == Show::v3_text && !v3))
      return;
    // A credential field is named User for v3 and Community otherwise, whatever name the walk
    // passes.
    const char *shown = show != Show::credential ? name : v3 ? "User" : "Community";
    d_.text(at_ + off, prefix_ + shown, d_.text_at(v, false).value);
  }

private:
  Decoder &d_;
  std::size_t at_;
  std::string prefix_;
  bool quiet_;
};

// Walks each table slot twice: a quiet pass reads Flags, and a listing pass uses those flags to
// pick which texts to show and how to name them. Slot i is at file offset i * SNMP_Record_Size,
// and empty slots are skipped even between filled ones.
std::size_t inspect_requests(Decoder &d) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < SNMP_Table_Size; ++i) {
    const std::size_t rec = i * SNMP_Record_Size;
    SNMP_Request request;
    RecordReader peek(d, rec, "", true);
    walk_request_record(request, peek);
    if (request.Flags == 0)
      continue; // every filled record carries its version bit
    ++count;
    RecordReader list(d, rec, "request[" + std::to_string(i) + "].");
    list.request_flags = request.Flags;
    walk_request_record(request, list);
  }
  return count;
}

void inspect_topics(Decoder &d, InspectReport &r, TMQTT &h, std::size_t &subscribe,
                    std::size_t &publish) {
  // The topic header is listed first, and its counts and table addresses drive the rest.
  const std::size_t a = SNMP_Area_Length; // file offset of the topic area
  RecordReader header(d, a, "topic.");
  walk_topic_header(h, header);
  const auto n = static_cast<std::uint32_t>(h.Topic_Filter_Count);
  const auto m = static_cast<std::uint32_t>(h.Publish_Topic_Count);

  // The tables: a count the file cannot hold is a fault, not a loop bound.
  auto file_off = [&](std::uint32_t address) -> std::size_t { return address - SNMP_Area_Base; };
  const std::size_t filters = file_off(h.Topic_Filters_Add), qos = file_off(h.Topic_Filter_QoS_Add),
                    subs = file_off(h.Subscribe_Data_Add), pubs = file_off(h.Publish_Data_Add);
  // Sizes are computed in size_t, so a negative count cast to 4294967295 gives a size the file
  // cannot hold instead of wrapping.
  const std::size_t filters_size = std::size_t{Topic_String_Ref_Size} * n,
                    qos_size = std::size_t{Topic_QoS_Size} * n,
                    subs_size = std::size_t{Topic_Subscribe_Record_Size} * n,
                    pubs_size = std::size_t{Topic_Publish_Record_Size} * m;
  // Tables that share bytes with one another, with the topic header or with
  // the SNMP area are no image the builder writes.
  struct Range {
    const char *name;
    std::size_t begin, size;
  };
  const Range ranges[] = {
      {"the SNMP area", 0, SNMP_Area_Length},   {"the topic header", a, Topic_Header_Size},
      {"Topic_Filters", filters, filters_size}, {"Topic_Filter_QoS", qos, qos_size},
      {"Subscribe_Data", subs, subs_size},      {"Publish_Data", pubs, pubs_size},
  };
  // Each pair is tested once as half-open ranges, so [0, 10) and [10, 20) do not overlap; empty
  // ranges and ranges outside the file are skipped here and reported below.
  for (std::size_t i = 0; i < std::size(ranges); ++i)
    for (std::size_t j = i + 1; j < std::size(ranges); ++j) {
      const Range &x = ranges[i], &y = ranges[j];
      if (x.size == 0 || y.size == 0 || !d.has(x.begin, x.size) || !d.has(y.begin, y.size))
        continue;
      if (x.begin < y.begin + y.size && y.begin < x.begin + x.size)
        r.problems.push_back(std::string("the table ") + y.name + " overlaps " + x.name);
    }
  if (n > 0) {
    // All three subscribe tables must fit before any entry is listed; otherwise subscribe stays 0
    // in the summary.
    if (!d.has(filters, filters_size) || !d.has(qos, qos_size) || !d.has(subs, subs_size)) {
      r.problems.push_back("the subscribe tables lie outside the file");
    } else {
      subscribe = n;
      for (std::uint32_t i = 0; i < n; ++i) {
        const std::string p = "subscribe[" + std::to_string(i) + "].";
        TMQTTString filter;
        // Each table entry gets its own reader at its offset, with the same prefix, so the three
        // tables' fields for entry i are all listed under subscribe[i].
        RecordReader(d, filters + std::size_t{Topic_String_Ref_Size} * i, p)
            .ref(0, "Topic", filter);
        std::uint32_t filter_qos = 0;
        // filter_qos is std::uint32_t, so four bytes are read.
        RecordReader(d, qos + std::size_t{Topic_QoS_Size} * i, p).number(0, "QoS", filter_qos);
        TMQTT_Subscribe_Data data;
        RecordReader record(d, subs + std::size_t{Topic_Subscribe_Record_Size} * i, p);
        walk_subscribe_record(data, record);
      }
    }
  }
  if (m > 0) {
    if (!d.has(pubs, pubs_size)) {
      r.problems.push_back("the publish table lies outside the file");
    } else {
      publish = m;
      for (std::uint32_t i = 0; i < m; ++i) {
        TMQTT_Publish_Data data;
        RecordReader record(d, pubs + std::size_t{Topic_Publish_Record_Size} * i,
                            "publish[" + std::to_string(i) + "].");
        walk_publish_record(data, record);
      }
    }
  }
}

// Requests are decoded before topics on the same Decoder, so request texts count against the
// budget first.
void inspect_bank2(Decoder &d, InspectReport &r) {
  r.kind = "bank2";
  const std::size_t requests = inspect_requests(d);
  std::size_t subscribe = 0, publish = 0;
  TMQTT h;
  inspect_topics(d, r, h, subscribe, publish);
  // An address that text_at rejects gives an empty text plus a problem, and the summary then shows
  // (none).
  std::string broker = d.text_at(h.Server_Address_Add, true).value;
  r.summary = {{"file", "bank2 (" + std::to_string(d.b_.size()) + " bytes)"},
               {"SNMP requests", std::to_string(requests)},
               {"topic area", std::to_string(d.b_.size() - SNMP_Area_Length) + " bytes at " +
                                  hex(Topic_Area_Base)},
               {"broker", broker.empty() ? "(none)" : broker + ":" + std::to_string(h.Server_Port)},
               {"TLS", h.TLS_Flag ? "on" : "off"},
               {"subscribe topics", std::to_string(subscribe)},
               {"publish topics", std::to_string(publish)}};
}

// Reads a record into the model with every text resolved, listing nothing.
class ModelReader : public FieldVisitor<ModelReader> {
public:
  // Has the same callbacks as RecordReader, but without a quiet flag or a prefix.
  ModelReader(Decoder &d, std::size_t at) : d_(d), at_(at) {}

  template <class T> void number(std::uint32_t off, const char *, T &v, Show = Show::number) {
    v = static_cast<T>(d_.uint(at_ + off, sizeof(T)));
  }
  void address(std::uint32_t off, const char *, std::uint32_t &v) { v = d_.u32(at_ + off); }
  void text(std::uint32_t off, const char *, std::string &s, std::uint32_t &add,
            Show = Show::text) {
    add = d_.u32(at_ + off);
    // Resolves every text, unlike RecordReader, which resolves only the fields it lists.
    s = d_.text_at(add, true).value;
  }
  void ref(std::uint32_t off, const char *, TMQTTString &s, Show = Show::text) {
    s.Address = d_.u32(at_ + off + string_ref::Address);
    s.Len = static_cast<std::int32_t>(d_.u32(at_ + off + string_ref::Len));
    // No length or second-address check here, unlike RecordReader::ref.
    s.CString = s.Address == 0 ? std::string() : d_.text_at(s.Address, true).value;
  }
  void pooled(std::uint32_t off, const char *, std::uint32_t &v, Show = Show::text) {
    // Stores only the address; decode_bank2 resolves the request texts afterwards.
    v = d_.u32(at_ + off);
  }

private:
  Decoder &d_;
  std::size_t at_;
};

} // namespace

DecodedBank2 decode_bank2(const std::string &bytes, std::size_t request_count) {
  DecodedBank2 out;
  InspectReport r;
  Decoder d(bytes, r);
  // Writes out.problems directly, because r's problems are moved into out only at the end.
  if (bytes.size() < SNMP_Area_Length + Topic_Header_Size + 1) {
    out.problems.push_back("a file of " + std::to_string(bytes.size()) +
                           " bytes is not bank2.bin (more than 64 KiB)");
    return out;
  }
  // A count above the table size is reported and clamped, so at most SNMP_Table_Size records are
  // read.
  if (request_count > SNMP_Table_Size) {
    r.problems.push_back("bank1 counts " + std::to_string(request_count) +
                         " requests; the table holds " + std::to_string(SNMP_Table_Size));
    request_count = SNMP_Table_Size;
  }
  for (std::size_t i = 0; i < request_count; ++i) {
    DecodedRequest q;
    q.index = i;
    ModelReader reader(d, i * SNMP_Record_Size);
    walk_request_record(q.record, reader);
    // A counted but empty record is still added to the output.
    if (q.record.Flags == 0)
      r.problems.push_back("request[" + std::to_string(i) + "] is counted but empty");
    // Request texts are decoded one byte per character.
    q.oid = d.text_at(q.record.OID, false).value;
    q.credential = d.text_at(q.record.Credential, false).value;
    q.auth_pass = d.text_at(q.record.Auth_Pass, false).value;
    q.priv_pass = d.text_at(q.record.Priv_Pass, false).value;
    out.requests.push_back(std::move(q));
  }

  TMQTT &h = out.mqtt;
  const std::size_t a = SNMP_Area_Length;
  ModelReader header(d, a);
  walk_topic_header(h, header);
  const auto n = static_cast<std::uint32_t>(h.Topic_Filter_Count);
  const auto m = static_cast<std::uint32_t>(h.Publish_Topic_Count);
  auto file_off = [&](std::uint32_t address) -> std::size_t { return address - SNMP_Area_Base; };
  const std::size_t filters = file_off(h.Topic_Filters_Add), qos = file_off(h.Topic_Filter_QoS_Add),
                    subs = file_off(h.Subscribe_Data_Add), pubs = file_off(h.Publish_Data_Add);
  // The model vectors are sized only when the tables fit; otherwise they stay empty while the
  // header counts keep their values.
  if (n > 0) {
    if (!d.has(filters, std::size_t{Topic_String_Ref_Size} * n) ||
        !d.has(qos, std::size_t{Topic_QoS_Size} * n) ||
        !d.has(subs, std::size_t{Topic_Subscribe_Record_Size} * n)) {
      r.problems.push_back("the subscribe tables lie outside the file");
    } else {
      h.Topic_Filters.resize(n);
      h.Topic_Filter_QoS.resize(n);
      h.Subscribe_Data.resize(n);
      for (std::uint32_t i = 0; i < n; ++i) {
        ModelReader(d, filters + std::size_t{Topic_String_Ref_Size} * i)
            .ref(0, "Topic", h.Topic_Filters[i]);
        ModelReader(d, qos + std::size_t{Topic_QoS_Size} * i)
            .number(0, "QoS", h.Topic_Filter_QoS[i]);
        ModelReader record(d, subs + std::size_t{Topic_Subscribe_Record_Size} * i);
        walk_subscribe_record(h.Subscribe_Data[i], record);
      }
    }
  }
  if (m > 0) {
    if (!d.has(pubs, std::size_t{Topic_Publish_Record_Size} * m)) {
      r.problems.push_back("the publish table lies outside the file");
    } else {
      h.Publish_Data.resize(m);
      for (std::uint32_t i = 0; i < m; ++i) {
        ModelReader record(d, pubs + std::size_t{Topic_Publish_Record_Size} * i);
        walk_publish_record(h.Publish_Data[i], record);
      }
    }
  }
  // Problems added by the Decoder and by this function all went through r.
  out.problems = std::move(r.problems);
  return out;
}

InspectReport inspect_image(const std::string &bytes) {
  InspectReport r;
  Decoder d(bytes, r);
  // A file of exactly Param_Block_Size bytes is bank1; any file of at least the SNMP area, the
  // topic header and one byte more is bank2; any other size is unknown.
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

} // namespace tessitor
