// How `inspect` prints a decoded image.
#pragma once

#include <string>

#include "image/image_inspect.h"

namespace tessitor::cli {

// Text: the summary, the problems, then one line per field (long texts
// shortened, control characters escaped).
std::string format_inspect_text(const InspectReport &report, bool summary_only);
// JSON: {"kind", "summary", "problems", "fields"} with full texts.
std::string format_inspect_json(const InspectReport &report, bool summary_only);

} // namespace tessitor::cli
