#include "mqtt/topic_check.h"

#include "mqtt/topic_document.h"
#include "mqtt/topic_validation.h"

namespace tessitor {

DocumentCheck check_topic_document(const std::filesystem::path &path, const TextTable &texts) {
  return check_document(load_topic_document(path),
                        [&](const TopicDocument &d) { return Controllo_dati(d, texts); });
}

} // namespace tessitor
