#include "snmp/request_check.h"

#include "snmp/request_document.h"
#include "snmp/request_validation.h"

namespace tessitor {

DocumentCheck check_request_document(const std::filesystem::path &path, const TextTable &texts) {
  return check_request_document(load_document(path), texts);
}

DocumentCheck check_request_document(const LoadedDocument &loaded, const TextTable &texts) {
  return check_document(decode_request_document(loaded), [&](const RequestDocument &d) {
    return Controllo_dati(d.requests, texts);
  });
}

} // namespace tessitor
