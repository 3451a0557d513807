#include "mqtt/topic_check.h"

#include "mqtt/topic_document.h"
#include "mqtt/topic_validation.h"

namespace tessitor {

DocumentCheck check_topic_document(const std::filesystem::path &path, const TextTable &texts) {
  DocumentCheck out;
  TopicDocument document;
  TopicLoad load = load_topic_document(path, document);
  out.warnings = load.missing_elements;
  out.warnings.insert(out.warnings.end(), load.warnings.begin(), load.warnings.end());
  if (load.status == LoadStatus::malformed) {
    out.status = DocumentCheck::Status::unreadable;
    out.message = load.error;
    return out;
  }
  auto fault = Controllo_dati(document, texts);
  if (!fault)
    fault = Check_Topic_Table_Sizes(load.publish_rows, load.subscribe_rows, texts);
  if (fault) {
    out.status = DocumentCheck::Status::failed;
    out.message = fault->message;
  }
  return out;
}

} // namespace tessitor
