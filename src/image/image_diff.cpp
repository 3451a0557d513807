/*
 * Compares two image files through the inspector's decoded fields and formats the result as text
 * or JSON. diff_images refuses when either file is not an image or their kinds differ; otherwise
 * it pairs fields by a key made of name and occurrence. Walking the new fields in order, it
 * reports added and changed fields, and slots each unpaired old field in before the next paired
 * one. When no field differs but the bytes do, the first differing byte is reported.
 */
#include "image/image_diff.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <unordered_map>

#include "common/text.h"
#include "image/image_inspect.h"

namespace tessitor {

namespace {

// Text numbers of the words the diff uses.
constexpr int txt_length = 1231, txt_absent = 1232, txt_other_bytes = 1237, txt_not_an_image = 1238,
              txt_kinds_differ = 1239;

// A field's identity across two images: its name, and for a name that
// repeats (the reserved fields) which occurrence it is.
std::vector<std::string> field_keys(const std::vector<InspectField> &fields) {
  std::unordered_map<std::string_view, int> seen;
  seen.reserve(fields.size());
  std::vector<std::string> keys;
  keys.reserve(fields.size());
  for (const auto &f : fields) {
    // The first occurrence keeps its bare name and later ones get a count: three fields named
    // reserved give reserved, reserved#1 and reserved#2, so each pairs with the same occurrence on
    // the other side.
    const int n = seen[f.name]++;
    keys.push_back(n == 0 ? f.name : f.name + "#" + std::to_string(n));
  }
  return keys;
}

std::string hex_byte(unsigned char c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%02X", c);
  return buf;
}

std::string shown_value(const std::optional<std::string> &v, bool numeric, const TextTable &t) {
  if (!v)
    return t[txt_absent];
  // Numbers are shown as they are; texts are quoted and cut after 72 characters.
  return numeric ? *v : "\"" + diff_printable(*v, 72) + "\"";
}

} // namespace

std::string diff_printable(const std::string &s, std::size_t limit) {
  std::string out;
  std::size_t shown = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Checked before each byte: with limit 3, abcdef becomes abc followed by ... (6 bytes), the
    // count being the whole size in bytes.
    if (limit && shown >= limit) {
      out += "... (" + std::to_string(s.size()) + " bytes)";
      break;
    }
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == '\r')
      out += "\\r";
    else if (c == '\n')
      out += "\\n";
    else if (c < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else
      out += static_cast<char>(c);
    // UTF-8 continuation bytes (10xxxxxx) are not counted, so a character of several bytes counts
    // once against the limit.
    if ((c & 0xC0) != 0x80)
      ++shown;
  }
  return out;
}

