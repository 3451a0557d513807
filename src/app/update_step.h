// Step 5 up to the device: the checks of the three documents, the build of
// both images and their writing into the bin folder, then what the new images
// change against the copy of the last update. The main window, `build` and
// `update` all run it, so the same fault stops them with the same message
// and the command line with the same exit status.
#pragma once

#include <filesystem>
#include <string>

#include "i18n/text_table.h"
#include "image/image_builder.h"
#include "update/last_update.h"

namespace tessitor {

struct UpdateStepRequest {
  std::filesystem::path config_dir;
  // Where the bank files go; empty for the configuration's own bin folder.
  std::filesystem::path bin_dir;
  // False builds exactly as the builder reads the documents, without the
  // checks of the editors (`build --no-check`).
  bool check = true;
  // False leaves the review empty, for a build that sends nothing.
  bool review = true;
};

// Exit statuses of the command line for a refused step.
inline constexpr int Step_Refused = 1;    // a check or the build refused, a file not written
inline constexpr int Step_Unreadable = 2; // a document could not be read

struct UpdateStepOutcome {
  // 0 when both images are written; otherwise Step_Refused or
  // Step_Unreadable, and message says why.
  int exit_status = 0;
  std::string message;
  BuiltImages images;
  std::filesystem::path bin_dir; // where the images were written
  LastUpdateReview review;       // against the copy of the last update
  bool ok() const { return exit_status == 0; }
};

// Runs the checks (unless request.check is false), builds and writes both
// images, and reviews them against the last update (unless request.review is
// false). Stops at the first fault; nothing is written when a check or the
// build refuses, and a failed write leaves the earlier pair in place.
UpdateStepOutcome build_and_write_images(const UpdateStepRequest &request, const TextTable &texts);

// The checks and the build of step 5 without writing anything, refusing as
// the step refuses (same message, same exit status): what `run` and the
// twin's window start from. `images` holds the images when ok().
UpdateStepOutcome check_and_build_images(const std::filesystem::path &config_dir,
                                         const TextTable &texts, bool check = true);

} // namespace tessitor
