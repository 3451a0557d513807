#include "snmp/request_check.h"

#include "snmp/request_document.h"
#include "snmp/request_validation.h"

namespace tessitor {

DocumentCheck check_request_document(const std::filesystem::path &path, const TextTable &texts) {
  DocumentCheck out;
  Grid grid = make_request_grid();
  RequestLoad load = load_request_document(path, grid);
  out.warnings = load.warnings;
  if (load.status == LoadStatus::malformed) {
    out.status = DocumentCheck::Status::unreadable;
    out.message = load.error;
    return out;
  }
  auto fault = Controllo_dati(grid, texts);
  if (!fault)
    fault = Check_Request_Table_Size(load.document_rows, texts);
  if (fault) {
    out.status = DocumentCheck::Status::failed;
    out.message = fault->message;
  }
  return out;
}

} // namespace tessitor
