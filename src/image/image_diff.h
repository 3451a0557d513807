// What differs between two images of the same kind, in the inspector's
// terms: every decoded field whose value differs, with its offset, and the
// length of the files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "i18n/text_table.h"

namespace tessitor {

struct ImageFieldChange {
  // File offset on each side; nullopt where the field exists on one side only.
  std::optional<std::uint32_t> old_offset, new_offset;
  std::string name;
  std::optional<std::string> old_value, new_value;
  bool numeric = false;

  // The offset to show: the new one, or the old one for a field that went.
  std::uint32_t offset() const { return new_offset ? *new_offset : old_offset.value_or(0); }
};

struct ImageDiff {
  std::string kind; // "bank1" or "bank2"
  std::size_t old_length = 0, new_length = 0;
  std::vector<ImageFieldChange> changes;
  // What the inspector found wrong in either image.
  std::vector<std::string> old_problems, new_problems;

  bool same() const { return changes.empty() && old_length == new_length; }
};

struct ImageDiffOutcome {
  bool ok = false;
  std::string error; // why the two cannot be compared
  ImageDiff diff;
};

// Compares two images. Both must decode as the same kind (bank1 or bank2);
// otherwise the outcome carries a message from `texts`. Bytes that differ
// where no decoded field shows it still count as a change, so two different
// files are never called the same.
ImageDiffOutcome diff_images(const std::string &old_bytes, const std::string &new_bytes,
                             const TextTable &texts);

// One line per change after a length line when the lengths differ:
// "0x10008  topic.Server_Address  "a" -> "b"". Empty when the images are
// the same.
std::string format_image_diff_text(const ImageDiff &diff, const TextTable &texts);

// {"kind", "same", "old_length", "new_length", "changes": [{"offset",
// "old_offset", "new_offset", "field", "old", "new"}], "old_problems",
// "new_problems"}; absent sides are null.
std::string format_image_diff_json(const ImageDiff &diff);

// A one-line printable form of a value (control characters escaped, at most
// `limit` characters, 0 for all), as every listing of values shows it:
// inspect, diff and the configuration diff. JSON strings come from json_quote.
std::string diff_printable(const std::string &text, std::size_t limit);

} // namespace tessitor