ImageDiffOutcome diff_images(const std::string &old_bytes, const std::string &new_bytes,
                             const TextTable &texts) {
  ImageDiffOutcome out;
  const InspectReport a = inspect_image(old_bytes);
  const InspectReport b = inspect_image(new_bytes);
  if (a.kind == "unknown" || b.kind == "unknown") {
    // The message ends with the first problem the inspector gave for the image that did not
    // decode, the old one when both failed.
    out.error = texts[txt_not_an_image] + (a.kind == "unknown" ? a : b).problems.front();
    return out;
  }
  if (a.kind != b.kind) {
    out.error = texts[txt_kinds_differ] + a.kind + ", " + b.kind;
    return out;
  }
  out.ok = true;
  ImageDiff &d = out.diff;
  d.kind = a.kind;
  d.old_length = old_bytes.size();
  d.new_length = new_bytes.size();
  d.old_problems = a.problems;
  d.new_problems = b.problems;
  // Equal bytes need no field walk; the outcome keeps lengths and problems with no changes.
  if (old_bytes == new_bytes)
    return out;

  const std::vector<std::string> old_keys = field_keys(a.fields);
  const std::vector<std::string> new_keys = field_keys(b.fields);
  std::unordered_map<std::string_view, std::size_t> old_at;
  old_at.reserve(old_keys.size());
  for (std::size_t i = 0; i < old_keys.size(); ++i)
    old_at.emplace(old_keys[i], i);

  std::vector<bool> matched(a.fields.size(), false);
  // a.fields.size() marks a new field with no old field of the same key, which is reported as
  // added.
  std::vector<std::size_t> match_of(b.fields.size(), a.fields.size());
  for (std::size_t j = 0; j < new_keys.size(); ++j) {
    auto it = old_at.find(new_keys[j]);
    if (it != old_at.end()) {
      match_of[j] = it->second;
      matched[it->second] = true;
    }
  }

  // Fields that went are listed where they stood, so a removed record reads
  // in place rather than at the end.
  std::size_t next_old = 0;
  auto removed_up_to = [&](std::size_t end) {
    for (; next_old < end; ++next_old)
      if (!matched[next_old]) {
        const InspectField &f = a.fields[next_old];
        d.changes.push_back({f.offset, std::nullopt, f.name, f.value, std::nullopt, f.numeric});
      }
  };
  for (std::size_t j = 0; j < b.fields.size(); ++j) {
    const InspectField &nf = b.fields[j];
    const std::size_t i = match_of[j];
    if (i == a.fields.size()) {
      d.changes.push_back({std::nullopt, nf.offset, nf.name, std::nullopt, nf.value, nf.numeric});
      continue;
    }
    // Flushes unpaired old fields standing before this match; a match earlier than next_old
    // flushes nothing and leaves next_old where it is.
    if (i >= next_old)
      removed_up_to(i);
    next_old = std::max(next_old, i + 1);
    const InspectField &of = a.fields[i];
    if (of.value != nf.value)
      d.changes.push_back({of.offset, nf.offset, nf.name, of.value, nf.value, nf.numeric});
  }
  // Unpaired old fields after the last match are listed at the end.
  removed_up_to(a.fields.size());

  if (d.changes.empty() && d.old_length == d.new_length) {
    std::size_t k = 0;
    // The bytes differ, since equal ones returned above, and the lengths are equal, so this stops
    // inside both strings.
    while (old_bytes[k] == new_bytes[k])
      ++k;
    const auto at = static_cast<std::uint32_t>(k);
    d.changes.push_back({at, at, texts[txt_other_bytes],
                         hex_byte(static_cast<unsigned char>(old_bytes[k])),
                         hex_byte(static_cast<unsigned char>(new_bytes[k])), false});
  }
  return out;
}

std::string format_image_diff_text(const ImageDiff &d, const TextTable &t) {
  std::string out;
  if (d.old_length != d.new_length)
    out += t[txt_length] + ": " + std::to_string(d.old_length) + " -> " +
           std::to_string(d.new_length) + "\n";
  for (const auto &c : d.changes) {
    char off[16];
    // Offsets print as at least five hex digits; names are padded to 36 columns and longer ones
    // are kept whole.
    std::snprintf(off, sizeof off, "0x%05X  ", c.offset());
    std::string name = c.name;
    name.resize(std::max<std::size_t>(name.size(), 36), ' ');
    out += off + name + " " + shown_value(c.old_value, c.numeric, t) + " -> " +
           shown_value(c.new_value, c.numeric, t) + "\n";
  }
  return out;
}

std::string format_image_diff_json(const ImageDiff &d) {
  auto offset = [](const std::optional<std::uint32_t> &o) {
    return o ? std::to_string(*o) : std::string("null");
  };
  auto value = [](const std::optional<std::string> &v, bool numeric) {
    return !v ? std::string("null") : numeric ? *v : json_quote(*v);
  };
  auto list = [](const std::vector<std::string> &items) {
    std::string s = "[";
    for (std::size_t i = 0; i < items.size(); ++i)
      s += (i ? ", " : "") + json_quote(items[i]);
    return s + "]";
  };
  std::string out = "{\n  \"kind\": " + json_quote(d.kind) +
                    ",\n  \"same\": " + (d.same() ? "true" : "false") +
                    ",\n  \"old_length\": " + std::to_string(d.old_length) +
                    ",\n  \"new_length\": " + std::to_string(d.new_length) + ",\n  \"changes\": [";
  for (std::size_t i = 0; i < d.changes.size(); ++i) {
    const auto &c = d.changes[i];
    out += std::string(i ? "," : "") + "\n    {\"offset\": " + std::to_string(c.offset()) +
           ", \"old_offset\": " + offset(c.old_offset) +
           ", \"new_offset\": " + offset(c.new_offset) + ", \"field\": " + json_quote(c.name) +
           ", \"old\": " + value(c.old_value, c.numeric) +
           ", \"new\": " + value(c.new_value, c.numeric) + "}";
  }
  // With no changes the list closes as [] on one line; otherwise the bracket goes on its own line.
  out += std::string(d.changes.empty() ? "" : "\n  ") +
         "],\n  \"old_problems\": " + list(d.old_problems) +
         ",\n  \"new_problems\": " + list(d.new_problems) + "\n}\n";
  return out;
}

} // namespace tessitor
