#pragma once

#include <filesystem>

#include "common/document_check.h"
#include "i18n/text_table.h"
#include "snmp/request_document.h"

namespace tessitor {

// Loads the document as its window does and runs the window's OK validation.
DocumentCheck check_request_document(const std::filesystem::path &path, const TextTable &texts);
// The same check of a document already loaded.
DocumentCheck check_request_document(const LoadedDocument &loaded, const TextTable &texts);
// The same check of a document already read into views (decode_request_rows), so
// the build after it can take its rows from the same views.
DocumentCheck check_request_document(const DocumentLoad<RequestRows> &load, const TextTable &texts);

} // namespace tessitor
