#include "mqtt/topic_check.h"

#include "mqtt/topic_document.h"
#include "mqtt/topic_validation.h"

namespace tessitor {

DocumentCheck check_topic_document(const std::filesystem::path &path, const TextTable &texts) {
  return check_topic_document(load_document(path), texts);
}

DocumentCheck check_topic_document(const LoadedDocument &loaded, const TextTable &texts) {
  const DocumentLoad<TopicDocument> load = decode_topic_document(loaded);
  return check_document(load, [&](const TopicDocument &d) {
    auto fault = Controllo_dati(d, texts);
    if (!fault)
      fault = Check_Topic_Table_Sizes(load.rows_in_file[0], load.rows_in_file[1], texts);
    return fault;
  });
}

} // namespace tessitor
