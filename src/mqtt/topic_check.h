#pragma once

#include <filesystem>

#include "common/document_check.h"
#include "i18n/text_table.h"
#include "mqtt/topic_document.h"

namespace tessitor {

// Loads the document as its window does and runs the window's OK validation.
DocumentCheck check_topic_document(const std::filesystem::path &path, const TextTable &texts);
// The same check of a document already loaded.
DocumentCheck check_topic_document(const LoadedDocument &loaded, const TextTable &texts);
// The same check of a document already read into views (decode_topic_rows), so
// the build after it can take its rows from the same views.
DocumentCheck check_topic_document(const DocumentLoad<TopicRows> &load, const TextTable &texts);

} // namespace tessitor
