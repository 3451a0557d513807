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
  // The window keeps only the rows above the first one without an IP
  // address, but the image builder reads every row of the file: say that the
  // rest went unchecked.
  int table = request_table_length(grid);
  if (load.rows > table) {
    std::string first = std::to_string(table + 1);
    std::string rows = load.rows == table + 1
                           ? "row " + first + " is"
                           : "rows " + first + " to " + std::to_string(load.rows) + " are";
    out.warnings.push_back(rows + " not checked: the table ends at row " + first +
                           ", which has no IP address, and the request window drops the rows "
                           "from there on when it saves.");
  }
  if (auto fault = Controllo_dati(grid, texts)) {
    out.status = DocumentCheck::Status::failed;
    out.message = *fault;
  }
  return out;
}

} // namespace tessitor
