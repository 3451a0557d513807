/*
 * Builds the data map of a saved configuration and works out its findings. read_data_map runs the
 * image builder's parameter, request and topic passes over the XML documents and turns each row
 * with a nonzero byte count into a MapRange in the writers or readers list. It then hands both
 * lists to find_map_findings, which finds gaps against a merged view of the writers and finds all
 * overlapping pairs in one sorted sweep. That function sorts the findings and composes their
 * messages through RowNamer. byte_states and byte_counts turn the ranges and fault findings into a
 * per-byte picture, using prefix sums over difference arrays.
 */
#include "map/data_map.h"

#include <algorithm>
#include <memory>
#include <tuple>

#include "common/text.h"
#include "common/xml_document.h"
#include "i18n/text_table.h"
#include "image/mqtt_model.h"
#include "image/param_block.h"
#include "image/snmp_area.h"
#include "image/string_pool.h"
#include "image/topic_area.h"

namespace tessitor {

namespace {

// Text numbers of the map's messages.
constexpr int text_publish_row = 1302, text_subscribe_row = 1303, text_request_row = 1304;
constexpr int text_read_not_written = 1305, text_written_twice = 1306, text_partial_overlap = 1307,
              text_written_not_read = 1308;
constexpr int text_map_refused = 1329;

// Request mode code of a Set; Get (0) and every other mode (Trap) write.
constexpr std::uint8_t Mode_Set = 1;

// Only written_not_read is advice the engineer need not act on; has_faults and the conflict state
// of byte_states both go by this split.
bool is_fault(FindingKind kind) {
  return kind != FindingKind::written_not_read;
}

// Any table other than publish and subscribe falls to the request pattern, so the three text
// numbers cover the whole enum.
int row_text(MapTable t) {
  return t == MapTable::publish     ? text_publish_row
         : t == MapTable::subscribe ? text_subscribe_row
                                    : text_request_row;
}

// Orders rows by table in enum order (requests, subscribe, publish), then by row number; this is
// the last tie-break of the sorts below.
bool row_less(const MapRow &a, const MapRow &b) {
  return std::tie(a.table, a.row) < std::tie(b.table, b.row);
}

// Orders ranges by first byte, then last byte, then row, so ranges that start on the same byte
// still sort in a fixed order.
bool by_start(const MapRange &a, const MapRange &b) {
  if (a.first != b.first)
    return a.first < b.first;
  if (a.last != b.last)
    return a.last < b.last;
  return row_less(a.row, b.row);
}

// The ranges joined where they overlap or touch, in byte order.
std::vector<std::pair<std::int64_t, std::int64_t>> merged(std::vector<MapRange> ranges) {
  std::sort(ranges.begin(), ranges.end(), by_start);
  std::vector<std::pair<std::int64_t, std::int64_t>> out;
  for (const MapRange &r : ranges) {
    // Touching counts as joined: [0,3] then [4,7] become [0,7] because 4 <= 3 + 1, while [10,12]
    // starts a new span. The max keeps a span's end when a later range ends inside it. The result
    // is sorted and disjoint, which the lower_bound in find_map_findings relies on.
    if (!out.empty() && r.first <= out.back().second + 1)
      out.back().second = std::max(out.back().second, r.last);
    else
      out.emplace_back(r.first, r.last);
  }
  return out;
}

// Row names by the table's patterns, each split once at its "%1": a map of
// thousands of findings names rows tens of thousands of times.
class RowNamer {
public:
  explicit RowNamer(const TextTable &texts) : texts_(texts) {
    for (MapTable t : {MapTable::requests, MapTable::subscribe, MapTable::publish}) {
      const std::string &pattern = texts[row_text(t)];
      const std::size_t at = pattern.find("%1");
      // splits_ is indexed by the enum value, so its three entries match the three tables.
      Split &split = splits_[static_cast<std::size_t>(t)];
      // The split is used only when the pattern has a "%1" and no '%' after it; any other pattern
      // goes through row_name and fill_text.
      split.usable = at != std::string::npos && pattern.find('%', at + 2) == std::string::npos;
      if (split.usable) {
        split.before = pattern.substr(0, at);
        split.after = pattern.substr(at + 2);
      }
    }
  }
  std::string operator()(const MapRow &row) const {
    const Split &split = splits_[static_cast<std::size_t>(row.table)];
    if (!split.usable)
      return row_name(row, texts_);
    return split.before + std::to_string(row.row) + split.after;
  }

private:
  struct Split {
    bool usable = false;
    std::string before, after;
  };
  const TextTable &texts_;
  std::array<Split, 3> splits_;
};

// The reader and writer pointers are read only for partial_overlap, where find_map_findings always
// records both; the other kinds take their rows from f.rows.
std::string compose(const MapFinding &f, const MapRange *reader, const MapRange *writer,
                    const TextTable &texts, const RowNamer &name) {
  switch (f.kind) {
  case FindingKind::read_not_written:
    return fill_text(texts[text_read_not_written], {name(f.rows[0]), byte_span(f.first, f.last)});
  case FindingKind::written_twice:
    return fill_text(texts[text_written_twice],
                     {name(f.rows[0]), name(f.rows[1]), byte_span(f.first, f.last)});
  case FindingKind::partial_overlap:
    return fill_text(texts[text_partial_overlap],
                     {name(reader->row), byte_span(reader->first, reader->last), name(writer->row),
                      byte_span(writer->first, writer->last)});
  case FindingKind::written_not_read:
    return fill_text(texts[text_written_not_read], {name(f.rows[0]), byte_span(f.first, f.last)});
  }
  // Reached only by a kind outside the enum.
  return {};
}

MapFinding finding(FindingKind kind, std::vector<MapRow> rows, std::int64_t first,
                   std::int64_t last) {
  MapFinding f;
  f.kind = kind;
  f.rows = std::move(rows);
  f.first = first;
  f.last = last;
  return f;
}

} // namespace

bool DataMap::has_faults() const {
  return std::any_of(findings.begin(), findings.end(),
                     [](const MapFinding &f) { return is_fault(f.kind); });
}

std::string row_name(const MapRow &row, const TextTable &texts) {
  return fill_text(texts[row_text(row.table)], {std::to_string(row.row)});
}

std::string byte_span(std::int64_t first, std::int64_t last) {
  return std::to_string(first) + "-" + std::to_string(last);
}

const char *table_key(MapTable table) {
  switch (table) {
  case MapTable::requests:
    return "requests";
  case MapTable::subscribe:
    return "subscribe";
  case MapTable::publish:
    return "publish";
  }
  return "";
}

const char *finding_key(FindingKind kind) {
  switch (kind) {
  case FindingKind::read_not_written:
    return "read-not-written";
  case FindingKind::written_twice:
    return "written-twice";
  case FindingKind::partial_overlap:
    return "partial-overlap";
  case FindingKind::written_not_read:
    return "written-not-read";
  }
  return "";
}

std::vector<MapFinding> find_map_findings(const std::vector<MapRange> &writers,
                                          const std::vector<MapRange> &readers,
                                          const TextTable &texts) {
  std::vector<MapFinding> findings;
  // The reader and writer behind each finding, for its message.
  std::vector<std::pair<const MapRange *, const MapRange *>> sources;

  // Bytes a reader takes that no writer fills, one finding per gap.
  const auto written = merged(writers);
  for (const MapRange &r : readers) {
    std::int64_t at = r.first;
    // Starts at the first merged span that ends at or after the reader's first byte; earlier spans
    // cannot touch the reader.
    auto w =
        std::lower_bound(written.begin(), written.end(), r.first,
                         [](const auto &span, std::int64_t byte) { return span.second < byte; });
    // Reports the bytes before each span as a gap. Example: reader 2-11 against spans 0-7 and
    // 10-12. The first span gives gap_end -1, so there is no gap, and at moves to 8. The second
    // span gives the gap 8-9 and moves at to 13, which ends the loop.
    for (; at <= r.last; ++w) {
      // After the last span, the gap runs to the reader's end.
      const std::int64_t gap_end = w == written.end() ? r.last : std::min(r.last, w->first - 1);
      if (at <= gap_end) {
        findings.push_back(finding(FindingKind::read_not_written, {r.row}, at, gap_end));
        sources.emplace_back(&r, nullptr);
      }
      if (w == written.end())
        break;
      at = w->second + 1;
    }
  }

  // Every pair of overlapping ranges, found by one sweep in byte order: a
  // range meets exactly those already started that have not ended before it.
  struct Item {
    const MapRange *range;
    bool reader;
    std::size_t index;
  };
  std::vector<Item> items;
  items.reserve(writers.size() + readers.size());
  for (std::size_t i = 0; i < writers.size(); ++i)
    items.push_back({&writers[i], false, i});
  for (std::size_t i = 0; i < readers.size(); ++i)
    items.push_back({&readers[i], true, i});
  // Putting writers first also places a writer ahead of a reader that starts on the same byte, so
  // that pair is found when the reader's turn comes, from active_writers.
  std::sort(items.begin(), items.end(), [](const Item &a, const Item &b) {
    if (a.range->first != b.range->first)
      return a.range->first < b.range->first;
    if (a.reader != b.reader)
      return !a.reader; // writers first, so a pair of equal writers keeps table order
    return by_start(*a.range, *b.range);
  });
  // Set for every writer that any reader overlaps, identical spans included, so written_not_read
  // reports only requests that no reader touches at all.
  std::vector<bool> writer_read(writers.size(), false);
  std::vector<const Item *> active_writers, active_readers;
  auto drop_ended = [](std::vector<const Item *> &active, std::int64_t byte) {
    std::erase_if(active, [byte](const Item *a) { return a->range->last < byte; });
  };
  for (const Item &item : items) {
    const MapRange &x = *item.range;
    // Items come in order of first byte, so a range that ended before x.first also ended before
    // every later item and can be dropped for good.
    drop_ended(active_writers, x.first);
    drop_ended(active_readers, x.first);
    if (!item.reader) {
      // Each active writer started at or before x.first and ends at or after it, so the shared
      // bytes run from x.first to the earlier end: writers 100-103 and 102-105 give 102-103.
      for (const Item *a : active_writers) {
        const MapRange &w = *a->range;
        findings.push_back(
            finding(FindingKind::written_twice, {w.row, x.row}, x.first, std::min(w.last, x.last)));
        sources.emplace_back(nullptr, nullptr);
      }
    }
    // A reader is compared with the active writers and a writer with the active readers; two
    // readers on the same bytes make no finding.
    for (const Item *a : item.reader ? active_writers : active_readers) {
      const MapRange &reader = item.reader ? x : *a->range;
      const MapRange &writer = item.reader ? *a->range : x;
      writer_read[item.reader ? a->index : item.index] = true;
      // A reader and a writer on exactly the same bytes are the expected pairing. Only differing
      // offsets or sizes are reported, over the span of both: reader 200-203 with writer 202-205
      // gives 200-205.
      if (reader.first == writer.first && reader.last == writer.last)
        continue;
      findings.push_back(finding(FindingKind::partial_overlap, {reader.row, writer.row},
                                 std::min(reader.first, writer.first),
                                 std::max(reader.last, writer.last)));
      sources.emplace_back(&reader, &writer);
    }
    (item.reader ? active_readers : active_writers).push_back(&item);
  }

  // A request whose value nothing reads: polled for nothing, or a reader
  // points elsewhere.
  for (std::size_t i = 0; i < writers.size(); ++i) {
    const MapRange &w = writers[i];
    // Only requests count here: a subscribe topic whose bytes nothing reads is no finding.
    if (w.row.table != MapTable::requests || writer_read[i])
      continue;
    findings.push_back(finding(FindingKind::written_not_read, {w.row}, w.first, w.last));
    sources.emplace_back(nullptr, nullptr);
  }

  // In byte order, then kind, then rows; the messages are composed once the
  // order is known, so the sort moves no text.
  std::vector<std::size_t> order(findings.size());
  for (std::size_t i = 0; i < order.size(); ++i)
    order[i] = i;
  // The indices are sorted rather than the findings, so sources[i] stays matched with findings[i].
  // Kinds compare in enum order, so at one first byte a gap comes before a double write, an
  // overlap and then an unread request. The stable sort keeps fully equal entries in the order
  // they were found.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t i, std::size_t j) {
    const MapFinding &a = findings[i], &b = findings[j];
    if (a.first != b.first)
      return a.first < b.first;
    if (a.kind != b.kind)
      return a.kind < b.kind;
    return std::lexicographical_compare(a.rows.begin(), a.rows.end(), b.rows.begin(), b.rows.end(),
                                        row_less);
  });
  const RowNamer namer(texts);
  std::vector<MapFinding> sorted;
  sorted.reserve(findings.size());
  for (std::size_t i : order) {
    sorted.push_back(std::move(findings[i]));
    sorted.back().message =
        compose(sorted.back(), sources[i].first, sources[i].second, texts, namer);
  }
  return sorted;
}

