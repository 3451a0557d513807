/*
 * Checks a request document as the window's OK does: a path is loaded, the loaded file is read
 * into cell views, and the views pass the row checks and then the size check, without a grid being
 * built.
 */
#include "snmp/request_check.h"

#include "snmp/request_document.h"
#include "snmp/request_validation.h"

namespace tessitor {

DocumentCheck check_request_document(const std::filesystem::path &path, const TextTable &texts) {
  return check_request_document(load_document(path), texts);
}

DocumentCheck check_request_document(const LoadedDocument &loaded, const TextTable &texts) {
  // The views read what the window's grid would hold, without copying it.
  return check_request_document(decode_request_rows(loaded), texts);
}

DocumentCheck check_request_document(const DocumentLoad<RequestRows> &load,
                                     const TextTable &texts) {
  return check_document(load, [&](const RequestRows &d) {
    auto fault = Controllo_dati(d.requests, texts);
    // The size check runs only when every row passes, and it counts the rows in the file, not only
    // those the views hold.
    if (!fault)
      fault = Check_Request_Table_Size(load.rows_in_file[0], texts);
    return fault;
  });
}

} // namespace tessitor
