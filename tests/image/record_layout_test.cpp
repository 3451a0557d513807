#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "image/snmp_area.h"
#include "image/topic_area.h"

using namespace tessitor;

namespace {

// Collects where each field of a record description lies.
struct Tiler : FieldVisitor<Tiler> {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> fields; // offset, size

  template <class T> void number(std::uint32_t off, const char *, T &, Show = {}) {
    fields.emplace_back(off, static_cast<std::uint32_t>(sizeof(T)));
  }
  template <class T> void address(std::uint32_t off, const char *, T &) {
    fields.emplace_back(off, 4);
  }
  template <class T> void id(std::uint32_t off, const char *, T &) { fields.emplace_back(off, 4); }
  template <class S, class A> void text(std::uint32_t off, const char *, S &, A &, Show = {}) {
    fields.emplace_back(off, 4);
  }
  template <class S> void ref(std::uint32_t off, const char *, S &, Show = {}) {
    fields.emplace_back(off, 12);
  }
  template <class T> void pooled(std::uint32_t off, const char *, T &, Show = {}) {
    fields.emplace_back(off, 4);
  }
  void reserved(std::uint32_t off, std::uint32_t size) { fields.emplace_back(off, size); }

  // Empty when every field begins where the one before ends and the last
  // ends at the record's size; otherwise where that fails.
  std::string gaps(std::uint32_t record_size) const {
    std::uint32_t end = 0;
    for (const auto &[off, size] : fields) {
      if (off != end)
        return "field at " + std::to_string(off) + " after one ending at " + std::to_string(end);
      end = off + size;
    }
    return end == record_size ? "" : "the fields end at " + std::to_string(end);
  }
};

} // namespace

// The writer and the inspector both place fields by these descriptions; a
// mistyped offset shows as a gap or an overlap.
TEST(RecordLayout, EveryDescriptionTilesItsRecord) {
  Tiler header, subscribe, publish, request;
  TMQTT m;
  walk_topic_header(m, header);
  TMQTT_Subscribe_Data s;
  walk_subscribe_record(s, subscribe);
  TMQTT_Publish_Data p;
  walk_publish_record(p, publish);
  SNMP_Request r;
  walk_request_record(r, request);
  EXPECT_EQ(header.gaps(Topic_Header_Size), "");
  EXPECT_EQ(subscribe.gaps(Topic_Subscribe_Record_Size), "");
  EXPECT_EQ(publish.gaps(Topic_Publish_Record_Size), "");
  EXPECT_EQ(request.gaps(SNMP_Record_Size), "");
}
