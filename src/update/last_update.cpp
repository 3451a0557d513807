/*
 * Compares freshly built bank images with the copy kept from the last update, and turns the result
 * into review lines and printed text. compare_with_last_update reads each stored bank file and
 * diffs it against the new bytes. For each bank it records a missing copy, a read or diff error,
 * or the diff. review_lines flattens those banks into rows, and format_last_update_review prints
 * the rows under a title. store_last_update writes the new images into the same folder, so the
 * next comparison runs against them.
 */
#include "update/last_update.h"

#include <charconv>
#include <cstdio>

#include "common/configuration_folder.h"
#include "common/paths.h"
#include "common/xml_document.h"

namespace tessitor {

namespace fs = std::filesystem;

namespace {

// Indexes into the TextTable for the review's fixed texts.
constexpr int txt_title = 1220, txt_identical = 1225, txt_length = 1231, txt_absent = 1232,
              txt_no_copy = 1240;

std::string hex_offset(std::uint32_t offset) {
  char buf[16];
  // Five hex digits padded with zeros, so offset 4660 becomes "0x01234"; larger offsets simply
  // widen the text.
  std::snprintf(buf, sizeof buf, "0x%05X", offset);
  return buf;
}

std::string shown(const std::optional<std::string> &v, bool numeric, const TextTable &t) {
  if (!v)
    return t[txt_absent];
  // A side on which the field is absent shows the absent text; numbers stand bare, other values
  // are quoted after diff_printable.
  return numeric ? *v : "\"" + diff_printable(*v, 0) + "\"";
}

// The image numbers the records of a table from 0; the review names them by
// the row the editors show (from 1), so "publish[1]" is row 1 of the topic
// window.
std::string numbered_as_rows(const std::string &name) {
  const auto open = name.find('[');
  const auto close = open == std::string::npos ? open : name.find(']', open);
  if (close == std::string::npos)
    return name;
  std::uint64_t index = 0;
  const char *first = name.data() + open + 1, *last = name.data() + close;
  auto [end, error] = std::from_chars(first, last, index);
  // Only a non-empty run of digits filling the brackets is renumbered: "publish[0]" becomes
  // "publish[1]", while "a[]", "a[x]" or a name without "]" stays unchanged.
  if (error != std::errc() || end != last || first == last)
    return name;
  return name.substr(0, open + 1) + std::to_string(index + 1) + name.substr(close);
}

} // namespace

fs::path last_update_dir(const fs::path &config_dir) {
  return last_update_path(config_dir);
}

LastUpdateReview compare_with_last_update(const fs::path &config_dir, const BuiltImages &images,
                                          const TextTable &texts) {
  LastUpdateReview review;
  const fs::path dir = last_update_dir(config_dir);
  const std::pair<const char *, const std::vector<std::uint8_t> *> files[] = {
      {Bank1_File_Name, &images.bank1}, {Bank2_File_Name, &images.bank2}};
  std::error_code ec;
  // Either file being present means an earlier update was stored; with neither, the review stays
  // no_copy with no banks.
  const bool any = fs::exists(dir / files[0].first, ec) || fs::exists(dir / files[1].first, ec);
  if (!any)
    return review;
  bool changed = false;
  for (const auto &[name, image] : files) {
    LastUpdateBank bank;
    bank.file = name;
    // The new image as a byte string, the same form read_file gives the stored copy, so
    // diff_images compares like with like.
    const std::string now(image->begin(), image->end());
    if (!fs::exists(dir / name, ec)) {
      bank.copy_missing = true;
    } else if (auto copy = read_file(dir / name)) {
      ImageDiffOutcome d = diff_images(*copy, now, texts);
      if (d.ok)
        bank.diff = std::move(d.diff);
      else
        bank.error = d.error;
    } else {
      // A copy that exists but cannot be read becomes an error naming its path.
      bank.error = texts[1242] + utf8_from_path(dir / name);
    }
    // One bank with a missing copy, an error or a non-empty diff is enough to mark the whole
    // review changed.
    changed = changed || bank.copy_missing || !bank.error.empty() || !bank.diff.same();
    review.banks.push_back(std::move(bank));
  }
  review.state = changed ? LastUpdateReview::State::changed : LastUpdateReview::State::identical;
  return review;
}

std::optional<Message> store_last_update(const fs::path &config_dir, const BuiltImages &images) {
  return Write_Bank_Files(images, last_update_dir(config_dir));
}

std::vector<ReviewLine> review_lines(const LastUpdateReview &review, const TextTable &t) {
  std::vector<ReviewLine> lines;
  for (const auto &bank : review.banks) {
    if (bank.copy_missing) {
      lines.push_back({bank.file, "", t[txt_no_copy], "", ""});
      continue;
    }
    if (!bank.error.empty()) {
      lines.push_back({bank.file, "", bank.error, "", ""});
      continue;
    }
    const ImageDiff &d = bank.diff;
    // A length difference gets its own line, ahead of the bank's field changes.
    if (d.old_length != d.new_length)
      lines.push_back({bank.file, "", t[txt_length], std::to_string(d.old_length),
                       std::to_string(d.new_length)});
    for (const auto &c : d.changes)
      lines.push_back({bank.file, hex_offset(c.offset()), numbered_as_rows(c.name),
                       shown(c.old_value, c.numeric, t), shown(c.new_value, c.numeric, t)});
  }
  return lines;
}

std::string format_last_update_review(const LastUpdateReview &review, const TextTable &t) {
  switch (review.state) {
  case LastUpdateReview::State::no_copy:
    return {};
  case LastUpdateReview::State::identical:
    return t[txt_identical] + "\n";
  case LastUpdateReview::State::changed:
    break;
  }
  std::string out = t[txt_title] + ":\n";
  // Lines without values (notes and errors) print without the arrow part.
  for (const auto &l : review_lines(review, t)) {
    std::string line =
        l.file + "  " + (l.offset.empty() ? std::string() : l.offset + "  ") + l.field;
    if (!l.old_value.empty() || !l.new_value.empty())
      line += "  " + l.old_value + " -> " + l.new_value;
    out += line + "\n";
  }
  return out;
}

} // namespace tessitor
