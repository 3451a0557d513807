/*
 * Tests read_data_map, which reads a configuration's topic and request documents into writers and
 * readers, byte ranges of the converter's array, and findings about them: bytes read but never
 * written, bytes written twice, readers partly overlapping a writer, and request writes nothing
 * reads. DataMapTest writes ParGen, MQTT_Set_Topic.xml and SNMP_Manager.xml into the ImageTest
 * directory before each read, and brief reduces a finding to kind, rows and byte span for
 * comparison. Other tests check the ranges against built images, message texts, broken documents,
 * byte states and counts, the demo configuration and the SVG, then compare find_map_findings with
 * byte-by-byte definitions on random ranges.
 */
#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "image/bank_files.h"
#include "image/image_builder.h"
#include "map/data_map.h"
#include "map/data_map_format.h"
#include "support/case_names.h"
#include "support/english.h"
#include "support/examples.h"

using namespace tessitor;
using namespace tessitor::test;

namespace {

// Rows as the editors write them, with only what the map reads.
Attrs publish(const std::string &position, const std::string &dimension) {
  // Dimension is added only when given, so the "missing Dimension is 4" case can leave it out.
  Attrs a{{"Topic", "p"}, {"Retained", "N"}, {"QoS", "0"}, {"DataType", "Int"}};
  if (!dimension.empty())
    a.emplace_back("Dimension", dimension);
  a.emplace_back("Position", position);
  a.emplace_back("Mnemonic", "m");
  return a;
}
Attrs subscribe(const std::string &position, const std::string &dimension,
                const std::string &tmpl = "$VALUE$") {
  // The template defaults to $VALUE$; a template with @I..@ references sets the range instead, as
  // the images test shows.
  return {{"Topic", "s"},           {"QoS", "0"},           {"DataType", "Int"},
          {"Dimension", dimension}, {"Position", position}, {"Template", tmpl}};
}
Attrs request(const std::string &mode, const std::string &position, const std::string &bytes,
              const std::string &enable = "Y") {
  // Enable defaults to Y; the disabled case passes N.
  return {
      {"Enable", enable}, {"IP_Address", "10.0.0.1"}, {"Version", "2"},       {"OID", "1.3.6.1"},
      {"Mode", mode},     {"Position", position},     {"Number_Bytes", bytes}};
}

// A finding as one short line: kind, rows, bytes.
std::string brief(const MapFinding &f) {
  // For example "partial-overlap publish1 requests1 10-13": the finding's key, each row as table
  // key and number, then the span; a single byte prints as "300-300".
  std::string s = finding_key(f.kind);
  for (const MapRow &r : f.rows)
    s += std::string(" ") + table_key(r.table) + std::to_string(r.row);
  return s + " " + byte_span(f.first, f.last);
}

class DataMapTest : public ImageTest {
protected:
  TextTable texts = english();
  // ParGen is written with a broker first because without it the builder stores no topic
  // positions, as WithoutParGenTopicsStoreNoPosition shows. EXPECT rather than ASSERT lets the map
  // come back even after a failed read.
  DataMap map_of(const std::vector<Attrs> &pub, const std::vector<Attrs> &sub,
                 const std::vector<Attrs> &req) {
    par_gen({{"MQTT_Server_URL", "broker"}});
    put("MQTT_Set_Topic.xml", topic_xml(pub, sub));
    put("SNMP_Manager.xml", snmp_xml(req));
    DataMapOutcome m = read_data_map(dir, texts);
    EXPECT_TRUE(m.ok) << m.error;
    return m.map;
  }
  // One brief line per finding, in the map's order.
  std::vector<std::string> findings(const DataMap &map) {
    std::vector<std::string> out;
    for (const MapFinding &f : map.findings)
      out.push_back(brief(f));
    return out;
  }
};

struct MapCase {
  const char *name;
  std::vector<Attrs> publish, subscribe, requests;
  std::vector<std::string> findings; // written by hand, in the map's order
};

class DataMapCases : public DataMapTest, public ::testing::WithParamInterface<MapCase> {};

// The findings must match in content and order.
TEST_P(DataMapCases, FindsWhatTheRowsDo) {
  const MapCase &c = GetParam();
  EXPECT_EQ(findings(map_of(c.publish, c.subscribe, c.requests)), c.findings);
}

// Cases with worked spans: publish 8-15 against subscribes 10-11 and 12 leaves gaps 8-9 and 13-15;
// publish 10 with no Dimension reads 10-13, so request 10-11 leaves 12-13 unwritten; in the first
// case every read byte is written once by one range of the same size, so nothing is found; with
// the first request disabled, the second is still called requests2.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataMapCases,
    ::testing::Values(
        MapCase{"clean: every byte read is written once, in the same size",
                {publish("10", "4"), publish("40", "1")},
                {subscribe("40", "1")},
                {request("Get", "10", "4"), request("Set", "40", "1")},
                {}},
        MapCase{"read not written",
                {publish("200", "4")},
                {},
                {},
                {"read-not-written publish1 200-203"}},
        MapCase{"read not written: only the gaps between writers",
                {publish("8", "8")},
                {subscribe("10", "2"), subscribe("12", "1")},
                {},
                {"read-not-written publish1 8-9", "partial-overlap publish1 subscribe1 8-15",
                 "partial-overlap publish1 subscribe2 8-15", "read-not-written publish1 13-15"}},
        MapCase{"a Set request reads like a publish topic",
                {},
                {},
                {request("Set", "100", "2")},
                {"read-not-written requests1 100-101"}},
        MapCase{"written twice: overlap named with both rows",
                {publish("0", "6")},
                {subscribe("2", "4")},
                {request("Get", "0", "4")},
                {"partial-overlap publish1 requests1 0-5",
                 "partial-overlap publish1 subscribe1 0-5",
                 "written-twice requests1 subscribe1 2-3"}},
        MapCase{"written twice: identical ranges",
                {publish("0", "2")},
                {},
                {request("Get", "0", "2"), request("Trap", "0", "2")},
                {"written-twice requests1 requests2 0-1"}},
        MapCase{"partial overlap: a reader smaller than its writer",
                {publish("10", "2")},
                {},
                {request("Get", "10", "4")},
                {"partial-overlap publish1 requests1 10-13"}},
        MapCase{"partial overlap: a reader spanning two writers exactly",
                {publish("10", "4")},
                {},
                {request("Get", "10", "2"), request("Get", "12", "2")},
                {"partial-overlap publish1 requests1 10-13",
                 "partial-overlap publish1 requests2 10-13"}},
        MapCase{"written not read: Get and Trap requests only, never a subscribe topic",
                {},
                {subscribe("500", "4")},
                {request("Get", "100", "2"), request("Trap", "300", "1")},
                {"written-not-read requests1 100-101", "written-not-read requests2 300-300"}},
        MapCase{"rows that store no bytes take part in nothing",
                {publish("10", "0")},
                {},
                {request("Get", "10", "0"), request("Set", "20", "0")},
                {}},
        MapCase{"a missing Dimension is 4",
                {publish("10", "")},
                {},
                {request("Get", "10", "2")},
                {"partial-overlap publish1 requests1 10-13", "read-not-written publish1 12-13"}},
        MapCase{"a disabled request stays out, the next keeps its grid row number",
                {},
                {},
                {request("Get", "0", "2", "N"), request("Get", "0", "2")},
                {"written-not-read requests2 0-1"}}),
    named_by(&MapCase::name));

