// The publish and subscribe tables of MQTT_Set_Topic.xml as CSV.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "grid/grid_csv.h"
#include "mqtt/topic_document.h"

namespace tessitor {

enum class TopicTable { publish, subscribe };

// An import rewrites the whole document, which the window's 1024 rows per
// table would cut: a document loaded longer than that refuses it, with the
// message why.
std::optional<std::string> topic_import_refusal(const TopicDocument &document,
                                                const TextTable &texts);

// The table's rows down to its first blank Topic; an empty table gives the
// heading alone, the template to fill in.
std::string export_topic_csv(const TopicDocument &document, TopicTable table);

// Replaces the table with the file's rows, or with `append` adds them after
// its last row, then checks the document as the window's OK does. The
// document changes only when the result has no faults.
TableImport import_topic_csv(std::string_view csv, bool append, TopicDocument &document,
                             TopicTable table, const TextTable &texts);

} // namespace tessitor