std::array<ByteState, Data_Array_Size> byte_states(const DataMap &map) {
  // Counts by difference arrays, so a long range costs no more than a short one.
  std::array<int, Data_Array_Size + 1> w{}, r{}, c{};
  // Clamps to the array, so a stored range reaching past byte 1439 or below 0 marks only the bytes
  // inside, and a range wholly outside adds nothing. Example: 4-7 adds 1 at index 4 and takes it
  // back at 8, so the running sum is 1 on bytes 4 to 7. The extra slot keeps index 1440 in bounds.
  auto add = [](std::array<int, Data_Array_Size + 1> &d, std::int64_t first, std::int64_t last) {
    first = std::max<std::int64_t>(first, 0);
    last = std::min<std::int64_t>(last, Data_Array_Size - 1);
    if (first > last)
      return;
    ++d[static_cast<std::size_t>(first)];
    --d[static_cast<std::size_t>(last + 1)];
  };
  for (const MapRange &x : map.writers)
    add(w, x.first, x.last);
  for (const MapRange &x : map.readers)
    add(r, x.first, x.last);
  for (const MapFinding &f : map.findings)
    if (is_fault(f.kind))
      add(c, f.first, f.last);
  std::array<ByteState, Data_Array_Size> states{};
  int wn = 0, rn = 0, cn = 0;
  // The running sums give, for each byte, how many writers, readers and fault findings cover it.
  for (std::size_t i = 0; i < states.size(); ++i) {
    wn += w[i];
    rn += r[i];
    cn += c[i];
    // A fault finding outranks everything else. written_not_read findings were left out of c, so
    // an unread request shows as written.
    states[i] = cn > 0             ? ByteState::conflict
                : wn > 0 && rn > 0 ? ByteState::written_and_read
                : wn > 0           ? ByteState::written
                : rn > 0           ? ByteState::read
                                   : ByteState::free;
  }
  return states;
}