TEST_F(DataMapTest, EachRangeIsWhatTheImagesStore) {
  // The subscribe row's template references bits 80 to 95 of the array:
  // bytes 10 to 12 by the builder's rule, whatever its Position cell says.
  DataMap map = map_of({publish("10", "3")}, {subscribe("0", "2", "{\"v\":@I80.8@,\"w\":@I88.8@}")},
                       {request("Get", "40", "4"), request("Set", "44", "1")});
  // The subscribe template gives 10-12, matched exactly by publish 10-12, so no overlap; request
  // 1's 40-43 is read by nothing and the Set at 44 reads a byte nothing writes. Both lists put
  // request rows before topic rows.
  EXPECT_EQ(map.writers, (std::vector<MapRange>{{{MapTable::requests, 1}, 40, 43},
                                                {{MapTable::subscribe, 1}, 10, 12}}));
  EXPECT_EQ(map.readers, (std::vector<MapRange>{{{MapTable::requests, 2}, 44, 44},
                                                {{MapTable::publish, 1}, 10, 12}}));
  EXPECT_EQ(findings(map), (std::vector<std::string>{"written-not-read requests1 40-43",
                                                     "read-not-written requests2 44-44"}));

  // The same bytes decoded from the images at fixed offsets.
  BuildOutcome built = Build_Images(dir);
  ASSERT_TRUE(built.ok) << built.message;
  Banks b{{built.images.bank1.begin(), built.images.bank1.end()},
          {built.images.bank2.begin(), built.images.bank2.end()}};
  // The value read at a fixed offset is taken relative to Topic_Area_Base to find the subscribe
  // record inside the banks.
  const std::uint32_t sub_record = b.t32(109) - Topic_Area_Base;
  EXPECT_EQ(b.t32(sub_record + 0), 10u); // Position
  EXPECT_EQ(b.t32(sub_record + 4), 3u);  // Length
  EXPECT_EQ(b.s16(24), 40u);             // request 1: Position
  EXPECT_EQ(b.s8(30), 4u);               //            number of bytes
}

