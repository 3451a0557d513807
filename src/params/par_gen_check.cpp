#include "params/par_gen_check.h"

#include "params/par_gen_document.h"
#include "params/par_gen_validation.h"

namespace tessitor {

DocumentCheck check_par_gen_document(const std::filesystem::path &path, const TextTable &texts) {
  return check_document(load_par_gen_document(path),
                        [&](const ParGenDocument &d) { return Controllo_Dati(d, texts); });
}

} // namespace tessitor
