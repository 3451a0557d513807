#include "mqtt/topic_check.h"

namespace tessitor {

DocumentCheck check_topic_document(const std::filesystem::path &, const TextTable &) { return {}; }

} // namespace tessitor
