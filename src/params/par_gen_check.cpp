#include "params/par_gen_check.h"

#include "common/xml_document.h"
#include "params/par_gen_document.h"
#include "params/par_gen_validation.h"

namespace tessitor {

DocumentCheck check_par_gen_document(const std::filesystem::path &path, const TextTable &texts) {
  return check_par_gen_document(load_document(path), texts);
}

DocumentCheck check_par_gen_document(const LoadedDocument &loaded, const TextTable &texts) {
  // The window's model of the file, and the file's own texts for the rules
  // about values the window would read otherwise than the image builder.
  return check_document(decode_par_gen_document(loaded), [&](const ParGenDocument &d) {
    return Controllo_Dati(d, texts,
                          loaded.ok() ? stored_par_gen_texts(loaded.root()) : StoredParGenText{});
  });
}

} // namespace tessitor
