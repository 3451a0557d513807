// The data map: which rows of a configuration write and read which bytes of
// the converter's internal data array, and the findings that follow from it
// (bytes read that nothing writes, bytes written twice, sizes that differ on
// the same bytes, requests whose value nothing reads).
//
// The rows are read by the image builder's own passes (Read_Parameters for
// the mode, Read_SNMP_Requests, Read_Topics with the subscribe templates'
// byte references), so each range is the Position and Length the images
// store: the map cannot disagree with the device. Findings are advice; the
// device accepts every one of them and no build is refused for them.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tessitor {

class TextTable;

// Bytes of the converter's internal data array (0 to 1439).
constexpr int Data_Array_Size = 1440;

// The table a row belongs to; `requests` is the SNMP request table.
enum class MapTable { requests, subscribe, publish };

struct MapRow {
  MapTable table = MapTable::requests;
  int row = 0; // counted from 1, as the editor's grid shows it
  friend bool operator==(const MapRow &, const MapRow &) = default;
};

// The bytes one row writes or reads, as the images store them: first to last
// inclusive. A range may reach past the array when its document was never
// checked; it is kept as stored.
struct MapRange {
  MapRow row;
  std::int64_t first = 0;
  std::int64_t last = 0;
  friend bool operator==(const MapRange &, const MapRange &) = default;
};

enum class FindingKind { read_not_written, written_twice, partial_overlap, written_not_read };

struct MapFinding {
  FindingKind kind = FindingKind::read_not_written;
  // read_not_written and written_not_read: the one row; written_twice: both
  // writers; partial_overlap: the reader, then the writer.
  std::vector<MapRow> rows;
  // The bytes the finding is about: those nothing writes, those both writers
  // write, the span of the reader and the writer together, the request's.
  std::int64_t first = 0;
  std::int64_t last = 0;
  std::string message; // one line, from the text table
};

struct DataMap {
  // Rows that store no bytes (a Length of 0) are in neither list.
  std::vector<MapRange> writers; // Get and Trap requests, subscribe topics
  std::vector<MapRange> readers; // publish topics, Set requests
  std::vector<MapFinding> findings;

  // A finding the engineer should act on: everything but written_not_read.
  bool has_faults() const;
};

// What the map gives each byte of the array, for the picture.
enum class ByteState : std::uint8_t { free, written, read, written_and_read, conflict };
std::array<ByteState, Data_Array_Size> byte_states(const DataMap &map);

struct ByteCounts {
  int written = 0, read = 0, free = 0; // of the 1440 bytes; a byte may be both written and read
};
ByteCounts byte_counts(const DataMap &map);

// The findings of a set of ranges, ordered by first byte, then kind, then
// rows; each message composed from `texts`.
std::vector<MapFinding> find_map_findings(const std::vector<MapRange> &writers,
                                          const std::vector<MapRange> &readers,
                                          const TextTable &texts);

struct DataMapOutcome {
  bool ok = false;
  std::string error; // why the configuration could not be mapped
  DataMap map;
};

// Maps the documents saved in config_dir (a missing document has no rows).
// A document that cannot be read, or rows the image builder refuses, give
// the error instead.
DataMapOutcome read_data_map(const std::filesystem::path &config_dir, const TextTable &texts);

// "publish row 3", "subscribe row 1", "request row 5" in the table's language.
std::string row_name(const MapRow &row, const TextTable &texts);
// "200-203"
std::string byte_span(std::int64_t first, std::int64_t last);

// The JSON names of a table and of a finding kind.
const char *table_key(MapTable table);
const char *finding_key(FindingKind kind);

} // namespace tessitor
