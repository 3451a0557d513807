/*
 * Reads the publish and subscribe tables of the topic document into the TMQTT model, gives every
 * text an offset in the topic area, and packs the area into the image. Read_Topics fills the lists
 * and ends with assign_topic_places, whose Placer walks the header, the filter references, the QoS
 * and subscribe tables and the publish table, reserving each table before its texts.
 * Pack_Topic_Area visits the same fields in the same order: FieldWriter writes the fixed fields,
 * including the offsets Placer stored, and TextWriter appends the texts. The two walks agree only
 * while the model does not change between them.
 */
#include "image/topic_area.h"

#include "image/row_attributes.h"

#include <algorithm>
#include <cstring>

#include "common/text.h"
#include "common/xml_document.h"
#include "image/le_bytes.h"
#include "mqtt/topic_document.h"

namespace tessitor {

// Assigning a value-initialized TMQTT resets every member, so nothing from an earlier document
// survives.
void Init_MQTT_Model(TMQTT &mqtt) {
  mqtt = TMQTT{};
}

// Surrounding blanks are trimmed and letter case is ignored, so " float " gives 2; "STRING" and
// any unknown name both give 0.
std::uint32_t Data_Type_Code(std::string_view text) {
  const std::string_view t = trim_view(text);
  if (iequals_ascii(t, "INT"))
    return 1;
  if (iequals_ascii(t, "FLOAT"))
    return 2;
  if (iequals_ascii(t, "BASE64"))
    return 3;
  if (iequals_ascii(t, "SINT"))
    return 4;
  return 0;
}

// The text is copied first, so with keep set the copy comes back unchanged; otherwise every CR and
// LF anywhere in it is dropped, and "a\r\nb" becomes "ab".
std::string Strip_CR_LF(std::string_view text, bool keep) {
  std::string out(text);
  if (keep)
    return out;
  // Most texts hold no line break: the search for one character (memchr
  // underneath) takes wide steps where a test of each character against two
  // would cost several instructions a character.
  if (out.find('\n') != std::string::npos || out.find('\r') != std::string::npos)
    std::erase_if(out, [](char c) { return c == '\r' || c == '\n'; });
  return out;
}

namespace {

// Message numbers in the text table for the errors this pass reports; text_table_row wraps another
// message with the table name and the row number.
constexpr int text_table_row = 1501;
constexpr int text_attribute_missing = 1502;
constexpr int text_qos_not_a_number = 1503;
constexpr int text_element_missing = 1504;

// A topic row's attributes; the required ones stop the pass with a message
// that names the table, the row and the attribute.
class Row : public RowAttributes {
public:
  // `qos` is the column of the QoS.
  Row(RowAttributes values, const std::vector<GridColumn> &columns, int qos, const char *table,
      std::size_t number)
      : RowAttributes(values), columns_(columns), qos_(qos), table_(table), number_(number) {}

  // Every attribute the builder cannot do without (the columns without a
  // builder value) is present, and the QoS is a number.
  bool buildable(Message &error) const {
    // Column i of the list is attribute number i + 1, so the index shifts by one. A column with a
    // builder value is skipped entirely, so even a QoS column that has one is never checked as a
    // number.
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      const GridColumn &c = columns_[i];
      if (c.builder_default)
        continue;
      const char *v = find(static_cast<int>(i + 1));
      if (!v) {
        error = where(Message(text_attribute_missing, {c.name}));
        return false;
      }
      // Only the QoS column is checked for being a number; the other numeric columns fall back to
      // a default when they are read.
      if (static_cast<int>(i + 1) == qos_ && !parse_int32(v)) {
        error = where(Message(text_qos_not_a_number, {std::string(v)}));
        return false;
      }
    }
    return true;
  }
  // An attribute as the builder reads it: absent, the column's builder value.
  std::string_view value(int column) const {
    // An absent attribute gives the column's builder value, or an empty text for a column without
    // one; buildable has already rejected a row that lacks such an attribute, so the empty
    // fallback is not reached after it.
    const GridColumn &c = columns_[static_cast<std::size_t>(column - 1)];
    return get_or(column, c.builder_default ? std::string_view(*c.builder_default) : "");
  }

private:
  // A row error is wrapped with the table name, the 1-based row number, and then the inner
  // message.
  Message where(Message what) const {
    return Message(text_table_row, {table_, std::to_string(number_), std::move(what)});
  }
  const std::vector<GridColumn> &columns_;
  int qos_;
  const char *table_;
  std::size_t number_;
};

} // namespace

