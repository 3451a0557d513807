// The twin reads its rows from the images the build writes: every row's
// bytes and type where the configuration put them, and images that are not
// whole are refused before anything runs.
#include <gtest/gtest.h>

#include <atomic>

#include "app/update_step.h"
#include "i18n/text_table.h"
#include "support/temp_dir.h"
#include "support/twin_configs.h"
#include "twin/twin.h"

namespace tessitor {
namespace {

struct FieldView {
  MapTable table;
  int row, position, length;
  TwinDataType type;
  friend bool operator==(const FieldView &, const FieldView &) = default;
};

TwinImages build(const test::TwinConfiguration &c, const std::filesystem::path &dir) {
  test::write_twin_configuration(dir, c);
  TextTable texts;
  Fill_English_Texts(texts);
  UpdateStepOutcome built = check_and_build_images(dir, texts);
  EXPECT_TRUE(built.ok()) << built.message;
  return {built.images.bank1, built.images.bank2, built.images.request_rows};
}

TEST(TwinImages, EveryRowKeepsItsBytesAndTypeAsConfigured) {
  test::TempDir dir;
  test::TwinConfiguration c;
  c.broker_port = 1883;
  c.requests = {
      {.oid = "1.3.6.1.2.1.1.7.0", .position = "0", .bytes = "2", .enable = "N"},
      {.oid = "1.3.6.1.2.1.1.7.0", .position = "10", .bytes = "2"},
      {.oid = "1.3.6.1.2.1.1.3.0", .position = "20", .bytes = "4", .conversion = "Float"},
      {.oid = "1.3.6.1.2.1.1.4.0",
       .type = "String",
       .mode = "Set",
       .position = "40",
       .bytes = "16",
       .on_change = "Y",
       .on_timer = "N"},
  };
  c.subscribe = {{.topic = "in/a", .data_type = "Float", .dimension = "8", .position = "100"}};
  c.publish = {{.topic = "out/a", .data_type = "SInt", .dimension = "4", .position = "20"},
               {.topic = "out/b", .data_type = "Base64", .dimension = "16", .position = "40"}};
  Twin twin(build(c, dir.path()));
  ASSERT_FALSE(twin.image_fault()) << *twin.image_fault();
  std::vector<FieldView> got;
  for (const TwinField &f : twin.fields())
    got.push_back({f.row.table, f.row.row, f.position, f.length, f.type});
  using T = MapTable;
  using D = TwinDataType;
  // The disabled first request takes no record, so the records are rows 2 to 4.
  const std::vector<FieldView> expected = {
      {T::requests, 2, 10, 2, D::Int},     {T::requests, 3, 20, 4, D::Float},
      {T::requests, 4, 40, 16, D::String}, {T::subscribe, 1, 100, 8, D::Float},
      {T::publish, 1, 20, 4, D::SInt},     {T::publish, 2, 40, 16, D::Base64},
  };
  EXPECT_EQ(got, expected);
  EXPECT_EQ(twin.client_id(), "twin-test-twin");
  TwinOptions device;
  device.as_device = true;
  EXPECT_EQ(Twin(build(c, dir.path()), device).client_id(), "twin-test");
}

TEST(TwinImages, ImagesThatAreNotWholeAreRefusedBeforeAnythingRuns) {
  test::TempDir dir;
  test::TwinConfiguration c;
  c.broker_port = 1883;
  c.publish = {{.topic = "out/a"}};
  const TwinImages good = build(c, dir.path());

  TwinImages wrong_sum = good;
  wrong_sum.bank1[0x50] ^= 1; // a byte of the block changed, its checksum not
  TwinImages short_bank2 = good;
  short_bank2.bank2.resize(0x10000 + 100);
  TwinImages swapped{good.bank2, good.bank1, {}};
  TwinImages bad_table = good;
  bad_table.bank2[0x10000 + 117] = 0xFF; // the publish table's address, far outside the file
  bad_table.bank2[0x10000 + 120] = 0x7F;

  for (const TwinImages *images : {&wrong_sum, &short_bank2, &swapped, &bad_table}) {
    Twin twin(*images);
    EXPECT_TRUE(twin.image_fault());
    EXPECT_TRUE(twin.fields().empty());
    std::atomic<bool> stop{false};
    EXPECT_EQ(twin.run(stop, std::chrono::milliseconds(10), nullptr), TwinRunOutcome::bad_images);
  }
}

} // namespace
} // namespace tessitor
