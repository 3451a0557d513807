/*
 * Tests the review of images against the copy kept from the last update. The demo configuration is
 * copied to a temporary folder and built. The review is then checked with no copy, after
 * store_last_update with an identical build, after a one-field change to ParGen.xml, and with one
 * copied file removed and another damaged.
 */
#include "update/last_update.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/english.h"
#include "support/examples.h"
#include "support/temp_dir.h"

using namespace tessitor;
using namespace tessitor::test;
namespace fs = std::filesystem;

namespace {

const fs::path demo = demo_configuration();

TEST(LastUpdateTest, ReviewAgainstTheCopyOfTheLastUpdate) {
  TempDir tmp;
  const fs::path dir = tmp / "Demo";
  // Works on a copy so the shared demo configuration is never modified.
  fs::copy(demo, dir, fs::copy_options::recursive);
  TextTable texts;
  Fill_English_Texts(texts);
  BuildOutcome first = Build_Images(dir);
  ASSERT_TRUE(first.ok) << first.message;

  // The first update: nothing to compare with.
  LastUpdateReview r = compare_with_last_update(dir, first.images, texts);
  EXPECT_EQ(r.state, LastUpdateReview::State::no_copy);
  EXPECT_EQ(format_last_update_review(r, texts), "");

  // store_last_update returns false on success, as the ASSERT_FALSE shows; the stored bank1.bin
  // must equal the built image byte for byte.
  ASSERT_FALSE(store_last_update(dir, first.images));
  EXPECT_EQ(read_file_bytes(dir / "bin" / "last-update" / "bank1.bin"),
            std::string(first.images.bank1.begin(), first.images.bank1.end()));
  r = compare_with_last_update(dir, first.images, texts);
  EXPECT_EQ(r.state, LastUpdateReview::State::identical);
  EXPECT_EQ(format_last_update_review(r, texts),
            "The images are the same as those of the last update.\n");

  std::string pg = read_file_bytes(dir / "ParGen.xml");
  // 23 is the length of "<MQTT_Server_Port>8883<" (18 + 4 + 1), and the replacement has the same
  // length; a missing match makes replace throw out_of_range.
  pg.replace(pg.find("<MQTT_Server_Port>8883<"), 23, "<MQTT_Server_Port>1883<");
  write_file(dir / "ParGen.xml", pg);
  BuildOutcome second = Build_Images(dir);
  ASSERT_TRUE(second.ok) << second.message;
  r = compare_with_last_update(dir, second.images, texts);
  EXPECT_EQ(r.state, LastUpdateReview::State::changed);
  EXPECT_EQ(format_last_update_review(r, texts),
            "Changes since the last update:\n"
            "bank2.bin  0x1000C  topic.Server_Port  8883 -> 1883\n");

  // Half a copy, or a damaged one, is a change the engineer must see.
  fs::remove(dir / "bin" / "last-update" / "bank1.bin");
  write_file(dir / "bin" / "last-update" / "bank2.bin", "damaged");
  // The first build's images are compared so the two damaged copies are the only differences,
  // giving exactly two lines.
  r = compare_with_last_update(dir, first.images, texts);
  EXPECT_EQ(r.state, LastUpdateReview::State::changed);
  const auto lines = review_lines(r, texts);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].file, "bank1.bin");
  EXPECT_EQ(lines[0].field, "No copy of this file from the last update");
  EXPECT_EQ(lines[1].file, "bank2.bin");
  EXPECT_EQ(lines[1].field.rfind("Error! Not an image: ", 0), 0u) << lines[1].field;
}

} // namespace
