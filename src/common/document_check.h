// The shape the three documents share: what loading one gives, and what
// checking one gives - the same load and OK validation that its window runs,
// as data for the command line.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/message.h"
#include "common/xml_document.h"

namespace tessitor {

template <class D> struct DocumentLoad {
  LoadStatus status = LoadStatus::missing;
  Message error; // why it is malformed
  // Where the parser stopped in a malformed document (1-based, 0 when the
  // fault has no place), and whether `document` holds what it read before
  // the fault (the rows of a table before it).
  int line = 0;
  int column = 0;
  bool partial = false;
  // What the window shows as errors on opening (a table element that is
  // absent, so its table is empty); the command line lists them as warnings.
  std::vector<Message> errors;
  std::vector<Message> warnings; // rows beyond those the window shows
  // Row elements of each table in the file (publish and subscribe, or the
  // requests), counted also beyond the rows the window shows.
  std::vector<int> rows_in_file = std::vector<int>(2, 0);
  // Missing: the defaults. Malformed: what was read before the fault when
  // `partial`, else the defaults.
  D document;

  bool ok() const { return status == LoadStatus::ok; }
};

// The parser's verdict on a file, before the document's own reading.
template <class D> DocumentLoad<D> document_load_of(const LoadedDocument &loaded, D document) {
  // Built in one go: a default DocumentLoad would first build a default
  // document (a table document's grids hold thousands of cells) only to have
  // it replaced.
  return DocumentLoad<D>{.status = loaded.status,
                         .error = loaded.error,
                         .line = loaded.line,
                         .column = loaded.column,
                         .partial = loaded.partial,
                         .errors = {},
                         .warnings = {},
                         .rows_in_file = std::vector<int>(2, 0),
                         .document = std::move(document)};
}

struct DocumentCheck {
  enum class Status { passed, failed, unreadable };
  Status status = Status::passed;
  Message message;               // the validation message, or why it cannot be read
  std::vector<Message> warnings; // shown on load (rows beyond the grid, ...)
};

// A loaded document checked with its window's OK validation (`validate`
// gives a CheckResult): unreadable when malformed, failed at the first rule
// broken, the load's errors and warnings kept as warnings.
template <class D, class Validate>
DocumentCheck check_document(const DocumentLoad<D> &load, Validate validate) {
  DocumentCheck out;
  out.warnings = load.errors;
  out.warnings.insert(out.warnings.end(), load.warnings.begin(), load.warnings.end());
  if (load.status == LoadStatus::malformed) {
    out.status = DocumentCheck::Status::unreadable;
    out.message = load.error;
    return out;
  }
  if (auto fault = validate(load.document)) {
    out.status = DocumentCheck::Status::failed;
    out.message = fault->message;
  }
  return out;
}

} // namespace tessitor