std::optional<Message> Read_Topics(pugi::xml_node root, TMQTT &mqtt, const TopicRows *checked) {
  // The four lists are emptied even when root is null, so a missing document yields no topics;
  // assign_topic_places still runs and zeroes the counts and table addresses.
  mqtt.Publish_Data.clear();
  mqtt.Topic_Filters.clear();
  mqtt.Topic_Filter_QoS.clear();
  mqtt.Subscribe_Data.clear();
  if (root) {
    // Mode is read from the model, so it must already hold its value before this pass. With 0,
    // both record kinds skip type, length and position, and only one subscription is kept; with 3,
    // only publish records skip them.
    const std::uint32_t mode = mqtt.Mode & 0xFF;
    bool keep_line_breaks = false;
    // Line breaks in templates are kept only when the option element's text is exactly "Y"; topics
    // are always stripped.
    if (pugi::xml_node opt =
            child_element(child_element(root, "MQTT_Options"), "Option_Allow_CR_LF"))
      keep_line_breaks = std::string_view(opt.child_value()) == "Y";
    pugi::xml_node publish = child_element(root, "MQTT_Publish");
    // When the document exists, both tables are required; a missing one stops the pass before any
    // row is read.
    if (!publish)
      return Message(text_element_missing, {"MQTT_Publish"});
    pugi::xml_node subscribe = child_element(root, "MQTT_Subscribe");
    if (!subscribe)
      return Message(text_element_missing, {"MQTT_Subscribe"});

    Message error;
    const auto &pc = publish_columns();
    // next() hands out the rows in order, so it is called exactly once per loop turn.
    TableRows pub_rows(publish, pc, checked ? &checked->publish : nullptr);
    mqtt.Publish_Data.reserve(pub_rows.size());
    for (std::size_t i = 0; i < pub_rows.size(); ++i) {
      // A failing row returns at once: the publish list keeps the rows before it, and no places
      // are assigned.
      const Row row(pub_rows.next(), pc, pub_qos, "MQTT_Publish", i + 1);
      if (!row.buildable(error))
        return error;
      auto value = [&](int column) { return row.value(column); };
      TMQTT_Publish_Data d;
      d.QoS = to_int_or(value(pub_qos), 0);
      d.Publish_Topic.CString = Strip_CR_LF(value(pub_topic));
      d.Retained = is_ticked(value(pub_retained)) ? 1 : 0;
      // The bits are 1 for on change, 2 for on command and 4 for on timer; ticking on change and
      // on timer gives 5.
      d.Options = (is_ticked(value(pub_on_change)) ? 1u : 0u) |
                  (is_ticked(value(pub_on_cmd)) ? 2u : 0u) |
                  (is_ticked(value(pub_on_timer)) ? 4u : 0u);
      // The timer is read only when its bit is set, otherwise it keeps its default; a text that is
      // not a number gives 0.
      if (d.Options & 4u)
        d.Timer = static_cast<std::uint32_t>(to_int_or(trim_view(value(pub_time)), 0));
      if (mode != 0 && mode != 3) {
        d.Type_Data = static_cast<std::uint16_t>(Data_Type_Code(value(pub_data_type)));
        // A missing or non-numeric dimension means 4 bytes.
        d.Length = static_cast<std::uint16_t>(to_int_or(value(pub_dimension), 4));
        d.Position = static_cast<std::uint32_t>(to_int_or(value(pub_position), 0));
      }
      d.Output_Template = Strip_CR_LF(value(pub_template), keep_line_breaks);
      d.Description = value(pub_mnemonic);
      mqtt.Publish_Data.push_back(std::move(d));
    }
    mqtt.Publish_Topic_Count = static_cast<std::int32_t>(mqtt.Publish_Data.size());

    const auto &sc = subscribe_columns();
    TableRows sub_rows(subscribe, sc, checked ? &checked->subscribe : nullptr);
    // Without ParGen.xml the device takes a single subscription.
    const std::size_t sub_count =
        mode == 0 ? std::min<std::size_t>(sub_rows.size(), 1) : sub_rows.size();
    mqtt.Topic_Filters.reserve(sub_count);
    mqtt.Topic_Filter_QoS.reserve(sub_count);
    mqtt.Subscribe_Data.reserve(sub_count);
    // Each row adds exactly one filter, one QoS and one subscribe record, so the three lists stay
    // the same length; assign_topic_places sizes the QoS and subscribe tables by the filter count.
    for (std::size_t i = 0; i < sub_count; ++i) {
      const Row row(sub_rows.next(), sc, sub_qos, "MQTT_Subscribe", i + 1);
      if (!row.buildable(error))
        return error;
      auto value = [&](int column) { return row.value(column); };
      TMQTTString filter;
      const std::int32_t qos = to_int_or(value(sub_qos), 0);
      filter.CString = Strip_CR_LF(value(sub_topic));
      TMQTT_Subscribe_Data d;
      d.Input_Template = value(sub_template);
      if (mode != 0) {
        d.Type_SubData = Data_Type_Code(value(sub_data_type));
        d.Length = static_cast<std::uint32_t>(to_int_or(value(sub_dimension), 4));
        d.Position = static_cast<std::uint32_t>(to_int_or(value(sub_position), 0));
        // A template that names a byte range overrides both the position and the length read from
        // the columns.
        if (auto range = Template_Byte_Range(d.Input_Template)) {
          d.Position = range->first;
          d.Length = range->count;
        }
      }
      mqtt.Topic_Filters.push_back(std::move(filter));
      mqtt.Topic_Filter_QoS.push_back(qos);
      mqtt.Subscribe_Data.push_back(std::move(d));
    }
    mqtt.Topic_Filter_Count = static_cast<std::int32_t>(mqtt.Topic_Filters.size());
  }
  // Runs on success, and also for a missing document, so every address field and count matches the
  // lists.
  assign_topic_places(mqtt);
  return std::nullopt;
}