ByteCounts byte_counts(const DataMap &map) {
  // Copies the ranges without the findings, so a byte under a conflict still counts as written,
  // read or both instead of disappearing into the conflict state.
  DataMap plain;
  plain.writers = map.writers;
  plain.readers = map.readers;
  ByteCounts counts;
  for (ByteState s : byte_states(plain)) {
    counts.written += s == ByteState::written || s == ByteState::written_and_read;
    counts.read += s == ByteState::read || s == ByteState::written_and_read;
    counts.free += s == ByteState::free;
  }
  return counts;
}

DataMapOutcome read_data_map(const std::filesystem::path &config_dir, const TextTable &texts) {
  DataMapOutcome out;
  auto refuse = [&](const Message &why) {
    out.error = fill_text(texts[text_map_refused], {compose(why, texts)});
    return out;
  };
  // Returns false only for a malformed document, with its placed error in out.error. For any other
  // status, the caller passes an empty node or skips the pass, so the document adds no rows.
  auto load = [&](const char *name, LoadedDocument &doc) {
    doc = load_document(config_dir / name);
    if (doc.status == LoadStatus::malformed) {
      out.error = fill_text(texts[text_map_refused], {compose(placed(name, doc.error), texts)});
      return false;
    }
    return true;
  };

  // The parameter pass decides the mode, and with it whether topics carry a
  // Position at all. A certificate it cannot read refuses the build, not
  // the map: the mode is known by then.
  TMQTT mqtt;
  Init_MQTT_Model(mqtt);
  {
    LoadedDocument par_gen;
    if (!load("ParGen.xml", par_gen))
      return out;
    // When ParGen.xml is not ok, Read_Parameters is skipped and mqtt keeps the values
    // Init_MQTT_Model gave it.
    if (par_gen.ok()) {
      auto block = std::make_unique<TParam_Block>();
      Init_Param_Block(*block);
      Read_Parameters(par_gen.root(), config_dir / "Certificates", *block, mqtt);
    }
  }

  LoadedDocument snmp;
  if (!load("SNMP_Manager.xml", snmp))
    return out;
  auto table = std::make_unique<SNMP_Table>();
  Clear_SNMP_Table(*table);
  StringPool pool;
  // An empty node lets the request pass run when the document gave nothing. A row the pass refuses
  // stops the map with the document's name.
  SNMPReadResult requests =
      Read_SNMP_Requests(snmp.ok() ? snmp.root() : pugi::xml_node(), *table, pool);
  if (requests.error)
    return refuse(placed("SNMP_Manager.xml", *requests.error));

  LoadedDocument topics;
  if (!load("MQTT_Set_Topic.xml", topics))
    return out;
  if (auto e = Read_Topics(topics.ok() ? topics.root() : pugi::xml_node(), mqtt))
    return refuse(placed("MQTT_Set_Topic.xml", *e));

  DataMap &map = out.map;
  // A range of length bytes from first: Position 200 with 4 bytes gives 200-203.
  auto range = [](MapTable t, std::size_t row, std::int64_t first, std::int64_t length) {
    return MapRange{{t, static_cast<int>(row)}, first, first + length - 1};
  };
  for (std::size_t k = 0; k < requests.count; ++k) {
    const SNMP_Request &r = (*table)[k];
    // A request with no bytes stores nothing and is kept out of both lists, so it can cause no
    // finding.
    if (r.Number_Bytes == 0)
      continue;
    // The row is named by the number the request pass reports for entry k. A Set takes its value
    // from the array, so it reads these bytes, while Get and Trap rows fill them.
    MapRange x = range(MapTable::requests, requests.rows[k], r.Position, r.Number_Bytes);
    (r.Mode == Mode_Set ? map.readers : map.writers).push_back(x);
  }
  // Topic rows are numbered i + 1 to match the 1-based grid.
  for (std::size_t i = 0; i < mqtt.Subscribe_Data.size(); ++i) {
    const TMQTT_Subscribe_Data &d = mqtt.Subscribe_Data[i];
    if (d.Length != 0)
      map.writers.push_back(range(MapTable::subscribe, i + 1, d.Position, d.Length));
  }
  for (std::size_t i = 0; i < mqtt.Publish_Data.size(); ++i) {
    const TMQTT_Publish_Data &d = mqtt.Publish_Data[i];
    if (d.Length != 0)
      map.readers.push_back(range(MapTable::publish, i + 1, d.Position, d.Length));
  }
  map.findings = find_map_findings(map.writers, map.readers, texts);
  out.ok = true;
  return out;
}

} // namespace tessitor
