/*
 * Prints an InspectReport as aligned text or as hand-built JSON: summary pairs, then problems,
 * then, unless summary_only, one entry per field.
 */
#include "image/inspect_format.h"

#include <algorithm>
#include <cstdio>

#include "common/text.h"
#include "image/image_diff.h"

namespace tessitor::cli {

std::string format_inspect_text(const InspectReport &r, bool summary_only) {
  std::string out;
  for (const auto &[k, v] : r.summary) {
    std::string key = k + ":";
    // Keys, colon included, are padded to 18 columns; a longer key is kept whole and pushes its
    // value right.
    key.resize(std::max<std::size_t>(key.size(), 18), ' ');
    out += key + diff_printable(v, 0) + "\n";
  }
  for (const auto &p : r.problems)
    out += "problem: " + p + "\n";
  if (summary_only)
    return out;
  out += "\n";
  for (const auto &f : r.fields) {
    char off[16];
    // The offset has at least five hex digits, and the name is padded to 36 columns.
    std::snprintf(off, sizeof off, "0x%05X  ", f.offset);
    std::string name = f.name;
    name.resize(std::max<std::size_t>(name.size(), 36), ' ');
    out += off + name + " " + diff_printable(f.value, 72) + "\n";
  }
  return out;
}

std::string format_inspect_json(const InspectReport &r, bool summary_only) {
  std::string out = "{\n  \"kind\": " + json_quote(r.kind) + ",\n  \"summary\": {";
  for (std::size_t i = 0; i < r.summary.size(); ++i)
    out += (i ? ",\n    " : "\n    ") + json_quote(r.summary[i].first) + ": " +
           json_quote(r.summary[i].second);
  out += "\n  },\n  \"problems\": [";
  for (std::size_t i = 0; i < r.problems.size(); ++i)
    out += (i ? ", " : "") + json_quote(r.problems[i]);
  out += "]";
  if (!summary_only) {
    out += ",\n  \"fields\": [";
    for (std::size_t i = 0; i < r.fields.size(); ++i) {
      const auto &f = r.fields[i];
      out += std::string(i ? "," : "") + "\n    {\"offset\": " + std::to_string(f.offset) +
             ", \"field\": " + json_quote(f.name) +
             ", \"value\": " + (f.numeric ? f.value : json_quote(f.value)) + "}";
    }
    out += "\n  ]";
  }
  return out + "\n}\n";
}

} // namespace tessitor::cli