TEST_F(DataMapTest, MessagesNameRowsAndBytes) {
  // Publish 2 reads 10-11 inside request 1's 10-13; request 2 writes 20-23, read by nothing, and
  // shares 22-23 with subscribe 22-25; publish 1's 200-203 has no writer. The messages come in
  // that order, not by byte.
  DataMap map = map_of({publish("200", "4"), publish("10", "2")}, {subscribe("22", "4")},
                       {request("Get", "10", "4"), request("Get", "20", "4")});
  std::vector<std::string> messages;
  for (const MapFinding &f : map.findings)
    messages.push_back(f.message);
  EXPECT_EQ(messages, (std::vector<std::string>{
                          "publish row 2 reads bytes 10-11, but request row 1 writes bytes 10-13",
                          "request row 2: writes bytes 20-23, which nothing reads (a hint)",
                          "request row 2 and subscribe row 1 both write bytes 22-23",
                          "publish row 1: reads bytes 200-203, which nothing writes",
                      }));
}

TEST_F(DataMapTest, WithoutParGenTopicsStoreNoPosition) {
  // Without ParGen.xml the builder stores Position and Length 0 for topics.
  put("MQTT_Set_Topic.xml", topic_xml({publish("10", "4")}, {subscribe("20", "4")}));
  put("SNMP_Manager.xml", snmp_xml({request("Get", "10", "4")}));
  // Topics without ParGen take no part, so the only range is the request writer.
  DataMapOutcome m = read_data_map(dir, texts);
  ASSERT_TRUE(m.ok) << m.error;
  EXPECT_TRUE(m.map.readers.empty());
  EXPECT_EQ(m.map.writers.size(), 1u);
}

// A truncated SNMP document fails with the file named; a topic document without MQTT_Subscribe
// fails with the missing element named.
TEST_F(DataMapTest, UnreadableOrRefusedDocumentsAreErrors) {
  par_gen({});
  put("SNMP_Manager.xml", "<SNMP_Manager_Access><row");
  DataMapOutcome m = read_data_map(dir, texts);
  EXPECT_FALSE(m.ok);
  EXPECT_NE(m.error.find("SNMP_Manager.xml"), std::string::npos) << m.error;

  put("SNMP_Manager.xml", snmp_xml({}));
  put("MQTT_Set_Topic.xml", "<MQTT_Set_Topic><MQTT_Publish/></MQTT_Set_Topic>");
  m = read_data_map(dir, texts);
  EXPECT_FALSE(m.ok);
  EXPECT_NE(m.error.find("MQTT_Subscribe"), std::string::npos) << m.error;
}

TEST_F(DataMapTest, ByteStatesAndCounts) {
  // 0-1 written and read, 2-3 written, 10 read and unwritten, 20-21 written twice.
  DataMap map = map_of({publish("0", "2"), publish("10", "1")}, {subscribe("20", "2")},
                       {request("Get", "0", "4"), request("Get", "20", "2")});
  // Any byte in a finding is a conflict, even one both written and read.
  const auto s = byte_states(map);
  EXPECT_EQ(s[0], ByteState::conflict); // the reader of 0-1 takes part of request 1's 0-3
  EXPECT_EQ(s[3], ByteState::conflict);
  EXPECT_EQ(s[10], ByteState::conflict);
  EXPECT_EQ(s[20], ByteState::conflict);
  EXPECT_EQ(s[4], ByteState::free);

  DataMap clean = map_of({publish("0", "2")}, {subscribe("5", "1")},
                         {request("Get", "0", "2"), request("Set", "9", "1")});
  const auto c = byte_states(clean);
  EXPECT_EQ(c[0], ByteState::written_and_read);
  EXPECT_EQ(c[5], ByteState::written);
  EXPECT_EQ(c[9], ByteState::conflict); // read, nothing writes it
  EXPECT_EQ(c[6], ByteState::free);
  // Used bytes 0, 1, 5 and 9: written 0-1 and 5 make 3, read 0-1 and 9 make 3, and 1440 minus the
  // 4 used bytes are free.
  const ByteCounts n = byte_counts(clean);
  EXPECT_EQ(n.written, 3);
  EXPECT_EQ(n.read, 3);
  EXPECT_EQ(n.free, 1440 - 4);
}

TEST_F(DataMapTest, TheExampleConfigurationHasNoFindings) {
  // The demo has no findings, so every read byte is also written: 60 bytes in use, and 1440 - 60 =
  // 1380 free.
  DataMapOutcome m = read_data_map(demo_configuration(), texts);
  ASSERT_TRUE(m.ok) << m.error;
  EXPECT_TRUE(m.map.findings.empty());
  // Subscribe row 2's template references bits 336 to 351: bytes 42 to 44.
  EXPECT_NE(std::find(m.map.writers.begin(), m.map.writers.end(),
                      MapRange{{MapTable::subscribe, 2}, 42, 44}),
            m.map.writers.end());
  EXPECT_EQ(format_data_map_text(m.map, texts),
            "No findings.\nBytes written: 60, read: 41, free: 1380 (of 1440)\n");
}

