#include "mqtt/topic_check.h"

#include "mqtt/topic_document.h"
#include "mqtt/topic_validation.h"

namespace tessitor {

DocumentCheck check_topic_document(const std::filesystem::path &path, const TextTable &texts) {
  return check_topic_document(load_document(path), texts);
}

DocumentCheck check_topic_document(const LoadedDocument &loaded, const TextTable &texts) {
  return check_document(decode_topic_document(loaded),
                        [&](const TopicDocument &d) { return Controllo_dati(d, texts); });
}

} // namespace tessitor
