#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "i18n/text_table.h"
#include "image/image_builder.h"
#include "support/case_names.h"
#include "support/english.h"
#include "support/examples.h"
#include "twin/twin_view.h"

using namespace tessitor;

namespace {

constexpr TwinRow request(int row) {
  return {MapTable::requests, row};
}
constexpr TwinRow publish(int row) {
  return {MapTable::publish, row};
}
constexpr TwinRow subscribe(int row) {
  return {MapTable::subscribe, row};
}

void write(TwinSnapshot &s, TwinRow row, int position, std::vector<std::uint8_t> bytes,
           double time) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    s.bytes[static_cast<std::size_t>(position) + i] = bytes[i];
    s.writers[static_cast<std::size_t>(position) + i] = {row, time};
  }
}

} // namespace

// The data table: every field in the order of the array, a line for written
// bytes that no field holds, nothing outside the array.
TEST(TwinTableLines, FieldsInArrayOrderWithStrayWritesBetween) {
  const std::vector<TwinField> fields = {
      {publish(1), 20, 4, TwinDataType::String},
      {request(2), 0, 2, TwinDataType::Int},
      {subscribe(1), 20, 2, TwinDataType::SInt},
      {request(3), 1436, 8, TwinDataType::Int}, // runs past the array's end
  };
  TwinSnapshot s;
  write(s, request(2), 0, {1, 2, 3, 4}, 1.0); // two bytes past its field
  const std::vector<TwinTableLine> lines = twin_table_lines(fields, s);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].position, 0);
  EXPECT_EQ(lines[0].row.row, 2);
  EXPECT_EQ(lines[1].position, 2);
  EXPECT_EQ(lines[1].length, 2);
  EXPECT_FALSE(lines[1].row.has_row());
  EXPECT_EQ(lines[2].row.table, MapTable::subscribe); // same byte: subscribe before publish
  EXPECT_EQ(lines[3].row.table, MapTable::publish);
  EXPECT_EQ(lines[4].position, 1436);
  EXPECT_EQ(lines[4].length, 4);
}

// A line's value is read by the type of the row that wrote its bytes last,
// which need not be the line's own row.
TEST(TwinLineState, ValueByTheRowThatWroteLast) {
  const std::vector<TwinField> fields = {
      {publish(1), 10, 4, TwinDataType::String},
      {request(1), 10, 4, TwinDataType::Int},
      {subscribe(2), 12, 2, TwinDataType::SInt},
  };
  const TwinTableLine line{publish(1), 10, 4, TwinDataType::String};
  TwinSnapshot s;
  TwinLineState never = twin_line_state(line, s, fields);
  EXPECT_FALSE(never.writer.has_row());
  EXPECT_EQ(never.hex, "00 00 00 00");

  write(s, request(1), 10, {0x2A, 0, 0, 0}, 2.5);
  TwinLineState st = twin_line_state(line, s, fields);
  EXPECT_EQ(st.hex, "2A 00 00 00");
  EXPECT_EQ(st.value, "42");
  EXPECT_EQ(st.writer.table, MapTable::requests);
  EXPECT_DOUBLE_EQ(st.time, 2.5);

  // A later write to part of the line names that row, and its type rules.
  write(s, subscribe(2), 12, {0xFF, 0xFF}, 3.0);
  st = twin_line_state(line, s, fields);
  EXPECT_EQ(st.writer.table, MapTable::subscribe);
  EXPECT_EQ(st.value, "-65494"); // the four bytes 2A 00 FF FF as SInt
  EXPECT_DOUBLE_EQ(st.time, 3.0);
}

struct EventDataCase {
  const char *name;
  TwinEvent event;
  std::size_t limit;
  std::string shown;
};

TwinEvent bytes_event(int position, std::vector<std::uint8_t> bytes) {
  TwinEvent e;
  e.position = position;
  e.bytes = std::move(bytes);
  return e;
}

TwinEvent message_event(std::string topic, std::string payload) {
  TwinEvent e;
  e.position = 4;
  e.topic = std::move(topic);
  e.payload = std::move(payload);
  return e;
}

const EventDataCase event_data_cases[] = {
    {"bytes", bytes_event(120, {0x0A, 0x00, 0xFF}), 400, "0A 00 FF"},
    {"topic and payload", message_event("plant/t1", "{\"v\":21.5}"), 400, "plant/t1  {\"v\":21.5}"},
    {"a line break stays one line", message_event("t", "a\r\nb"), 400, "t  a  b"},
    {"a long payload says how long it was", message_event("t", std::string(50, 'x')), 10,
     "t  xxxxxxx... (53 B)"},
    // "é" is two bytes: the cut falls before it, never inside it.
    {"a cut keeps UTF-8 whole", message_event("t", "abcdefg\xC3\xA9z"), 11, "t  abcdefg... (13 B)"},
    {"nothing to show", TwinEvent{}, 400, ""},
};

class TwinEventData : public testing::TestWithParam<EventDataCase> {};

TEST_P(TwinEventData, ShowsTheEventsBytesOrMessage) {
  const EventDataCase &c = GetParam();
  EXPECT_EQ(twin_event_data(c.event, c.limit), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, TwinEventData, testing::ValuesIn(event_data_cases),
                         test::named_by(&EventDataCase::name));

// The kinds' names come from one text; a translation that names fewer keeps
// the program's own names for the rest.
TEST(TwinKindCaption, EveryKindHasItsNameInEachLanguage) {
  TextTable english;
  Fill_English_Texts(english);
  EXPECT_EQ(twin_kind_caption(TwinEventKind::poll, english), "poll");
  EXPECT_EQ(twin_kind_caption(TwinEventKind::no_answer, english), "no answer");
  EXPECT_EQ(twin_kind_caption(TwinEventKind::error, english), "error");

  TextTable german;
  Fill_English_Texts(german);
  ASSERT_TRUE(Load_Language_File(german, test::shipped_language_data() / "Deutsch.lng"));
  std::set<std::string> names;
  for (int k = 0; k < Twin_Kind_Count; ++k)
    names.insert(twin_kind_caption(static_cast<TwinEventKind>(k), german));
  EXPECT_EQ(names.size(), std::size_t(Twin_Kind_Count));
  EXPECT_EQ(twin_kind_caption(TwinEventKind::answer, german), "Antwort");

  german.entries()[1419] = "Abfrage|Antwort";
  EXPECT_EQ(twin_kind_caption(TwinEventKind::set, german), "set");
}

// The broker the run connects to, as the status line names it.
TEST(TwinBroker, AddressAndPortFromTheImages) {
  BuildOutcome built = Build_Images(test::demo_configuration());
  ASSERT_TRUE(built.ok) << built.message;
  const TwinImages images{built.images.bank1, built.images.bank2, built.images.request_rows};
  EXPECT_EQ(twin_broker(images), "broker.demo.invalid:8883");
  EXPECT_EQ(twin_broker(TwinImages{}), "");
}