namespace {

// Grows the image with zero bytes and never shrinks it, so gaps left between written fields read
// as zero.
void ensure(std::vector<std::uint8_t> &image, std::size_t end) {
  if (image.size() < end)
    image.resize(end);
}

// Gives every text its place in the body, in the order the record
// descriptions name them: an empty text with an offset field points at the
// shared zero byte, an empty string reference holds no address.
struct Placer : FieldVisitor<Placer> {
  // Offsets count from the start of the area; the first text goes right after the shared zero byte
  // at 220, so p starts at 221.
  std::uint32_t p = Topic_Empty_Text_Offset + 1;

  void text(std::uint32_t, const char *, const std::string &text, std::uint32_t &add,
            Show = Show::text) {
    // An empty text takes no bytes and shares the zero byte. A 5-byte text placed at 221 moves p
    // to 227, since its terminator is counted.
    if (text.empty()) {
      add = Topic_Empty_Text_Offset;
    } else {
      add = p;
      p += static_cast<std::uint32_t>(text.size()) + 1;
    }
  }
  // The stored length leaves out the terminator; the address follows the same rule as text, so an
  // empty certificate gets length 0 and points at the zero byte.
  void counted_text(std::uint32_t offset, const char *name, const std::string &text,
                    std::uint32_t &add, std::uint32_t &len) {
    len = static_cast<std::uint32_t>(text.size());
    this->text(offset, name, text, add);
  }
  // Unlike text, an empty reference gets address 0 and length 0, and Put_MQTT_String then writes
  // zeros instead of a device address.
  void ref(std::uint32_t, const char *, TMQTTString &s, Show = Show::text) {
    if (s.CString.empty()) {
      s.Address = 0;
      s.Len = 0;
    } else {
      s.Address = p;
      s.Len = static_cast<std::int32_t>(s.CString.size());
      p += static_cast<std::uint32_t>(s.Len) + 1;
    }
  }
};

// Writes the fixed fields of one record (or of the header) at its position.
class FieldWriter : public FieldVisitor<FieldWriter> {
public:
  // at is the record's position in the image and base is the device address of the area's start,
  // so each stored offset becomes base plus offset.
  FieldWriter(std::vector<std::uint8_t> &image, std::size_t at, std::uint32_t base)
      : image_(image), at_(at), base_(base) {}

