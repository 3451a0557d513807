#include "params/par_gen_check.h"

#include "params/par_gen_document.h"
#include "params/par_gen_validation.h"

namespace tessitor {

DocumentCheck check_par_gen_document(const std::filesystem::path &path, const TextTable &texts) {
  return check_par_gen_document(load_document(path), texts);
}

DocumentCheck check_par_gen_document(const LoadedDocument &loaded, const TextTable &texts) {
  return check_document(decode_par_gen_document(loaded),
                        [&](const ParGenDocument &d) { return Controllo_Dati(d, texts); });
}

} // namespace tessitor
