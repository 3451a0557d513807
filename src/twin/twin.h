// The twin: the converter's behaviour run on this PC from the two images it
// would be flashed with. It decodes bank1.bin and bank2.bin with the
// inspector's field descriptions, keeps the 1440-byte data array, polls and
// sets the SNMP agents with net-snmp, and publishes and subscribes on the
// broker with libmosquitto, the way the firmware is read to do it. Where the
// firmware decides and the twin can only model it, the twin's reading is
// listed by twin_assumptions() (and in docs/TWIN.md); it claims no more.
//
// No Qt here: the window and `tessitor-cli run` both drive this class.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/message.h"
#include "map/data_map.h"

namespace tessitor {

class TextTable;

enum class TwinEventKind { poll, answer, no_answer, store, publish, receive, refuse, set, error };
// "poll", "answer", "no-answer", "store", "publish", "receive", "refuse",
// "set", "error": the names the CLI prints and the JSON carries.
std::string_view twin_event_kind_name(TwinEventKind kind);

// The table a row belongs to, as the data map names them; an event about no
// row (the broker connection, the trap listener) has none.
struct TwinRow {
  MapTable table = MapTable::requests;
  int row = 0; // counted from 1, as the editor's grid shows it; 0: no row
  bool has_row() const { return row > 0; }
};
// "request", "subscribe", "publish".
std::string_view twin_table_name(MapTable table);

struct TwinEvent {
  double time = 0; // seconds since the run started
  TwinEventKind kind = TwinEventKind::error;
  TwinRow row;
  int position = -1;               // first byte of the data array concerned, -1: none
  std::vector<std::uint8_t> bytes; // answer, store, set: the bytes
  std::string topic;               // publish, receive, refuse
  std::string payload;             // publish, receive, refuse
  // Why, for refuse, no-answer and error: a text number of the text table
  // with its arguments, so the window shows it in the engineer's language
  // and the CLI in English (twin_event_detail).
  int text = 0;
  std::vector<Message> args;
};
std::string twin_event_detail(const TwinEvent &event, const TextTable &texts);

struct TwinCounters {
  std::uint64_t polls = 0, answers = 0, publishes = 0, receives = 0, errors = 0;
};

// The data array as the twin holds it now, with who last wrote each byte.
struct TwinByteWriter {
  TwinRow row;     // row 0: never written
  double time = 0; // seconds since the start, of the last change
};
struct TwinSnapshot {
  std::array<std::uint8_t, Data_Array_Size> bytes{};
  std::array<TwinByteWriter, Data_Array_Size> writers{};
  TwinCounters counters;
  double time = 0; // seconds since the start
};

// How the rows type the bytes they write or read: a publish or subscribe
// topic by its Data Type, a request by Int or String.
enum class TwinDataType { Int, SInt, Float, String, Base64 };

// One row's bytes of the array with the type its row gives them, so a window
// can show the value the bytes hold.
struct TwinField {
  TwinRow row;
  int position = 0;
  int length = 0;
  TwinDataType type = TwinDataType::Int;
};
// The value of `bytes` (a field's bytes) as a payload carries it: Int as the
// unsigned little-endian decimal, SInt signed, Float as the shortest text
// that reads back the same (4 or 8 bytes), String up to the first zero,
// Base64 encoded.
std::string twin_format_value(TwinDataType type, const std::uint8_t *bytes, std::size_t length);

struct TwinOptions {
  // Connect with the device's own Client ID (and publish its connection
  // message), instead of "<ClientID>-twin": a converter on the broker under
  // that ID is thrown off.
  bool as_device = false;
  int agent_port = 161;                   // every agent not named below
  std::map<std::string, int> agent_ports; // dotted address -> UDP port
  int trap_port = 0;                      // 0: no trap listener
  // For measurement: when set, how late each timer fired (microseconds after
  // it was due) is appended here, on the run's thread.
  std::vector<std::int64_t> *timer_lateness = nullptr;
};

struct TwinImages {
  std::vector<std::uint8_t> bank1, bank2;
  // The request document's row (from 1) of each request record, as the build
  // knows it (BuiltImages::request_rows): a disabled row takes no record, so
  // record k is not always row k + 1. Empty: record k is row k + 1.
  std::vector<std::size_t> request_rows;
};

// How a run ended.
enum class TwinRunOutcome {
  clean,       // ran until stopped or the time was up
  unreachable, // the broker, or every agent, could not be reached
  bad_images,  // the images could not be decoded
};

class Twin {
public:
  using EventSink = std::function<void(const TwinEvent &)>;

  Twin(TwinImages images, TwinOptions options = {});
  ~Twin();
  Twin(const Twin &) = delete;
  Twin &operator=(const Twin &) = delete;

  // Why the images cannot be run, when they cannot; checked before run().
  std::optional<std::string> image_fault() const;

  // Runs on the calling thread until `stop` becomes true or `duration` (from
  // the start) has passed, calling `sink` on that thread for every event.
  // Returns within a second of `stop`.
  TwinRunOutcome run(const std::atomic<bool> &stop,
                     std::optional<std::chrono::milliseconds> duration, const EventSink &sink);

  // Safe to call from any thread while run() goes on.
  TwinSnapshot snapshot() const;

  // Every row's bytes, from the images; empty when image_fault().
  const std::vector<TwinField> &fields() const;

  // The Client ID the twin connects with: "<ClientID>-twin", or the
  // converter's own with as_device (an empty ID stays empty).
  std::string client_id() const;

private:
  struct State;
  std::unique_ptr<State> state_;
};

// The twin's readings of what the firmware decides, one line each, in the
// program's words (`tessitor-cli run --assumptions`, the window's "?" list).
std::vector<std::string> twin_assumptions(const TextTable &texts);

} // namespace tessitor