  // The member's own type fixes the width, so a uint8_t writes one byte and an int32_t writes
  // four.
  template <class T> void number(std::uint32_t offset, const char *, const T &v, Show = {}) {
    put_le(slot(offset, sizeof(T)), v);
  }
  void address(std::uint32_t offset, const char *, std::uint32_t area_offset) {
    put_u32(slot(offset, 4), base_ + area_offset);
  }
  void id(std::uint32_t offset, const char *, const char (&four)[4]) {
    std::copy(four, four + 4, slot(offset, 4));
  }
  // Writes the place that Placer stored, not the text itself; TextWriter writes the text.
  void text(std::uint32_t offset, const char *, const std::string &, std::uint32_t add, Show = {}) {
    address(offset, nullptr, add);
  }
  void ref(std::uint32_t offset, const char *, const TMQTTString &s, Show = {}) {
    Put_MQTT_String(image_, at_ + offset, base_, s);
  }

private:
  // The image is grown before a pointer is handed out, because a resize can move its data.
  std::uint8_t *slot(std::uint32_t offset, std::size_t size) {
    ensure(image_, at_ + offset + size);
    return image_.data() + at_ + offset;
  }
  std::vector<std::uint8_t> &image_;
  std::size_t at_;
  std::uint32_t base_;
};

// Writes the texts of the records one after another from pos.
struct TextWriter : FieldVisitor<TextWriter> {
  // pos moves past each text written; Pack_Topic_Area reads it back as the running end of the
  // area.
  std::vector<std::uint8_t> &image;
  std::size_t pos;

  // Empty texts write nothing, just as Placer gave them the shared zero byte instead of a place.
  void text(std::uint32_t, const char *, const std::string &t, std::uint32_t, Show = {}) {
    pos = Put_Area_String(image, pos, t);
  }
  void ref(std::uint32_t, const char *, const TMQTTString &s, Show = {}) {
    pos = Put_Area_String(image, pos, s.CString);
  }
};

} // namespace

// Each table is reserved before its texts, and Pack_Topic_Area writes them in that same order.
std::uint32_t assign_topic_places(TMQTT &m) {
  Placer place;
  walk_topic_header(m, place);
  const auto n = static_cast<std::uint32_t>(m.Topic_Filters.size());
  // With no filters, the count and all three table addresses become 0, so the header names no
  // subscribe tables.
  if (n == 0) {
    m.Topic_Filter_Count = 0;
    m.Topic_Filters_Add = m.Topic_Filter_QoS_Add = m.Subscribe_Data_Add = 0;
  } else {
    // Example with p = 300 after the header texts and 2 filters: the references take 300 to 323,
    // and the filter texts follow. If they end at 340, the QoS table starts at 340, the subscribe
    // records start at 348, and p becomes 402 before their texts.
    m.Topic_Filters_Add = place.p;
    place.p += Topic_String_Ref_Size * n;
    for (auto &f : m.Topic_Filters)
      place.ref(0, "", f);
    m.Topic_Filter_QoS_Add = place.p;
    m.Subscribe_Data_Add = place.p + Topic_QoS_Size * n;
    place.p += (Topic_QoS_Size + Topic_Subscribe_Record_Size) * n;
    for (auto &d : m.Subscribe_Data)
      walk_subscribe_record(d, place);
  }
  const auto count = static_cast<std::uint32_t>(m.Publish_Data.size());
  // An empty publish list gets address 0 and count 0.
  if (count == 0) {
    m.Publish_Data_Add = 0;
    m.Publish_Topic_Count = 0;
  } else {
    m.Publish_Data_Add = place.p;
    place.p += Topic_Publish_Record_Size * count;
    for (auto &d : m.Publish_Data)
      walk_publish_record(d, place);
  }
  // p ends one past the last byte placed, which is the area's length measured from its start.
  return place.p;
}

