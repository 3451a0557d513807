// The copy of the images last sent to the device, kept in the
// configuration's bin/last-update/ folder, and what the freshly built images
// change against it: the review the engineer sees before an update.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "i18n/text_table.h"
#include "image/image_builder.h"
#include "image/image_diff.h"

namespace tessitor {

// <config>/bin/last-update
std::filesystem::path last_update_dir(const std::filesystem::path &config_dir);

struct LastUpdateBank {
  std::string file;          // "bank1.bin" or "bank2.bin"
  bool copy_missing = false; // the other file has a copy, this one none
  std::string error;         // the copy cannot be read or compared
  ImageDiff diff;
};

struct LastUpdateReview {
  enum class State { no_copy, identical, changed };
  State state = State::no_copy;
  std::vector<LastUpdateBank> banks; // bank1.bin, bank2.bin (empty with no copy)
};

// Compares the images about to be sent with the copy of the last update. No
// copy at all (the first update) gives no_copy; a copy of one file only, or
// a copy that cannot be read, counts as a change and says so.
LastUpdateReview compare_with_last_update(const std::filesystem::path &config_dir,
                                          const BuiltImages &images, const TextTable &texts);

// Keeps the images just sent as the copy of the last update (both files
// replaced as a pair). Error message on failure.
std::optional<Message> store_last_update(const std::filesystem::path &config_dir,
                                         const BuiltImages &images);

// One line of the review: a changed field, a length or a note about the copy.
struct ReviewLine {
  std::string file, offset, field, old_value, new_value;
};
std::vector<ReviewLine> review_lines(const LastUpdateReview &review, const TextTable &texts);

// The review as the command line prints it: nothing with no copy, the one
// line of identical images, or the title and one line per change.
std::string format_last_update_review(const LastUpdateReview &review, const TextTable &texts);

} // namespace tessitor