// One <title> per cell, so 1440 of them; the finding's message must appear, and the document must
// end with the 7 characters "</svg>\n".
TEST_F(DataMapTest, SvgHoldsEveryCellAndTheFindings) {
  DataMap map = map_of({publish("200", "4")}, {}, {});
  const std::string svg = data_map_svg(map, texts);
  std::size_t cells = 0;
  for (std::size_t at = svg.find("<title>"); at != std::string::npos;
       at = svg.find("<title>", at + 1))
    ++cells;
  EXPECT_EQ(cells, 1440u);
  EXPECT_NE(svg.find("publish row 1: reads bytes 200-203, which nothing writes"),
            std::string::npos);
  EXPECT_EQ(svg.rfind("</svg>\n"), svg.size() - 7);
}

// The sweep against the definitions taken byte by byte, on random ranges
// crowded into a small stretch of the array so that every kind of meeting
// occurs.
TEST(DataMapFindings, AgreeWithTheDefinitionsByteByByte) {
  // Seed 7 makes every run draw the same 200 rounds; first 0-40 and length 1-6 keep all ranges
  // within bytes 0-45 so they meet often.
  const TextTable texts = english();
  std::mt19937 random(7);
  auto range = [&](MapTable t, int row) {
    const std::int64_t first = std::uniform_int_distribution<int>(0, 40)(random);
    const std::int64_t length = std::uniform_int_distribution<int>(1, 6)(random);
    return MapRange{{t, row}, first, first + length - 1};
  };
  for (int round = 0; round < 200; ++round) {
    std::vector<MapRange> writers, readers;
    for (int i = 1; i <= 8; ++i)
      writers.push_back(range(i % 2 ? MapTable::requests : MapTable::subscribe, i));
    for (int i = 1; i <= 6; ++i)
      readers.push_back(range(i % 2 ? MapTable::publish : MapTable::requests, 100 + i));

    std::multiset<std::string> expected;
    auto overlap = [](const MapRange &a, const MapRange &b) {
      return a.first <= b.last && b.first <= a.last;
    };
    for (const MapRange &r : readers) {
      // Runs of bytes no writer covers.
      std::int64_t run = -1;
      // b runs one past r.last, where open is false, so a run reaching the reader's end is closed
      // too; reader 8-15 with writer 10-12 gives runs 8-9 and 13-15.
      for (std::int64_t b = r.first; b <= r.last + 1; ++b) {
        const bool open =
            b <= r.last && std::none_of(writers.begin(), writers.end(), [&](const MapRange &w) {
              return w.first <= b && b <= w.last;
            });
        if (open && run < 0)
          run = b;
        if (!open && run >= 0) {
          expected.insert(brief({FindingKind::read_not_written, {r.row}, run, b - 1, {}}));
          run = -1;
        }
      }
      // Any overlap that is not an identical range is partial, spanning both ranges from the
      // smaller first to the larger last.
      for (const MapRange &w : writers)
        if (overlap(r, w) && (r.first != w.first || r.last != w.last))
          expected.insert(brief({FindingKind::partial_overlap,
                                 {r.row, w.row},
                                 std::min(r.first, w.first),
                                 std::max(r.last, w.last),
                                 {}}));
    }
    for (std::size_t i = 0; i < writers.size(); ++i) {
      for (std::size_t j = i + 1; j < writers.size(); ++j) {
        const MapRange &a = writers[i], &b = writers[j];
        if (!overlap(a, b))
          continue;
        // Named earlier-starting first (then the shorter, then by table and row).
        const bool a_first = std::tie(a.first, a.last, a.row.table, a.row.row) <
                             std::tie(b.first, b.last, b.row.table, b.row.row);
        const MapRange &p = a_first ? a : b, &q = a_first ? b : a;
        // p starts no later than q, so the shared bytes run from q.first to the smaller last.
        expected.insert(brief(
            {FindingKind::written_twice, {p.row, q.row}, q.first, std::min(p.last, q.last), {}}));
      }
      const MapRange &w = writers[i];
      // Only request writers count as written-not-read, and only when no reader touches them.
      if (w.row.table == MapTable::requests &&
          std::none_of(readers.begin(), readers.end(),
                       [&](const MapRange &r) { return overlap(r, w); }))
        expected.insert(brief({FindingKind::written_not_read, {w.row}, w.first, w.last, {}}));
    }

    // Multisets compare the findings regardless of order while keeping duplicates.
    std::multiset<std::string> found;
    for (const MapFinding &f : find_map_findings(writers, readers, texts))
      found.insert(brief(f));
    ASSERT_EQ(found, expected) << "round " << round;
  }
}

} // namespace
