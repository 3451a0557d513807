#include "params/par_gen_check.h"

#include "params/par_gen_document.h"
#include "params/par_gen_validation.h"

namespace tessitor {

DocumentCheck check_par_gen_document(const std::filesystem::path &path, const TextTable &texts) {
  DocumentCheck out;
  ParGenLoad loaded = load_par_gen(path);
  if (loaded.status == LoadStatus::malformed) {
    out.status = DocumentCheck::Status::unreadable;
    out.message = loaded.error;
    return out;
  }
  if (auto fault = Controllo_Dati(loaded.document, texts)) {
    out.status = DocumentCheck::Status::failed;
    out.message = fault->message;
  }
  return out;
}

} // namespace tessitor
