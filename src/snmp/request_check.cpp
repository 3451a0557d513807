#include "snmp/request_check.h"

namespace tessitor {

DocumentCheck check_request_document(const std::filesystem::path &, const TextTable &) { return {}; }

} // namespace tessitor
