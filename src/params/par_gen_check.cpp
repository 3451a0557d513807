#include "params/par_gen_check.h"

#include "common/xml_document.h"
#include "params/par_gen_document.h"
#include "params/par_gen_validation.h"

namespace tessitor {

DocumentCheck check_par_gen_document(const std::filesystem::path &path, const TextTable &texts) {
  DocumentCheck out;
  // The window's model of the file, and the file's own texts for the rules
  // about values the window would read otherwise than the image builder.
  LoadedDocument loaded = load_document(path);
  if (loaded.status == LoadStatus::malformed) {
    out.status = DocumentCheck::Status::unreadable;
    out.message = loaded.error;
    return out;
  }
  const ParGenDocument document =
      loaded.ok() ? decode_par_gen(loaded.root()) : ParGenDocument::new_configuration();
  if (auto fault =
          Controllo_Dati(document, texts,
                         loaded.ok() ? stored_par_gen_texts(loaded.root()) : StoredParGenText{})) {
    out.status = DocumentCheck::Status::failed;
    out.message = fault->message;
  }
  return out;
}

} // namespace tessitor
