#include "snmp/request_check.h"

#include "snmp/request_document.h"
#include "snmp/request_validation.h"

namespace tessitor {

DocumentCheck check_request_document(const std::filesystem::path &path, const TextTable &texts) {
  return check_document(load_request_document(path), [&](const RequestDocument &d) {
    return Controllo_dati(d.requests, texts);
  });
}

} // namespace tessitor
