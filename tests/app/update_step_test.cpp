/*
 * Checks the step that builds both configuration images and writes them. The three calls must run
 * in this order: a first build into the configuration's own bin folder, with no stored copy to
 * compare against; a second build after store_last_update has saved the first images and one
 * parameter has been changed, whose review must report that change; and a third build into another
 * folder that sends nothing.
 */
#include "app/update_step.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/english.h"
#include "support/examples.h"
#include "support/temp_dir.h"

using namespace tessitor;
using namespace tessitor::test;
namespace fs = std::filesystem;

namespace {

// Turns an image's bytes into a string so they compare directly with what read_file_bytes returns.
std::string text(const std::vector<std::uint8_t> &bytes) {
  return {bytes.begin(), bytes.end()};
}

TEST(UpdateStep, WritesBothImagesAndReviewsThemAgainstTheLastUpdate) {
  TempDir tmp;
  const fs::path dir = tmp / "Demo";
  // Works on a copy, so writing bin/ and editing ParGen.xml leave the example configuration
  // untouched.
  fs::copy(demo_configuration(), dir, fs::copy_options::recursive);
  const TextTable texts = english();

  UpdateStepOutcome first = build_and_write_images({dir, {}, true, true}, texts);
  ASSERT_TRUE(first.ok()) << first.message;
  EXPECT_EQ(first.bin_dir, dir / "bin");
  EXPECT_EQ(read_file_bytes(dir / "bin" / "bank1.bin"), text(first.images.bank1));
  EXPECT_EQ(read_file_bytes(dir / "bin" / "bank2.bin"), text(first.images.bank2));
  EXPECT_EQ(first.images.bank1.size(), 2048u);
  EXPECT_EQ(first.review.state, LastUpdateReview::State::no_copy);

  // The images stored here are what the second build's review compares against.
  ASSERT_FALSE(store_last_update(dir, first.images));
  std::string pg = read_file_bytes(dir / "ParGen.xml");
  // The search text is 23 characters long, so replace swaps exactly "<MQTT_Server_Port>8883<" and
  // changes nothing else. With 8883 becoming 1883, the review should find a single difference.
  pg.replace(pg.find("<MQTT_Server_Port>8883<"), 23, "<MQTT_Server_Port>1883<");
  write_file(dir / "ParGen.xml", pg);
  UpdateStepOutcome second = build_and_write_images({dir, {}, true, true}, texts);
  ASSERT_TRUE(second.ok()) << second.message;
  EXPECT_EQ(second.review.state, LastUpdateReview::State::changed);
  // The one changed value is listed with the bank file and the offset where it lands in that
  // image.
  EXPECT_EQ(format_last_update_review(second.review, texts),
            "Changes since the last update:\n"
            "bank2.bin  0x1000C  topic.Server_Port  8883 -> 1883\n");

  // A build into another folder that sends nothing: the configuration's own
  // bin folder is left alone and no review is made.
  UpdateStepRequest elsewhere{dir, tmp / "out", true, false};
  UpdateStepOutcome third = build_and_write_images(elsewhere, texts);
  ASSERT_TRUE(third.ok()) << third.message;
  EXPECT_EQ(third.bin_dir, tmp / "out");
  EXPECT_EQ(read_file_bytes(tmp / "out" / "bank2.bin"), text(second.images.bank2));
  EXPECT_EQ(third.review.state, LastUpdateReview::State::no_copy);
}

} // namespace