// Offset 0 means there is no text, so both address copies and the length are written as 0;
// otherwise the address is base plus the offset and is written twice.
std::size_t Put_MQTT_String(std::vector<std::uint8_t> &image, std::size_t pos, std::uint32_t base,
                            const TMQTTString &s) {
  ensure(image, pos + Topic_String_Ref_Size);
  const std::uint32_t address = s.Address == 0 ? 0 : base + s.Address;
  put_u32(image.data() + pos + string_ref::Address, address);
  put_u32(image.data() + pos + string_ref::Len,
          s.Address == 0 ? 0 : static_cast<std::uint32_t>(s.Len));
  put_u32(image.data() + pos + string_ref::Address_Again, address);
  return pos + Topic_String_Ref_Size;
}

std::size_t Put_Area_String(std::vector<std::uint8_t> &image, std::size_t pos,
                            std::string_view text) {
  // An empty text writes nothing, not even a zero byte, because its field points at the shared
  // one.
  if (text.empty())
    return pos;
  ensure(image, pos + text.size() + 1);
  // Copied as bytes: an element-wise copy from char to the image's bytes
  // costs a step per character.
  std::memcpy(image.data() + pos, text.data(), text.size());
  // The terminator follows the bytes; Placer counts it in its size + 1 step.
  image[pos + text.size()] = 0;
  return pos + text.size() + 1;
}

std::size_t Pack_Topic_Area(const TMQTT &m, std::uint32_t base, std::size_t pos,
                            std::vector<std::uint8_t> &image) {
  // The header goes first, at pos, carrying the offsets Placer stored, so assign_topic_places must
  // have run on this same model.
  FieldWriter header(image, pos, base);
  walk_topic_header(m, header);
  // Byte 220 of the area is the zero byte that every empty offset text points to; the body texts
  // start at 221, where Placer began.
  const std::size_t empty_text = pos + Topic_Empty_Text_Offset;
  ensure(image, empty_text + 1);
  image[empty_text] = 0;
  TextWriter body{{}, image, empty_text + 1};
  walk_topic_header(m, body);

  // A table of records, then each record's texts in order.
  auto records = [&](const auto &list, std::uint32_t record_size, auto walk) {
    // The whole table is reserved first, one record's fixed fields every record_size bytes, and
    // then the records' texts are written in list order, as Placer placed them.
    for (const auto &d : list) {
      FieldWriter record(image, body.pos, base);
      walk(d, record);
      body.pos += record_size;
    }
    for (const auto &d : list)
      walk(d, body);
  };
  // When there are no filters, the subscribe side is skipped entirely, matching the zero addresses
  // Placer set; the QoS and subscribe tables are written only alongside filters.
  if (!m.Topic_Filters.empty()) {
    // Each table is written as long as its own list.
    for (const auto &f : m.Topic_Filters)
      body.pos = Put_MQTT_String(image, body.pos, base, f);
    for (const auto &f : m.Topic_Filters)
      body.ref(0, "", f);
    // Each QoS is an int32_t, so number writes exactly Topic_QoS_Size bytes.
    for (std::int32_t q : m.Topic_Filter_QoS) {
      FieldWriter(image, body.pos, base).number(0, "", q);
      body.pos += Topic_QoS_Size;
    }
    records(m.Subscribe_Data, Topic_Subscribe_Record_Size,
            [](const auto &d, auto &v) { walk_subscribe_record(d, v); });
  }
  if (!m.Publish_Data.empty())
    records(m.Publish_Data, Topic_Publish_Record_Size,
            [](const auto &d, auto &v) { walk_publish_record(d, v); });
  // This equals pos plus the length that assign_topic_places returned, as long as both walked the
  // same model.
  return body.pos;
}

} // namespace tessitor
